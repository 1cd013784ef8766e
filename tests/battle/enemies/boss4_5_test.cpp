// The bosses of stages 4 and 5: their set-ups, phases, summons and patterns.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_waves.h"
#include "battle/fairies/fairy.h"
#include "battle/hit_tests.h"
#include "battle/pickups.h"
#include "battle/stages/stage_loaders.h"
#include "battle/status_display.h"
#include "enemy_kit.h"
#include "menus/select.h"

namespace {

// Checks how the stage 4 and 5 bosses are set up and stepped, and how boss 4's beams, launchers
// and seekers and boss 5's bullet patterns behave, by calling UpdateBoss4, UpdateBoss5, UpdateBeam
// and UpdateSeeker frame by frame. The Bosses45 fixture gives each bullet kind its own picture
// number, so one frame's shots can be counted by picture. Many tests first use Preview to get the
// values the next call will draw, then compare TracedBounds, the bound of each draw in order, with
// the expected sequence. Shared globals such as the pools, Boss4State, Boss5State and Difficulty
// are set directly before a step, so only the behaviour under test fires.
constexpr int PicA = 701, PicB = 702, PicC = 703, PicD = 704;

class Bosses45 : public EnemyKit {
protected:
    // Picture numbers are kept apart from each other (PicA to PicD, 500s, 550s, 600s), so a
    // bullet's or a draw's source can be told from its picture alone; the beam tests expect 603
    // and 602, which are BeamPictures[3] and [2].
    Bosses45() {
        PelletBulletPicture = PicA;
        SmallBulletPicture = PicB;
        PointedBulletPicture = PicC;
        BossBulletPicture = PicD;
        for (int i = 0; i < 4; ++i) BeamPictures[i] = 600 + i;
        for (int i = 0; i < 8; ++i) Boss4Pictures[i] = 500 + i;
        for (int i = 0; i < 7; ++i) Boss5Pictures[i] = 550 + i;
    }

    // The values the code under test will draw, with the trace left empty.
    static std::vector<int> Preview(uint32_t seed, const std::vector<int>& bounds) {
        // The draws are read before the call under test makes them, so the test can predict
        // positions and timers from the same values.
        std::vector<int> v = DrawsFrom(seed, bounds);
        TracedBounds.clear();
        return v;
    }

    // Clears the trace so the set-up's own draw (the 240 seen in the set-up test) does not mix
    // with the draws of later steps; the tests treat record 0 as the boss.
    static Enemy& Spawn(int type) {
        SpawnWave(type, 1, 0, 0, 0);
        TracedBounds.clear();
        return EnemyPool[0];
    }

    // Counts only active shells, so shells that ClearBullets reset or that expired do not count.
    static int BulletsWith(int picture) {
        int n = 0;
        for (const Shell& s : EnemyBulletPool) n += (s.active && s.picture == picture) ? 1 : 0;
        return n;
    }
    // Resetting every shell before a step means a later count sees only that step's shots.
    static void ClearBullets() {
        for (Shell& s : EnemyBulletPool) s = Shell{};
    }
    static int ActiveSummons() {
        int n = 0;
        for (const Boss4Summon& s : Boss4SummonPool) n += s.active ? 1 : 0;
        return n;
    }
};

// ---- set-ups ---------------------------------------------------------------------

TEST_F(Bosses45, SetUpsFillTheRecordByDifficultyAndShowTheBar) {
    // The expected record for each type and difficulty. For both bosses the fire interval, hit box
    // and trace are the same at every difficulty.
    const struct {
        int type, difficulty;
        int x, y, maxHp, score, damage, sequence, set;
    } cases[] = {
        {13, 0, 420, 170, 4500, 500, 20, 1, 353},
        {13, 1, 420, 170, 4800, 1000, 20, 1, 353},
        {13, 2, 420, 170, 5300, 1300, 25, 1, 353},
        {14, 0, 500, 200, 6100, 1000, 20, 0, 354},
        {14, 1, 500, 200, 6100, 1000, 20, 0, 354},
        {14, 2, 500, 200, 5600, 1300, 25, 0, 354},   // fewer hit points on the hardest
    };
    for (const auto& c : cases) {
        // The pool is emptied first so that the boss lands in record 0 every time round.
        for (Enemy& e : EnemyPool) e = Enemy{};
        Difficulty = c.difficulty;
        // Non-default values here show that the set-up itself shows the bar and zeroes the damage
        // total.
        BossBarShown = 0, BossDamageTotal = 77;
        TracedBounds.clear();
        SpawnWave(c.type, 1, 0, 0, 0);
        const Enemy& e = EnemyPool[0];
        // Tags each failure with type and difficulty, e.g. 132 for boss 4 on difficulty 2.
        SCOPED_TRACE(c.type * 10 + c.difficulty);
        EXPECT_EQ(e.active, 1);
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.y, c.y);
        EXPECT_EQ(e.maxHitPoints, c.maxHp);
        EXPECT_EQ(e.hitPoints, c.maxHp);
        EXPECT_EQ(e.scoreValue, c.score);
        EXPECT_EQ(e.contactDamage, c.damage);
        EXPECT_EQ(e.fireInterval, 60);
        EXPECT_EQ(e.fireCountdown, 60);
        EXPECT_EQ(e.hitWidth, 34);
        EXPECT_EQ(e.hitOffsetX, 11);
        EXPECT_EQ(e.kindId, 0);
        EXPECT_EQ(e.phase, 0);
        EXPECT_EQ(e.pictures[0], c.type == 13 ? 500 : 550);
        EXPECT_EQ(AnimationSlots.slotSet[e.animSlot], c.set);
        EXPECT_EQ(AnimationSlots.slotSequence[e.animSlot], c.sequence);
        // Each set-up makes exactly one draw, under bound 240.
        EXPECT_EQ(TracedBounds, std::vector<int>{240});
        EXPECT_EQ(BossBarShown, 1);
        EXPECT_EQ(BossDamageTotal, 0);
        // The bar scale is hit points per bar unit, e.g. 4500 / 144 = 31.25 for boss 4 on the
        // easiest setting.
        EXPECT_DOUBLE_EQ(BossBarScale, c.maxHp / 144.0);
    }
}

// ---- boss 4: phases ----------------------------------------------------------------

TEST_F(Bosses45, Boss4AppearsArmedThenHidesAndReturnsElsewhere) {
    // Spawn leaves the boss in phase 0; the first update moves it to appearing (phase 1).
    Enemy& boss = Spawn(13);
    // Appearing: shots pass through for 140 frames.
    for (int f = 1; f < 140; ++f) {
        UpdateBoss4(boss);
        ASSERT_EQ(ShotsIgnored, 1) << f;
        ASSERT_EQ(boss.phase, 1) << f;
    }
    EXPECT_TRUE(TracedBounds.empty());
    // Previewed before the 140th update, which leaves the appearing phase and draws the attack
    // length under bound 5.
    const std::vector<int> attack = Preview(11, {5});
    UpdateBoss4(boss);
    EXPECT_EQ(boss.phase, 4);
    EXPECT_EQ(ShotsIgnored, 0);
    EXPECT_EQ(boss.modeFlag, 1);   // the first appearance always aims
    EXPECT_EQ(Boss4State.attackMode, 1);
    // An attack lasts a whole number of seconds plus four, e.g. a draw of 3 gives 3 * 60 + 240 =
    // 420 frames.
    EXPECT_EQ(Boss4State.phaseTimer, attack[0] * 60 + 240);
    EXPECT_EQ(AnimationSlots.slotSequence[boss.animSlot], 0);

    // Attacking until the timer acts, then hiding at once.
    const int attacking = Boss4State.phaseTimer + 2;
    for (int f = 1; f < attacking; ++f) UpdateBoss4(boss);
    EXPECT_EQ(boss.phase, 4);
    UpdateBoss4(boss);
    EXPECT_EQ(boss.phase, 2);
    EXPECT_EQ(ShotsIgnored, 1);
    EXPECT_EQ(AnimationSlots.slotSequence[boss.animSlot], 2);

    // The armed look goes once the timer falls below 45; away after 60 frames.
    int modeClearedAt = 0;
    for (int f = 1; f <= 60 && boss.phase == 2; ++f) {
        // Clearing the trace just before the last hiding frame leaves only the draws of the update
        // that sends the boss away.
        if (f == 60) TracedBounds.clear();
        UpdateBoss4(boss);
        if (boss.modeFlag == 0 && modeClearedAt == 0) modeClearedAt = f;
    }
    // The fourteenth update after hiding drops the armed look, which the heading comment ties to
    // the timer passing below 45.
    EXPECT_EQ(modeClearedAt, 14);
    EXPECT_EQ(boss.phase, 3);
    EXPECT_EQ(boss.exitFlag, 1);
    EXPECT_EQ(TracedBounds, std::vector<int>{2});

    // Hidden, then back at a drawn place in a drawn mode.
    const int hidden = Boss4State.phaseTimer + 2;
    for (int f = 1; f < hidden; ++f) UpdateBoss4(boss);
    EXPECT_EQ(boss.phase, 3);
    // Bounds in call order: x offset, y offset, then the attack mode.
    const std::vector<int> back = Preview(5, {70, 300, 1});
    TracedBounds.clear();
    UpdateBoss4(boss);
    EXPECT_EQ(TracedBounds, (std::vector<int>{70, 300, 1}));
    EXPECT_EQ(boss.phase, 1);
    EXPECT_EQ(boss.exitFlag, 0);
    // The return place is a draw under 70 shifted by 370 across and a draw under 300 shifted by 90
    // down.
    EXPECT_EQ(boss.x, back[0] + 370);
    EXPECT_EQ(boss.y, back[1] + 90);
    EXPECT_EQ(Boss4State.attackMode, back[2]);
    EXPECT_EQ(Boss4State.phaseTimer, 138);
    EXPECT_EQ(ShotsIgnored, 1);
    EXPECT_EQ(AnimationSlots.slotSequence[boss.animSlot], 1);
}

TEST_F(Bosses45, Boss4AimedShotAndRingAlternateOnOneCountdown) {
    const struct {
        int damage;
        std::vector<int> aimedAt, ringAt;
    } cases[] = {
        {0, {61, 122, 183}, {}},
        {2001, {31, 92, 153}, {61, 122, 183}},
    };
    for (const auto& c : cases) {
        for (Enemy& e : EnemyPool) e = Enemy{};
        Enemy& boss = Spawn(13);
        // One update leaves phase 0; then phase 4 with a far-off phase timer and aim mode 1 keeps
        // the boss attacking for the whole run.
        UpdateBoss4(boss);
        boss.phase = 4;
        Boss4State.phaseTimer = 10000;
        Boss4State.attackMode = 1;
        boss.fireCountdown = 60;
        // Damage is set through hit points, since the thresholds are measured as maxHitPoints
        // minus hitPoints.
        boss.hitPoints = boss.maxHitPoints - c.damage;
        std::vector<int> aimed, rings;
        // Without damage, one aimed shot comes every 61 frames. Past 2000 damage an aimed shot and
        // a 12-bullet ring alternate on the same countdown, 30 and 31 frames apart (31, 61, 92,
        // 122, 153, 183).
        for (int f = 1; f <= 183; ++f) {
            ClearBullets();
            UpdateBoss4(boss);
            for (Boss4Summon& s : Boss4SummonPool) s.active = 0;   // beams aside
            const int n = BulletsWith(PicC);
            if (n == 1) aimed.push_back(f);
            if (n == 12) rings.push_back(f);
        }
        EXPECT_EQ(aimed, c.aimedAt) << c.damage;
        EXPECT_EQ(rings, c.ringAt) << c.damage;
    }
}

TEST_F(Bosses45, Boss4AimedShotFliesAtTheHeroineWithFixedDamage) {
    Difficulty = 2;
    // The heroine stands 70 to the right of the muzzle at (520, 190), so the shot is expected to
    // travel (7, 0) per frame.
    ParkHeroine(420 + 100 + 70, 170 + 20);   // straight to the right
    FireAimedBullet(520, 190);
    const Shell& b = EnemyBulletPool[0];
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.kind, 2);
    EXPECT_EQ(b.x, 520);
    EXPECT_EQ(b.y, 190);
    EXPECT_EQ(b.dx, 7);
    EXPECT_EQ(b.dy, 0);
    // On difficulty 2 boss 4's contact damage is 25, yet the aimed shot carries 20.
    EXPECT_EQ(b.damage, 20);
    EXPECT_EQ(b.picture, PicC);
    EXPECT_EQ(b.cancellable, 0);

    // With every slot taken the call must not overwrite any shell; slot 0 keeps its x of 520.
    for (Shell& s : EnemyBulletPool) s.active = 1;
    FireAimedBullet(0, 0);   // a full pool: nothing
    EXPECT_EQ(EnemyBulletPool[0].x, 520);
}

TEST_F(Bosses45, Boss4VolleysEveryNinthFrameInTheOtherMode) {
    Enemy& boss = Spawn(13);
    UpdateBoss4(boss);
    boss.phase = 4;
    Boss4State.phaseTimer = 10000;
    Boss4State.attackMode = 0;
    // With the volley timer at 8 the first volley comes on the 9th update and then every 9 frames:
    // 9, 18, 27.
    Boss4State.volleyTimer = 8;
    std::vector<int> at;
    for (int f = 1; f <= 27; ++f) {
        ClearBullets();
        UpdateBoss4(boss);
        if (BulletsWith(PicC) > 0) at.push_back(f);
    }
    EXPECT_EQ(at, (std::vector<int>{9, 18, 27}));
}

TEST_F(Bosses45, Boss4DyingWhileHiddenShowsItselfAndEndsTheFight) {
    Enemy& boss = Spawn(13);
    UpdateBoss4(boss);
    // A hidden boss whose dying flag is set must come back into view: phase 10 with exitFlag
    // cleared.
    boss.phase = 3, boss.exitFlag = 1;
    Boss4State.phaseTimer = 500;
    BossHold = 1;
    boss.dying = 1;
    UpdateBoss4(boss);
    EXPECT_EQ(boss.phase, 10);
    EXPECT_EQ(boss.exitFlag, 0);
    EXPECT_EQ(BossHold, 1);   // the dying step comes next
    UpdateBoss4(boss);
    EXPECT_EQ(BossHold, 0);
    EXPECT_EQ(BossBarShown, 0);

    // Through the enemy phase the squeeze frees the record.
    for (int f = 0; f < 40 && boss.active; ++f) UpdateEnemies();
    EXPECT_EQ(boss.active, 0);
}

// ---- boss 4: beams, launchers, seekers ----------------------------------------------

TEST_F(Bosses45, Boss4BeamsComeOnlyAfter500DamageAndOnlyLaunchersAtFirst) {
    Enemy& boss = Spawn(13);
    // Exactly 500 damage is not enough; beams need more than 500, and the beam timer stays at 0.
    boss.hitPoints = boss.maxHitPoints - 500;
    for (int f = 0; f < 5; ++f) UpdateBoss4(boss);
    EXPECT_EQ(ActiveSummons(), 0);
    EXPECT_EQ(Boss4State.beamTimer, 0);

    // Timer at zero from program start: the first beam on the second frame.
    boss.hitPoints = boss.maxHitPoints - 501;
    TracedBounds.clear();
    UpdateBoss4(boss);
    EXPECT_EQ(ActiveSummons(), 0);
    const std::vector<int> place = Preview(3, {380, 300});
    UpdateBoss4(boss);
    EXPECT_EQ(TracedBounds, (std::vector<int>{380, 300}));   // reload 90 draws nothing
    const Boss4Summon& s = Boss4SummonPool[0];
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.kind, Boss4SummonLauncher);
    // The first draw, under 380, gives y plus 20 and the second, under 300, gives x plus 10.
    EXPECT_EQ(s.y, place[0] + 20);
    EXPECT_EQ(s.x, place[1] + 10);
    EXPECT_EQ(Boss4State.beamTimer, 90);
}

TEST_F(Bosses45, Boss4BeamReloadAndKindDrawsFollowTheDamage) {
    const struct {
        int damage;
        std::vector<int> bounds;
        // Draws in call order: reload (only past 2500), kind (only past 1500), then y and x. The
        // reload is a draw under 60 plus 30 past 2500, or plus 10 past 4000.
        int reloadBase;   // -1: fixed 90
    } cases[] = {
        {1499, {380, 300}, -1},
        {1501, {1, 380, 300}, -1},
        {2501, {60, 1, 380, 300}, 30},
        {4001, {60, 1, 380, 300}, 10},
    };
    for (const auto& c : cases) {
        for (Enemy& e : EnemyPool) e = Enemy{};
        for (Boss4Summon& s : Boss4SummonPool) s = Boss4Summon{};
        Enemy& boss = Spawn(13);
        boss.hitPoints = boss.maxHitPoints - c.damage;
        // A timer of -1 makes the beam act on this update, and a distant seeker timer keeps seeker
        // draws out of the trace.
        Boss4State.beamTimer = -1;
        Boss4State.seekerTimer = 1000;
        const std::vector<int> values = Preview(9, c.bounds);
        UpdateBoss4(boss);
        EXPECT_EQ(TracedBounds, c.bounds) << c.damage;
        EXPECT_EQ(Boss4State.beamTimer, c.reloadBase < 0 ? 90 : values[0] + c.reloadBase) << c.damage;
        // The kind is drawn only past 1500 damage; before it, a launcher.
        int kind = Boss4SummonLauncher;
        // The kind is the value drawn under bound 1; before 1500 damage no such draw is made and
        // the kind stays a launcher.
        for (size_t i = 0; i < c.bounds.size(); ++i)
            if (c.bounds[i] == 1) kind = values[i];
        EXPECT_EQ(Boss4SummonPool[0].kind, kind) << c.damage;
    }
}

TEST_F(Bosses45, Boss4WithEveryRecordTakenSpawnsNothingAndDrawsNoPlace) {
    Enemy& boss = Spawn(13);
    boss.hitPoints = boss.maxHitPoints - 4001;
    boss.phase = 4;
    Boss4State.phaseTimer = 1000;
    Boss4State.attackMode = 0;
    Boss4State.volleyTimer = 100;
    Boss4State.beamTimer = -1;
    Boss4State.seekerTimer = 0;   // acts this frame
    Boss4State.pickupTimer = 1000;
    // Every summon record is filled with an active seeker, so neither a beam nor a seeker can find
    // a free record.
    for (Boss4Summon& s : Boss4SummonPool) s = Boss4Summon{1, 0, Boss4SummonSeeker, 0, 5000, -900, -900, -900, -900, 5000, 0.0, {0, 0}};
    UpdateBoss4(boss);
    // Only the beam reload and every seeker's steering draw.
    std::vector<int> expected{60};
    for (int i = 0; i < Boss4SummonPoolSize; ++i) expected.insert(expected.end(), {30, 30});
    EXPECT_EQ(TracedBounds, expected);
    EXPECT_EQ(Boss4State.seekerTimer, 150);
}

TEST_F(Bosses45, BeamChargesThenBurnsAndTouchesOnlyWhenBurning) {
    Boss4Summon s{};
    ParkHeroine(100, 100);
    // The beam's animation slot comes from the 70 to 81 band (see the beam-slot test).
    SpawnBeam(s, 80, 85, Boss4SummonBeam);   // the burn box covers (90, 103) to (360, 120)
    EXPECT_GE(s.animSlot, 70);
    EXPECT_LE(s.animSlot, 81);
    EXPECT_EQ(s.pictures[0], 603);
    EXPECT_EQ(s.pictures[1], 602);
    int firstHit = 0, lastUpdate = 0, burnDraws = 0;
    for (int u = 1; u <= 200 && s.active; ++u) {
        // Invincibility is reset each update so that a hit on any burning frame would show; only
        // the first is kept.
        Heroine.stats.invincibleFrames = 0;
        const int before = Heroine.stats.hitPoints;
        ClearHeadlessLog();
        UpdateBeam(s);
        for (const std::string& l : HeadlessLog()) burnDraws += l == DrawAt(600, 80, 85) ? 1 : 0;
        if (firstHit == 0 && Heroine.stats.hitPoints < before) firstHit = u;
        lastUpdate = u;
    }
    // The beam charges for 44 updates, burns from update 45 to 107, and is gone after that, so the
    // burn picture 600 is drawn 107 - 45 + 1 = 63 times at (80, 85).
    EXPECT_EQ(firstHit, 45);
    EXPECT_EQ(lastUpdate, 107);
    EXPECT_EQ(burnDraws, 63);
}

TEST_F(Bosses45, LauncherFiresOnceAtItsFortyFifthUpdate) {
    Boss4Summon s{};
    ParkHeroine(600, 400);
    SpawnBeam(s, 50, 60, Boss4SummonLauncher);
    int firedAt = 0, lastUpdate = 0;
    for (int u = 1; u <= 200 && s.active; ++u) {
        UpdateBeam(s);
        // LiveBullets counts the launcher's shot; a launcher's charge is 44 updates, the same as a
        // beam's.
        if (firedAt == 0 && LiveBullets() > 0) firedAt = u;
        lastUpdate = u;
    }
    EXPECT_EQ(firedAt, 45);
    EXPECT_EQ(LiveBullets(), 1);
    // The shot leaves from the launcher's position plus (258, 25), and the launcher lasts 97
    // updates in all.
    EXPECT_EQ(EnemyBulletPool[0].x, 50 + 258);
    EXPECT_EQ(EnemyBulletPool[0].y, 60 + 25);
    EXPECT_EQ(lastUpdate, 97);
}

// From its start of 70 the counter hands out 71 to 81, then 70, and round
// again: every beam in the band, none skipped, each slot playing set 70.
TEST_F(Bosses45, BeamSlotsStayWithinTheirBand) {
    BeamSlotCounter = 70;
    std::vector<int> slots, expected;
    for (int i = 0; i < 30; ++i) {
        Boss4Summon s{};
        SpawnBeam(s, 0, 0, Boss4SummonBeam);
        slots.push_back(s.animSlot);
        // The slot after each spawn is 70 plus (i + 1) mod 12, e.g. the 12th beam (i = 11) wraps
        // back to 70.
        expected.push_back(70 + (i + 1) % 12);
        EXPECT_EQ(AnimationSlots.slotSet[s.animSlot], 70);
    }
    EXPECT_EQ(slots, expected);
}

TEST_F(Bosses45, SeekerSpawnsFromASideAndLivesItsDrawnLife) {
    Boss4Summon s{};
    const std::vector<int> v = Preview(21, {1, 550, 640, 480, 13});
    SpawnSeeker(s);
    EXPECT_EQ(TracedBounds, (std::vector<int>{1, 550, 640, 480, 13}));
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.kind, Boss4SummonSeeker);
    // A first draw of 1 starts the seeker off the left edge at -50, any other value at the right
    // edge, 640.
    EXPECT_EQ(s.x, v[0] == 1 ? -50 : 640);
    EXPECT_EQ(s.y, v[1] - 70);
    EXPECT_EQ(s.targetX, v[2]);
    EXPECT_EQ(s.targetY, v[3]);
    // Life is a draw under 13 in seconds plus 1200 frames, e.g. 5 gives 1500.
    EXPECT_EQ(s.life, v[4] * 60 + 1200);
    EXPECT_EQ(s.retargetTimer, 120);

    // Lives life + 2 updates; retargets first at its 122nd.
    s.life = 1200;
    int lastUpdate = 0, firstRetarget = 0;
    for (int u = 1; u <= 3000 && s.active; ++u) {
        TracedBounds.clear();
        UpdateSeeker(s);
        // Each update draws two steering values under 30; only a retarget adds a reload under 120
        // and a new target under 640 and 480, giving five draws.
        if (firstRetarget == 0 && TracedBounds.size() == 5) {
            firstRetarget = u;
            EXPECT_EQ(TracedBounds, (std::vector<int>{120, 640, 480, 30, 30}));
        }
        lastUpdate = u;
    }
    EXPECT_EQ(firstRetarget, 122);
    EXPECT_EQ(lastUpdate, 1202);
}

// Each pass sets the fairy and skill state afresh, so the second pass does not inherit the first
// pass's hit or invincibility.
TEST_F(Bosses45, SeekerThatHitsIsSpentUnlessLarimaeProtects) {
    for (const bool protect : {false, true}) {
        Heroine.stats.hitPoints = 100;
        Heroine.stats.invincibleFrames = 0;
        FairyId = FairyLarimae;
        SkillSlots[0] = 4;
        SelectedSkillSlot = 1;
        SkillActive = protect ? 1 : 0;
        Boss4Summon s{};
        SpawnSeeker(s);
        // A heading of about pi/2 points the seeker straight down toward its target, with the
        // heroine 10 away on each axis.
        s.x = 300, s.y = 200, s.targetX = 300, s.targetY = 600, s.heading = 1.570796;
        ParkHeroine(310, 210);
        UpdateSeeker(s);
        // Without the active skill the seeker is spent on contact and hurts the heroine; with it,
        // the seeker stays and she takes no damage.
        EXPECT_EQ(s.active, protect ? 1 : 0) << protect;
        EXPECT_EQ(Heroine.stats.hitPoints < 100, !protect) << protect;
    }
}

// Each record by its kind, in pool order (not the order they were made),
// also while the boss is hidden.
TEST_F(Bosses45, Boss4SummonsAreSteppedInPoolOrderEvenWhileHidden) {
    Enemy& boss = Spawn(13);
    UpdateBoss4(boss);
    boss.phase = 3, boss.exitFlag = 1;
    Boss4State.phaseTimer = 500;
    // Made in the order launcher, beam, seeker at pool indices 5, 2 and 3; the draw log must show
    // 2, 3, 5.
    SpawnBeam(Boss4SummonPool[5], 20, 20, Boss4SummonLauncher);
    SpawnBeam(Boss4SummonPool[2], 10, 10, Boss4SummonBeam);
    Boss4Summon& seeker = Boss4SummonPool[3];
    seeker = Boss4Summon{};
    seeker.active = 1, seeker.kind = Boss4SummonSeeker, seeker.x = 30, seeker.y = 30;
    // Long life and retarget times keep the seeker alive and stop it from retargeting during the
    // one phase.
    seeker.life = seeker.retargetTimer = 500, seeker.targetX = seeker.targetY = 30;
    const std::vector<std::string> log = Phase();
    EXPECT_EQ(Boss4SummonPool[2].age, 1);
    EXPECT_EQ(Boss4SummonPool[5].age, 1);
    // One phase ages each beam-type record by 1 and shortens the seeker's life by 1, though the
    // boss is in phase 3.
    EXPECT_EQ(seeker.life, 499);
    int beam = -1, seekerDraw = -1, launcher = -1;
    for (int i = 0; i < static_cast<int>(log.size()); ++i) {
        if (beam < 0 && log[i].find(" at 10,10") != std::string::npos) beam = i;
        // The seeker is drawn with the boss-bullet picture, so its draw line starts with "draw 704
        // ".
        if (seekerDraw < 0 && log[i].rfind("draw " + std::to_string(PicD) + " ", 0) == 0) seekerDraw = i;
        if (launcher < 0 && log[i].find(" at 20,20") != std::string::npos) launcher = i;
    }
    ASSERT_GE(beam, 0);
    EXPECT_LT(beam, seekerDraw);
    EXPECT_LT(seekerDraw, launcher);
}

// ---- boss 5 -------------------------------------------------------------------------

// One step of boss 5 with every timer but the named ones held off.
class Boss5 : public Bosses45 {
protected:
    // This member initializer runs before the constructor body, so the boss already exists when it
    // is first updated.
    Enemy& boss = Spawn(14);
    Boss5() {
        UpdateBoss5(boss);   // phase 0 to 1
        ClearBullets();
        Boss5StateRecord& s = Boss5State;
        // Timers of 10000 keep these patterns from firing during any test that does not reset
        // them.
        s.pattern13Timer = s.pattern14Timer = s.pattern15Timer = s.pattern16Timer = s.pattern6Timer = 10000;
        s.pickupTimer = 10000;
        TracedBounds.clear();
    }
};

TEST_F(Boss5, PatternChoiceFollowsTheDamageTaken) {
    const struct {
        int damage;
        // Damage bands: under 1300 pattern 14 makes 3 PicB; from 1300 pattern 15 makes 2 PicA;
        // past 4200 pattern 16 adds one PicD; at 4700 pattern 15 is over; past 5000 pattern 6
        // makes 8 PicA.
        int a, b, d;   // bullets by picture from pattern 14 / 15 / 16 / 6 in one step
        bool burst;
    } cases[] = {
        {1299, 0, 3, 0, false},   // pattern 14
        {1300, 2, 0, 0, false},   // exactly: pattern 15
        {2300, 2, 0, 0, false},   // exactly: outside the burst band
        {4000, 2, 0, 0, false},
        {4201, 2, 0, 1, false},   // pattern 16 below 4200
        {4700, 0, 0, 1, false},   // pattern 15 ends
        {5001, 8, 0, 1, false},   // pattern 6 below 5000
    };
    for (const auto& c : cases) {
        Boss5StateRecord& s = Boss5State;
        s.pattern14Timer = s.pattern15Timer = s.pattern16Timer = s.pattern6Timer = -1;
        // A burst count of 5 works as a marker: any burst step at these damages would change it.
        s.burstLeft = 5, s.burstStart = 0;
        boss.hitPoints = boss.maxHitPoints - c.damage;
        ClearBullets();
        UpdateBoss5(boss);
        EXPECT_EQ(BulletsWith(PicA), c.a) << c.damage;
        EXPECT_EQ(BulletsWith(PicB), c.b) << c.damage;
        EXPECT_EQ(BulletsWith(PicD), c.d) << c.damage;
        EXPECT_EQ(s.burstLeft, 5) << c.damage;   // outside the band the burst stands still
    }
}

TEST_F(Boss5, Pattern15QuickensPast3000Damage) {
    // Pattern 15 reloads in 20 frames below 3000 damage and in 10 from exactly 3000.
    for (const auto& [damage, reload] : {std::pair{2999, 20}, std::pair{3000, 10}}) {
        boss.hitPoints = boss.maxHitPoints - damage;
        Boss5State.pattern15Timer = -1;
        UpdateBoss5(boss);
        EXPECT_EQ(Boss5State.pattern15Timer, reload) << damage;
    }
}

TEST_F(Boss5, Pattern13ReloadIsDrawnBeforeItsVolley) {
    Boss5State.pattern13Timer = -1;
    const std::vector<int> v = Preview(4, {20});
    UpdateBoss5(boss);
    ASSERT_FALSE(TracedBounds.empty());
    EXPECT_EQ(TracedBounds[0], 20);
    EXPECT_EQ(Boss5State.pattern13Timer, v[0] + 40);
    // The reload draw under 20 comes first in the trace, then the volley puts out 5 PicB bullets.
    EXPECT_EQ(BulletsWith(PicB), 5);
}

TEST_F(Boss5, SpiralBurstsInTheBand) {
    boss.hitPoints = boss.maxHitPoints - 3000;
    // Setting the hit point just off the boss's position lets the shell checks below be made
    // relative to it.
    boss.hitX = boss.x + 11, boss.hitY = boss.y + 11;
    // Program-start burst fields: the first burst starts on the third frame.
    UpdateBoss5(boss);
    UpdateBoss5(boss);
    // The first two updates only count down the burst fields; the third draws the wait and starts
    // a 380-frame burst.
    EXPECT_EQ(Boss5State.burstLeft, -2);
    const std::vector<int> wait = Preview(8, {3});
    UpdateBoss5(boss);
    EXPECT_EQ(TracedBounds, std::vector<int>{3});
    // The wait after a burst is a draw under 3 in seconds plus 120, e.g. 2 gives 240.
    EXPECT_EQ(Boss5State.burstWait, wait[0] * 60 + 120);
    EXPECT_EQ(Boss5State.burstLeft, 379);
    EXPECT_EQ(AnimationSlots.slotSequence[boss.animSlot], 1);

    std::vector<int> shotFrames;
    double heading = Boss5State.burstHeading;
    // The burst's first update counts as frame 1, so the loop starts at 2; the pose returns to 0
    // at frame 379, when the burst ends.
    for (int f = 2; f <= 400; ++f) {
        ClearBullets();
        UpdateBoss5(boss);
        if (f == 379) {
            EXPECT_EQ(AnimationSlots.slotSequence[boss.animSlot], 0);
        }
        if (BulletsWith(PicD) == 0) continue;
        shotFrames.push_back(f);
        // Each shot turns the heading by 0.3 before firing, and speed 7 is cut to int per axis,
        // e.g. cos(0.3) * 7 ≈ 6.69 gives dx 6.
        heading += 0.3;
        const Shell& b = EnemyBulletPool[0];
        ASSERT_EQ(b.x, boss.hitX - 9);
        ASSERT_EQ(b.y, boss.hitY + 5);
        ASSERT_EQ(b.dx, static_cast<int>(std::cos(heading) * 7));
        ASSERT_EQ(b.dy, static_cast<int>(std::sin(heading) * 7));
        ASSERT_EQ(b.damage, boss.contactDamage);
        ASSERT_EQ(b.cancellable, 0);
        ASSERT_EQ(b.param, 0);
    }
    // Shots fall on frames 2, 6, …, 378: 94 steps of 4 plus the first, 95 in all.
    ASSERT_EQ(shotFrames.size(), 95u);   // every 4th of 380 frames
    EXPECT_EQ(shotFrames.front(), 2);
    EXPECT_EQ(shotFrames.back(), 378);
}

TEST_F(Boss5, LeavingTheBandResetsThePoseOnceAndTheLastPoseComesBelow4200) {
    boss.hitPoints = boss.maxHitPoints - 3000;
    Boss5State.burstLeft = -1, Boss5State.burstWait = -1;
    // With both fields at -1 the burst starts on this update and sets the burst pose 1, leaving
    // both pose changes pending.
    UpdateBoss5(boss);   // a burst starts: both poses pending
    EXPECT_EQ(AnimationSlots.slotSequence[boss.animSlot], 1);

    // 4000 damage is outside the burst band, so the pose goes back to 0 once; the last pose waits
    // until past 4200 damage.
    boss.hitPoints = boss.maxHitPoints - 4000;   // out of the band, not yet below 4200
    UpdateBoss5(boss);
    EXPECT_EQ(AnimationSlots.slotSequence[boss.animSlot], 0);
    EXPECT_EQ(Boss5State.poseResetPending, 0);
    EXPECT_EQ(Boss5State.lastPosePending, 1);

    boss.hitPoints = boss.maxHitPoints - 4201;
    UpdateBoss5(boss);
    EXPECT_EQ(AnimationSlots.slotSequence[boss.animSlot], 2);
    EXPECT_EQ(Boss5State.lastPosePending, 0);
}

TEST_F(Boss5, PickupTimerReloadsFrom1900) {
    Boss5State.pickupTimer = -1;
    // Draws in order: reload under 800, then two values under 1 and 380 for the pickup; the reload
    // is the first plus 1900.
    const std::vector<int> v = Preview(6, {800, 1, 380});
    UpdateBoss5(boss);
    EXPECT_EQ(TracedBounds, (std::vector<int>{800, 1, 380}));
    EXPECT_EQ(Boss5State.pickupTimer, v[0] + 1900);
    bool found = false;
    for (const PickupObject& p : PickupPool)
        if (p.active && p.x == 640) found = true;
    EXPECT_TRUE(found);
}

TEST_F(Boss5, DyingStopsTheAttacksAndEndsTheFight) {
    BossHold = 1;
    boss.dying = 1;
    // The first update after dying enters phase 10 and keeps the hold; the next ends the fight.
    UpdateBoss5(boss);
    EXPECT_EQ(boss.phase, 10);
    EXPECT_EQ(BossHold, 1);
    // Pattern 13 is made due on purpose, to show that it fires no bullets once the boss is dying.
    Boss5State.pattern13Timer = -1;
    ClearBullets();
    UpdateBoss5(boss);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(BossHold, 0);
    EXPECT_EQ(BossBarShown, 0);
}

}  // namespace
