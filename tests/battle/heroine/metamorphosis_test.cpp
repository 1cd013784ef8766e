/*
 * Tests the heroine's metamorphosis: StartMetamorphosis adds flat boosts and raises the shot
 * power, EndMetamorphosis removes them, and UpdateMetamorphosis runs a flash, a periodic heal and
 * a sparkle timer. HitAllEnemies gets its own fixture. Fixtures build on HeroineKit, but the
 * Metamorphosis fixture replaces the pad source so the pose can read a live pad without running
 * the heroine's update. Random draws are observed through the RandomNumberTrace hook, which
 * records the bound of each draw.
 */
#include "battle/heroine/metamorphosis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/animation.h"
#include "battle/battle_setup.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine_kit.h"
#include "battle/status_display.h"
#include "frame/random.h"

namespace {

// The bound of each random draw made while RecordBound is installed as the trace hook.
std::vector<int> DrawBounds;
void RecordBound(int max) { DrawBounds.push_back(max); }

// Sample only pumps input through ProcessMessage, so the live pad changes without a heroine frame.
class Metamorphosis : public HeroineKit {
protected:
    Metamorphosis() {
        DrawBounds.clear();
        // The pose reads the pad live: sample it without running the heroine.
        HoldKeys([this](long, HeadlessInput& input) { input.pad = livePad_; });
    }
    // The hook is removed so that later tests do not keep writing into DrawBounds.
    ~Metamorphosis() override { RandomNumberTrace = nullptr; }

    void Sample(uint32_t pad) {
        livePad_ = pad;
        ProcessMessage();
    }

    uint32_t livePad_ = 0;
};

// Power 1 before the start, so the end must restore 1 from the saved value, not fall back to 0.
// The start adds +5 attack, +5 defence, +2 speed and +15 evasion, raises power to 3 and shortens
// the interval to 6. The end also empties SpUnits.
TEST_F(Metamorphosis, StartBoostsTheStatsAndPowerAndEndRestoresThem) {
    SetUpAs(HeroineTukino);
    HeroineRecord& h = Heroine;
    HeroineStats& s = h.stats;
    ApplyPowerUp(1);
    SpChargeCounter = 40;
    SpUnits = 8;

    StartMetamorphosis();
    EXPECT_EQ(s.metamorphosisActive, 1);
    EXPECT_EQ(SpChargeCounter, 0);
    EXPECT_EQ(FlashSize, 0);
    EXPECT_EQ(FlashAlpha, 255);
    EXPECT_EQ(s.attack, s.baseAttack + 5);
    EXPECT_EQ(s.defence, s.baseDefence + 5);
    EXPECT_EQ(s.speed, s.baseSpeed + 2);
    EXPECT_EQ(s.evasion, s.baseEvasion + 15);
    EXPECT_EQ(h.ShotPower, 3);
    EXPECT_EQ(h.savedShotPower, 1);
    EXPECT_EQ(h.ShotInterval, 6);

    EndMetamorphosis();
    EXPECT_EQ(s.metamorphosisActive, 0);
    EXPECT_EQ(SpUnits, 0);
    EXPECT_EQ(s.attack, s.baseAttack);
    EXPECT_EQ(s.defence, s.baseDefence);
    EXPECT_EQ(s.speed, s.baseSpeed);
    EXPECT_EQ(s.evasion, s.baseEvasion);
    EXPECT_EQ(h.ShotPower, 1);
    EXPECT_EQ(h.ShotInterval, 8);
}

// Two starts stack the boosts (+10 defence, +4 speed). The second start saves power 3, so the end
// keeps 3. Defence and speed lose only one boost at the end, while evasion returns all the way to
// its base.
TEST_F(Metamorphosis, ASecondStartAddsItsBoostsAgainAndPowerThreeBecomesThePowerToRestore) {
    SetUpAs(HeroineMikoto);
    HeroineStats& s = Heroine.stats;
    StartMetamorphosis();
    StartMetamorphosis();
    EXPECT_EQ(s.defence, s.baseDefence + 10);
    EXPECT_EQ(s.speed, s.baseSpeed + 4);
    EndMetamorphosis();
    EXPECT_EQ(Heroine.ShotPower, 3);
    EXPECT_EQ(s.defence, s.baseDefence + 5);
    EXPECT_EQ(s.speed, s.baseSpeed + 2);
    EXPECT_EQ(s.evasion, s.baseEvasion);
}

// Power 0 plus the power-up gives a saved power of 1; the shown power stays 3 during the
// metamorphosis and drops to 1 at its end.
TEST_F(Metamorphosis, APowerUpDuringItRaisesThePowerRestoredAtItsEnd) {
    SetUpAs(HeroineSayo);
    StartMetamorphosis();
    ApplyPowerUp(1);
    EXPECT_EQ(Heroine.ShotPower, 3);
    EndMetamorphosis();
    EXPECT_EQ(Heroine.ShotPower, 1);
}

// Three power-ups reach power 3, and the interval stays 6 after the end.
TEST_F(Metamorphosis, HikariAtPowerThreeKeepsTheFastInterval) {
    SetUpAs(HeroineHikari);
    for (int i = 0; i < 3; ++i) ApplyPowerUp(1);
    StartMetamorphosis();
    EndMetamorphosis();
    EXPECT_EQ(Heroine.ShotPower, 3);
    EXPECT_EQ(Heroine.ShotInterval, 6);
}

// Only citrine's skill 2 and ruby's skill 1 in the selected slot keep the +5 attack; the slot
// number itself (1 or 3) does not matter.
TEST_F(Metamorphosis, EndKeepsTheFiveOfASelectedAttackBuffOnly) {
    struct BuffCase {
        int fairy, slot, skill;
        bool keepsBuff;
    };
    const BuffCase cases[] = {
        {4, 1, 2, true},    // citrine's skill 2
        {5, 3, 1, true},    // ruby's skill 1
        {4, 2, 1, false},   // citrine's skill 1 is no buff
        {5, 1, 2, false},   // nor is ruby's skill 2
        {6, 1, 2, false},   // amethyst has none
        {4, 0, 2, false},   // no slot selected
    };
    for (const BuffCase& c : cases) {
        SCOPED_TRACE("fairy " + std::to_string(c.fairy) + " slot " + std::to_string(c.slot));
        SetUpAs(HeroineTukino, c.fairy);
        // All slots are cleared first, so only the case's one skill is present.
        for (int& slot : SkillSlots) slot = 0;
        if (c.slot > 0) SkillSlots[c.slot - 1] = c.skill;
        SelectedSkillSlot = c.slot;
        HeroineStats& s = Heroine.stats;
        s.attack += 5;   // the buff, when one runs
        StartMetamorphosis();
        EndMetamorphosis();
        EXPECT_EQ(s.attack, c.keepsBuff ? s.baseAttack + 5 : s.baseAttack);
    }
}

// The shot key picks the poses: set 11 at the start and 2 at the end instead of 10 and 0. The bomb
// key counts as no key.
TEST_F(Metamorphosis, PosesFollowTheLiveShotKeyAndLeaveTheInputStateAlone) {
    struct PoseCase {
        uint32_t pad;
        int startSet, endSet;
    };
    const PoseCase cases[] = {{0, 10, 0}, {kShotKey, 11, 2}, {kBombKey, 10, 0}};
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.pad);
        SetUpAs(HeroineSayo);
        InputState[0] = 0x4321;
        Sample(c.pad);
        StartMetamorphosis();
        EXPECT_EQ(AnimationSlots.slotSet[0], c.startSet);
        EXPECT_EQ(AnimationSlots.slotSequence[0], HeroineSayo);
        EndMetamorphosis();
        EXPECT_EQ(AnimationSlots.slotSet[0], c.endSet);
        EXPECT_EQ(InputState[0], 0x4321);
    }
}

// On frame n the flash is stretched out by 40n around the 34-wide hit box, and its alpha is 255 −
// 12n. For frame 1 that is 60,160-174,274 at 243; by frame 21 the alpha is 3, and nothing is drawn
// after that.
TEST_F(Metamorphosis, FlashGrowsAndFadesOverTheFirstTwentyOneFrames) {
    SetUpAs(HeroineTukino);
    FlashPicture = 901;
    Heroine.hitX = 100;
    Heroine.hitY = 200;
    StartMetamorphosis();
    for (int frame = 1; frame <= 23; ++frame) {
        SCOPED_TRACE(frame);
        ClearHeadlessLog();
        UpdateMetamorphosis();
        const std::vector<std::string> stretches = Lines("stretch 901");
        if (frame > 21) {
            EXPECT_TRUE(stretches.empty());
            continue;
        }
        const int size = 40 * frame;
        const std::string at = std::to_string(100 - size) + "," + std::to_string(200 - size) + "-" +
                               std::to_string(134 + size) + "," + std::to_string(234 + size);
        EXPECT_EQ(stretches, std::vector<std::string>{"stretch 901 " + at});
        EXPECT_EQ(Lines("blend"), (std::vector<std::string>{"blend 1 " + std::to_string(255 - 12 * frame),
                                                             "blend 0 255"}));
    }
}

// The heal comes on frames 2, 54 and 106, 52 apart, while the sparkle gaps stay between 4 and 14
// frames.
TEST_F(Metamorphosis, HealsOnePointEveryFiftyTwoFramesAndDrawsForItsSparkles) {
    SetUpAs(HeroineTukino);
    HeroineStats& s = Heroine.stats;
    s.hitPoints = s.maxHitPoints - 50;
    StartMetamorphosis();
    DrawBounds.clear();
    RandomNumberTrace = RecordBound;
    std::vector<int> healed, drew;
    for (int frame = 1; frame <= 110; ++frame) {
        const int before = s.hitPoints;
        const size_t draws = DrawBounds.size();
        UpdateMetamorphosis();
        if (s.hitPoints != before) healed.push_back(frame);
        if (DrawBounds.size() != draws) {
            drew.push_back(frame);
            EXPECT_EQ(DrawBounds[draws], 10);   // the sparkle timer's reload comes first
        }
    }
    EXPECT_EQ(healed, (std::vector<int>{2, 54, 106}));
    // The sparkle timer acts on frame 2, then every 4 to 14 frames.
    ASSERT_GE(drew.size(), 2u);
    EXPECT_EQ(drew[0], 2);
    for (size_t i = 1; i < drew.size(); ++i) {
        EXPECT_GE(drew[i] - drew[i - 1], 4);
        EXPECT_LE(drew[i] - drew[i - 1], 14);
    }

    // The timers run on into the next metamorphosis.
    EndMetamorphosis();
    // The timers carry on across the restart: the next heal after 106 is 106 + 52 = 158.
    StartMetamorphosis();
    const int before = s.hitPoints;
    for (int frame = 111; frame <= 158; ++frame) UpdateMetamorphosis();
    EXPECT_EQ(s.hitPoints, before + 1);   // frame 158
}

// She starts full, so 120 frames, which include two heal times, must not go past the maximum or
// change HpLost.
TEST_F(Metamorphosis, HealStopsAtFullHitPoints) {
    SetUpAs(HeroineMikoto);
    StartMetamorphosis();
    for (int frame = 0; frame < 120; ++frame) UpdateMetamorphosis();
    EXPECT_EQ(Heroine.stats.hitPoints, Heroine.stats.maxHitPoints);
    EXPECT_EQ(HpLost, 0);
}

// Fixture that clears every enemy and sets the boss bar to 2 points per pixel with 40 damage
// already counted.
class HitAll : public HeroineKit {
protected:
    HitAll() {
        SetUpAs(HeroineTukino);
        for (Enemy& e : EnemyPool) e = Enemy{};   // only the enemies each test places
        EnemyDieSound = LoadTone();
        BossBarScale = 2.0;
        BossDamageTotal = 40;
    }
    // Resets the enemy in the given pool slot and makes it active with 500 score, so no field from
    // another test leaks in.
    static Enemy& Place(int index, int hitPoints, int type, bool dying = false) {
        Enemy& e = EnemyPool[index];
        e = Enemy{};
        e.active = 1;
        e.hitPoints = hitPoints;
        e.type = type;
        e.dying = dying ? 1 : 0;
        e.scoreValue = 500;
        return e;
    }
};

// Each active enemy loses a flat 100, whatever her attack of 99 or defence of 40: 250 → 150, 100 →
// 0 (now dying), −20 → −120, 3000 → 2900. The boss total goes 40 → 140, which is 140 / 2 = 70
// pixels. Only enemy-kind bullets are cleared, and her score does not change.
TEST_F(HitAll, EveryActiveEnemyTakesAHundredAndEveryEnemyBulletGoes) {
    Enemy& strong = Place(0, 250, 0);
    Enemy& weak = Place(3, 100, 1);
    Enemy& dying = Place(7, -20, 2, true);
    Enemy& boss = Place(49, 3000, 10);
    Enemy& idle = EnemyPool[20];
    idle = Enemy{};
    idle.hitPoints = 50;
    for (int i = 0; i < 4; ++i) {
        EnemyBulletPool[i] = Shell{};
        EnemyBulletPool[i].active = 1;
        EnemyBulletPool[i].kind = i == 2 ? ShellKindHeroine : ShellKindEnemy;
    }
    Heroine.stats.score = 1234;
    Heroine.stats.defence = 40;
    Heroine.stats.attack = 99;

    HitAllEnemies();

    EXPECT_EQ(strong.hitPoints, 150);
    EXPECT_EQ(strong.dying, 0);
    EXPECT_EQ(weak.hitPoints, 0);
    EXPECT_EQ(weak.dying, 1);
    EXPECT_EQ(dying.hitPoints, -120);
    EXPECT_EQ(boss.hitPoints, 2900);
    for (const Enemy* e : {&strong, &weak, &dying, &boss}) EXPECT_EQ(e->hitFlash, 1);
    EXPECT_EQ(idle.hitPoints, 50);
    EXPECT_EQ(idle.hitFlash, 0);
    EXPECT_EQ(BossDamageTotal, 140);
    EXPECT_DOUBLE_EQ(BossBarLost, 70.0);
    // The weak one dies, the dying one sounds its death again.
    EXPECT_EQ(Lines("play sound"), (std::vector<std::string>{Played(EnemyDieSound), Played(EnemyDieSound)}));
    EXPECT_EQ(Heroine.stats.score, 1234);
    EXPECT_EQ(EnemyBulletPool[0].active + EnemyBulletPool[1].active + EnemyBulletPool[3].active, 0);
    EXPECT_EQ(EnemyBulletPool[2].active, 1);
}

}  // namespace
