// The support skills: buffs, rapid fire, heals, barrier, protection and
// afterimages, stepped call by call and cast through the real path.
#include "battle/fairies/support_skills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "battle/enemies/bosses.h"
#include "battle/fairies/cast_kit.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/hit_tests.h"
#include "battle/status_display.h"
#include "battle/steering.h"

namespace {

// Fixture that runs one support skill's operation straight from the fairy skill table, with no
// cast driver around it. Select leaves the cast fields as the driver's start frame would, and Call
// then advances the skill by exactly one step.
class SupportSkills : public CastKit {
protected:
    // The skill in slot 1 as the cast driver leaves it in its start frame.
    void Select(int fairy, int skill, int heroine = HeroineTukino) {
        // The same skill fills all three slots, so slot 1, chosen just below, holds it whichever
        // fairy is set up.
        SetUpFairy(fairy, {skill, skill, skill}, heroine);
        fairy_ = fairy;
        skill_ = skill;
        SelectedSkillSlot = 1;
        // Casting 1 with phase and active both 0 is the start-frame state; the first Call moves
        // the skill into its working phase (phase 1 for buffs, phase 2 for heals).
        Heroine.casting = 1;
        SkillPhase = 0;
        SkillActive = 0;
    }
    // One call of the selected skill's operation, the log cleared before.
    void Call() {
        // The log is cleared first so every check after a call sees only that call's draws and
        // tints.
        ClearHeadlessLog();
        // The table is indexed from FairyCitrine, so the fairy constants are taken as consecutive
        // from it.
        FairySkillTable[fairy_ - FairyCitrine].skills[skill_]();
    }
    // Calls until the skill has ended; returns how many, the end call included.
    int CallToEnd(const std::function<void(int call)>& each = nullptr) {
        int calls = 0;
        // 3000 only guards against a skill that never clears SkillActive; the longest expected run
        // is rapid fire's 1003 calls.
        while (calls < 3000) {
            Call();
            ++calls;
            // The callback runs before the SkillActive check, so it also sees the end call; this
            // is why every count includes the end call.
            if (each) each(calls);
            if (!SkillActive) break;
        }
        return calls;
    }

    // The first tint set in the log: the swing's colour.
    static std::vector<int> FirstTint() {
        // Scans in log order and returns at the first line that parses as three ints, so the reset
        // to white at the end is never the one returned. Gives an empty vector when no tint was
        // logged, and callers ASSERT on the size.
        for (const std::string& line : HeadlessLog()) {
            int r, g, b;
            if (std::sscanf(line.c_str(), "tint %d,%d,%d", &r, &g, &b) == 3) return {r, g, b};
        }
        return {};
    }

    // Set by Select and read by Call.
    int fairy_ = 0, skill_ = 0;
};

struct BuffCase {
    const char* name;
    int fairy, skill;
    // A member pointer into HeroineStats; null switches the test to Heroine.ShotInterval with base
    // 8 and raised 4.
    int HeroineStats::*stat;   // nullptr: the shot interval
    int HeroineStats::*base;
    int bonus;
    int pixels;
    int calls;                 // working calls + the end call
    bool red, green, blue;     // the channels that swing
    std::vector<int> swingStart;   // v logged in calls 1-3 (256 and 257 clamp to 255)
    int peak;                  // highest v logged once it has turned
};

// Rapid fire costs 108 pixels and runs 1003 calls, while the stat buffs cost 36 and run 903;
// peridot speed costs only 18. Ruby attack's tint climbs back to 255 after the trough, where the
// others stop at 251.
const BuffCase kBuffs[] = {
    {"citrine speed", FairyCitrine, 0, &HeroineStats::speed, &HeroineStats::baseSpeed, 2, 36, 903, true, false, true,
     {255, 255, 254}, 251},
    {"citrine defence", FairyCitrine, 1, &HeroineStats::defence, &HeroineStats::baseDefence, 5, 36, 903, true, true,
     false, {255, 255, 254}, 251},
    {"citrine attack", FairyCitrine, 2, &HeroineStats::attack, &HeroineStats::baseAttack, 5, 36, 903, false, true,
     true, {255, 255, 254}, 251},
    {"citrine rapid fire", FairyCitrine, 4, nullptr, nullptr, 0, 108, 1003, true, false, false, {255, 255, 253},
     251},
    {"ruby attack", FairyRuby, 1, &HeroineStats::attack, &HeroineStats::baseAttack, 5, 36, 903, false, true, true,
     {255, 255, 254}, 255},
    {"peridot speed", FairyPeridot, 0, &HeroineStats::speed, &HeroineStats::baseSpeed, 2, 18, 903, true, false, true,
     {255, 255, 254}, 251},
    {"larimae defence", FairyLarimae, 1, &HeroineStats::defence, &HeroineStats::baseDefence, 5, 36, 903, true, true,
     false, {255, 255, 254}, 251},
};

TEST_F(SupportSkills, BuffsRaiseTheirStatSwingTheTintAndEndAtTheBase) {
    for (const BuffCase& c : kBuffs) {
        SCOPED_TRACE(c.name);
        Select(c.fairy, c.skill);
        HeroineStats& s = Heroine.stats;
        // A lambda, so each check reads the live value rather than a copy taken before the skill
        // changed it.
        auto stat = [&] { return c.stat ? s.*c.stat : Heroine.ShotInterval; };
        const int base = c.stat ? s.*c.base : 8;
        const int raised = c.stat ? base + c.bonus : 4;

        std::vector<int> auraCalls;
        std::vector<int> swing;
        const int calls = CallToEnd([&](int call) {
            if (call == 1) {
                EXPECT_EQ(SkillActive, 1);
                EXPECT_EQ(SkillPhase, 1);
                // The SP price is taken in the first call: the gauge drops from its max by the
                // case's pixels.
                EXPECT_EQ(SpGauge, SpGaugeMax - c.pixels);
            }
            // Only working calls are checked, since the end call has already put the stat back to
            // its base.
            if (SkillActive) {
                EXPECT_EQ(stat(), raised) << "call " << call;
            }
            // Each call that draws the aura draws it in 3 pieces; the checks after the loop need
            // exactly calls 1 to 51 to draw it.
            if (AuraDraws() > 0) {
                EXPECT_EQ(AuraDraws(), 3);
                auraCalls.push_back(call);
            }
            const std::vector<int> tint = FirstTint();
            ASSERT_EQ(tint.size(), 3u) << "call " << call;
            // v comes from the first channel that swings; every swinging channel must equal it and
            // every other must stay 255. For citrine speed (red and blue), 200,255,200 passes but
            // 200,255,199 fails.
            const int v = c.red ? tint[0] : c.green ? tint[1] : tint[2];
            EXPECT_EQ(tint, (std::vector<int>{c.red ? v : 255, c.green ? v : 255, c.blue ? v : 255}));
            swing.push_back(v);
            // Her sprite redrawn under the tint, then the tint back to white.
            const int at = IndexOf("tint");
            // The tint must not be the last line, since the sprite has to be drawn after it.
            ASSERT_LT(at + 1, static_cast<int>(HeadlessLog().size()));
            EXPECT_EQ(HeadlessLog()[at + 1], DrawAt(Heroine.spriteFrames[0], Heroine.x, Heroine.y));
            EXPECT_EQ(HeadlessLog().back(), "tint 255,255,255");
        });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(stat(), base);
        // Phase, active, casting and the selected slot are summed so a single check covers all
        // four returning to 0.
        EXPECT_EQ(SkillPhase + SkillActive + Heroine.casting + SelectedSkillSlot, 0);
        ASSERT_EQ(auraCalls.size(), 51u);
        EXPECT_EQ(auraCalls.front(), 1);
        EXPECT_EQ(auraCalls.back(), 51);
        ASSERT_GE(swing.size(), 3u);
        EXPECT_EQ(std::vector<int>(swing.begin(), swing.begin() + 3), c.swingStart);
        // The peak is searched only from the trough onward, so the 255s of the first calls don't
        // count as the peak.
        const auto trough = std::min_element(swing.begin(), swing.end());
        EXPECT_EQ(*trough, 149);
        EXPECT_EQ(*std::max_element(trough, swing.end()), c.peak);
    }
}

// The metamorphosis adds its own 2 on top of the buff's 2, for base + 4; the buff's end removes
// only its 2, and the metamorphosis's end removes the rest.
TEST_F(SupportSkills, ABuffEndingInAMetamorphosisTakesBackOnlyItsOwnBonus) {
    Select(FairyCitrine, 0);
    HeroineStats& s = Heroine.stats;
    Call();
    StartMetamorphosis();
    ASSERT_EQ(s.speed, s.baseSpeed + 4);
    CallToEnd();
    EXPECT_EQ(s.speed, s.baseSpeed + 2);
    EndMetamorphosis();
    EXPECT_EQ(s.speed, s.baseSpeed);
}

// Here the metamorphosis starts and ends inside the buff's run, and the buff's end still lands
// exactly on the base.
TEST_F(SupportSkills, ABuffOutlastingAMetamorphosisEndsAtTheBase) {
    Select(FairyLarimae, 1);
    HeroineStats& s = Heroine.stats;
    Call();
    StartMetamorphosis();
    EndMetamorphosis();
    ASSERT_EQ(s.defence, s.baseDefence + 5);
    CallToEnd();
    EXPECT_EQ(s.defence, s.baseDefence);
}

// The buff's end sets speed to the base outright instead of taking back its own 2, so the
// special's 3 of slowing is dropped too, and the special's later +3 leaves her 3 above the base.
TEST_F(SupportSkills, ASpeedUpEndingWhileSayosSpecialSlowsHerDropsTheSlowing) {
    Select(FairyPeridot, 0, HeroineSayo);
    HeroineStats& s = Heroine.stats;
    Call();
    s.speed -= 3;   // the special's slowing
    CallToEnd();
    EXPECT_EQ(s.speed, s.baseSpeed);
    s.speed += 3;   // the special's own end
    EXPECT_EQ(s.speed, s.baseSpeed + 3);
}

// Rapid fire sets the interval to 4 at once. At its end the interval follows heroine and shot
// power: hikari at power 3 gets 6, every other case gets 8, with or without a metamorphosis
// running.
TEST_F(SupportSkills, RapidFireEndsAtTheIntervalOfHerShotsWhateverElseRuns) {
    struct Case {
        int heroine, power;
        bool metamorphosis;
        int interval;
    };
    const Case cases[] = {
        {HeroineTukino, 0, false, 8}, {HeroineHikari, 3, false, 6}, {HeroineHikari, 2, false, 8},
        {HeroineTukino, 3, true, 8},  {HeroineHikari, 3, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("heroine " + std::to_string(c.heroine) + " power " + std::to_string(c.power));
        Select(FairyCitrine, 4, c.heroine);
        Call();
        ASSERT_EQ(Heroine.ShotInterval, 4);
        if (c.metamorphosis) StartMetamorphosis();
        // The power is changed after the first call, so the end has to read the power current at
        // that time.
        Heroine.ShotPower = c.power;
        CallToEnd();
        EXPECT_EQ(Heroine.ShotInterval, c.interval);
    }
}

struct HealCase {
    int fairy, skill, pixels;
    // Marks the heal whose sparkle spawn draws an extra random bound of 10 before the rest.
    bool randomReload;
};
const HealCase kHeals[] = {{FairyCitrine, 3, 54, false}, {FairyLarimae, 2, 72, true}};

// Starting 100 below max, the first call heals 45, leaving her 55 below. No further heal comes
// over the 124 calls.
TEST_F(SupportSkills, HealsGiveFortyFiveAtOnceAndOrbitForOneHundredTwentyFourFrames) {
    for (const HealCase& c : kHeals) {
        SCOPED_TRACE("fairy " + std::to_string(c.fairy));
        Select(c.fairy, c.skill);
        HeroineStats& s = Heroine.stats;
        s.hitPoints = s.maxHitPoints - 100;
        Heroine.hitX = 120;
        Heroine.hitY = 200;
        QuietFairy();
        // These mirror the skill's two picture offsets. Each call rotates them once, by 4 degrees,
        // in opposite directions, so they follow where the skill should draw.
        double ax = 40.0, ay = 40.0, bx = 70.0, by = 70.0;
        std::vector<int> auraCalls, pictureFrames;
        const int calls = CallToEnd([&](int call) {
            if (call == 1) {
                EXPECT_EQ(s.hitPoints, s.maxHitPoints - 55);
                EXPECT_EQ(SpGauge, SpGaugeMax - c.pixels);
                EXPECT_EQ(SkillPhase, 2);
            }
            if (AuraDraws() > 0) auraCalls.push_back(call);
            // The two pictures orbit the top middle of her hit box, A turning
            // clockwise and B the other way, 4 degrees a frame.
            RotateVector(&ax, &ay, 4.0, 1);
            RotateVector(&bx, &by, 4.0, 0);
            // The top middle of the hit box placed above: hitX 120 plus half the width, hitY 200.
            const int cx = 120 + Heroine.hitWidth / 2, cy = 200;
            int frame = -1;
            // Frame f of picture A and frame f of picture B (A0 + 4 + f) must be drawn in the same
            // call; -1 is recorded when none of the four frames is found.
            for (int f = 0; f < 4; ++f) {
                if (Logged(DrawAt(kPicturesA0 + f, cx + static_cast<int>(ax), cy + static_cast<int>(ay)))) {
                    EXPECT_TRUE(Logged(DrawAt(kPicturesA0 + 4 + f, cx + static_cast<int>(bx),
                                              cy + static_cast<int>(by))));
                    frame = f;
                }
            }
            pictureFrames.push_back(frame);
        });
        EXPECT_EQ(calls, 124);
        EXPECT_EQ(s.hitPoints, s.maxHitPoints - 55);
        EXPECT_EQ(SkillPhase + SkillActive + Heroine.casting + SelectedSkillSlot, 0);
        // The aura is drawn on 122 calls, 2 to 123: never in the start call or the end call.
        ASSERT_EQ(auraCalls.size(), 122u);
        EXPECT_EQ(auraCalls.front(), 2);
        EXPECT_EQ(auraCalls.back(), 123);
        // Picture 0 in the start call, then one step every 10 frames from the second.
        ASSERT_EQ(pictureFrames.size(), 124u);
        EXPECT_EQ(pictureFrames[0], 0);
        EXPECT_EQ(pictureFrames[1], 1);
        EXPECT_EQ(pictureFrames[10], 1);
        EXPECT_EQ(pictureFrames[11], 2);
        EXPECT_EQ(pictureFrames[21], 3);
        EXPECT_EQ(pictureFrames[31], 0);
    }
}

// A heal at full hit points must not push her past max, and it still runs the full 124 calls.
TEST_F(SupportSkills, AHealAtFullHitPointsAddsNothingButStillRuns) {
    Select(FairyCitrine, 3);
    HeroineStats& s = Heroine.stats;
    ASSERT_EQ(s.hitPoints, s.maxHitPoints);
    EXPECT_EQ(CallToEnd(), 124);
    EXPECT_EQ(s.hitPoints, s.maxHitPoints);
}

TEST_F(SupportSkills, HealSparklesFallFromBothPicturesAtTheirOwnCadence) {
    for (const HealCase& c : kHeals) {
        SCOPED_TRACE("fairy " + std::to_string(c.fairy));
        Select(c.fairy, c.skill);
        // -1 makes the first call spawn. DrawRecorder collects each random bound drawn, so a call
        // with no bounds spawned nothing.
        HealSparkleCountdown = -1;
        std::vector<int> spawnCalls;
        std::vector<int> reloads;
        DrawRecorder draws;
        for (int call = 1; call <= 40; ++call) {
            draws.Clear();
            Call();
            if (draws.bounds().empty()) continue;
            spawnCalls.push_back(call);
            // Each spawn draws the same four bounds once per picture. The heal with randomReload
            // draws its 10 first, for the reload.
            std::vector<int> expected = {50, 20, 1, 3, 50, 20, 1, 3};
            if (c.randomReload) expected.insert(expected.begin(), 10);
            ASSERT_EQ(draws.bounds(), expected);
            // The countdown right after a spawn is that spawn's reload. The next spawn comes
            // reload + 2 calls later; citrine spawns at calls 1 and 5, so its reload after call 1
            // is 2.
            reloads.push_back(HealSparkleCountdown);
            if (call == 1) {
                // Each falls from 10-30 px right of its picture's point.
                const Sparkle& a = SparklePool[3][0];
                const Sparkle& b = SparklePool[3][1];
                const int cx = Heroine.hitX + Heroine.hitWidth / 2, cy = Heroine.hitY;
                double ax = 40.0, ay = 40.0, bx = 70.0, by = 70.0;
                // One rotation, matching the picture positions after the first call.
                RotateVector(&ax, &ay, 4.0, 1);
                RotateVector(&bx, &by, 4.0, 0);
                EXPECT_EQ(a.y, cy + static_cast<int>(ay));
                EXPECT_EQ(b.y, cy + static_cast<int>(by));
                EXPECT_GE(a.x - (cx + static_cast<int>(ax)), 10);
                EXPECT_LE(a.x - (cx + static_cast<int>(ax)), 30);
                EXPECT_GE(b.x - (cx + static_cast<int>(bx)), 10);
                EXPECT_LE(b.x - (cx + static_cast<int>(bx)), 30);
                EXPECT_TRUE(a.dy == 2 || a.dy == 3);
            }
        }
        ASSERT_GE(spawnCalls.size(), 3u);
        EXPECT_EQ(spawnCalls[0], 1);
        for (size_t i = 1; i < spawnCalls.size(); ++i)
            EXPECT_EQ(spawnCalls[i] - spawnCalls[i - 1], reloads[i - 1] + 2);
        if (!c.randomReload) {
            EXPECT_EQ(spawnCalls[1], 5);
        }
    }
}

TEST_F(SupportSkills, WithFortyFallingSparklesAliveTheHealAddsNoneButStillReloads) {
    Select(FairyLarimae, 2);
    // Every kind-3 slot is filled, so the spawn finds no room. Only the reload bound of 10 is
    // drawn, and the countdown is still reloaded to at least 2.
    for (int i = 0; i < SparklesPerKind; ++i) SpawnSparkle(3, 0, 0);
    HealSparkleCountdown = -1;
    DrawRecorder draws;
    Call();
    EXPECT_EQ(draws.bounds(), (std::vector<int>{10}));
    EXPECT_GE(HealSparkleCountdown, 2);
}

// The countdown is shared and Select does not reset it. Each call decrements it by one from
// whatever value it holds, so one heal picks it up where another left it.
TEST_F(SupportSkills, TheHealsSparkleCountdownCarriesFromOneHealToTheNext) {
    Select(FairyCitrine, 3);
    HealSparkleCountdown = 50;
    Call();
    EXPECT_EQ(HealSparkleCountdown, 49);
    Select(FairyLarimae, 2);
    HealSparkleCountdown = 7;
    Call();
    EXPECT_EQ(HealSparkleCountdown, 6);
}

// The three pictures sit at hitX + 10, hitY - 25 (here 100, 185) and no aura is drawn. Frame 0
// shows in the start call, then the picture steps every 8 calls: 1 from call 2, 2 from call 10, 0
// again at call 18.
TEST_F(SupportSkills, TheBarrierShowsItsThreePicturesOnHerUntilItsEnd) {
    Select(FairyLarimae, 3);
    Heroine.hitX = 90;
    Heroine.hitY = 210;
    std::vector<int> frames;
    const int calls = CallToEnd([&](int call) {
        if (call == 1) {
            EXPECT_EQ(SpGauge, SpGaugeMax - 72);
        }
        EXPECT_EQ(AuraDraws(), 0);
        int shown = -1;
        for (int f = 0; f < 3; ++f)
            if (Logged(DrawAt(kPicturesC0 + f, 100, 185))) shown = f;
        frames.push_back(shown);
    });
    EXPECT_EQ(calls, 903);
    ASSERT_EQ(frames.size(), 903u);
    EXPECT_EQ(frames[0], 0);
    EXPECT_EQ(frames[1], 1);
    EXPECT_EQ(frames[8], 1);
    EXPECT_EQ(frames[9], 2);
    EXPECT_EQ(frames[17], 0);
    EXPECT_NE(frames.back(), -1);   // drawn in the end call too
}

TEST_F(SupportSkills, TheBarrierSwallowsBulletDamageFromTheMomentItIsChosen) {
    // Bullet damage 30 and area damage 30 against her defence (tukino's 10 +
    // larimae's 2): with the barrier a bullet takes nothing, an area 5 less.
    struct Stage {
        const char* name;
        // Frames are counted from the press, so the stages fall in choosing, flashing and running;
        // the last stage waits until the barrier has run out.
        int frames;   // fairy frames after the press before the hits
        bool barrier;
    };
    const Stage stages[] = {
        {"choosing", 10, true},
        {"flashing", 40, true},
        {"running", 100, true},
        {"ended", 77 + 903 + 5, false},
    };
    for (const Stage& st : stages) {
        SCOPED_TRACE(st.name);
        Select(FairyLarimae, 3);
        // Slot and casting are reset so the press starts a cast from idle, unlike Select's
        // mid-cast state.
        SelectedSkillSlot = 0;
        Heroine.casting = 0;
        PressSkill();
        FairyFrames(st.frames);
        HeroineStats& s = Heroine.stats;
        s.evasion = -1;   // no roll dodges
        EvasionShown = 0;
        Heroine.hitX = 100;
        Heroine.hitY = 100;
        const int defence = s.defence;

        Shell bullet{};
        bullet.active = 1;
        bullet.kind = ShellKindEnemy;
        bullet.x = 110;
        bullet.y = 110;
        bullet.width = 8;
        bullet.height = 8;
        bullet.damage = 30;
        s.invincibleFrames = 0;
        int before = s.hitPoints;
        CheckEnemyBulletContact(bullet);
        EXPECT_EQ(bullet.active, 0);
        // The hit grants 60 invincible frames even when the barrier swallows all of its damage.
        EXPECT_EQ(s.invincibleFrames, 60);
        // With defence 12, an unshielded bullet takes 30 - 12 = 18.
        EXPECT_EQ(before - s.hitPoints, st.barrier ? 0 : 30 - defence);

        s.invincibleFrames = 0;
        before = s.hitPoints;
        // Returns 1 for a hit. The barrier takes 5 more off, so 30 - 12 - 5 = 13.
        EXPECT_EQ(CheckAreaContact(105, 105, 10, 10, 30), 1);
        EXPECT_EQ(before - s.hitPoints, st.barrier ? 30 - defence - 5 : 30 - defence);
    }
}

TEST_F(SupportSkills, ProtectionHoldsNoHitsAndLetsTheBossesOrbsPassUntilItsEnd) {
    Select(FairyLarimae, 4);
    SelectedSkillSlot = 0;
    Heroine.casting = 0;
    PressSkill();
    FairyFrames(50);
    // Fifty frames after the press the protection is chosen but not running, and NoHits is still
    // 0; it starts running 51 frames later.
    EXPECT_FALSE(LarimaeProtectionRuns());   // chosen, not yet running
    EXPECT_EQ(NoHits, 0);
    ASSERT_EQ(FramesUntilRunning(), 101 - 50);
    EXPECT_EQ(SpGauge, SpGaugeMax - 108);
    // The count starts at 1 because the loop takes over at the start frame; the loop ends when
    // SkillActive clears, giving 903 calls.
    int calls = 1;
    int drawn = 0;
    while (SkillActive && calls < 2000) {
        EXPECT_EQ(NoHits, 1);
        EXPECT_TRUE(LarimaeProtectionRuns());
        drawn += Count(DrawAt(kPictureD, Heroine.hitX - 34, Heroine.hitY - 34));
        // Invincibility is cleared so only NoHits can keep the area contact from landing.
        Heroine.stats.invincibleFrames = 0;
        EXPECT_EQ(CheckAreaContact(Heroine.hitX, Heroine.hitY, 10, 10, 50), 0);
        ClearHeadlessLog();
        FairyFrame();
        ++calls;
    }
    EXPECT_EQ(calls, 903);
    EXPECT_EQ(drawn, 902);
    EXPECT_EQ(Count(DrawAt(kPictureD, Heroine.hitX - 34, Heroine.hitY - 34)), 0);   // the end frame
    EXPECT_EQ(NoHits, 0);
    EXPECT_FALSE(LarimaeProtectionRuns());
}

// After 851 calls the protection has 52 left. A hikari bomb started then sets NoHits itself, and
// the protection's end must not clear it while the bomb still runs.
TEST_F(SupportSkills, AProtectionEndingMidBombLeavesHikariUntouchableUntilTheBombEnds) {
    Select(FairyLarimae, 4, HeroineHikari);
    Call();
    ASSERT_EQ(NoHits, 1);
    for (int i = 0; i < 850; ++i) Call();
    Heroine.stats.bombActive = 1;
    BombPhase = 0;
    int frames = 0;
    while (Heroine.stats.bombActive && frames < 3000) {
        UpdateBomb();
        if (SkillActive) Call();
        ++frames;
        if (!SkillActive && Heroine.stats.bombActive) {
            EXPECT_EQ(NoHits, 1) << "frame " << frames;
        }
    }
    // A bomb running past 60 frames outlasts those 52 remaining calls, so the protection ended
    // first and the checks inside the loop ran.
    ASSERT_GT(frames, 60);   // the protection ended first
    EXPECT_EQ(SkillActive, 0);
    EXPECT_EQ(NoHits, 0);
    EXPECT_EQ(Heroine.stats.moveLocked + Heroine.stats.shotLocked, 0);
}

// With the countdown at 0 the first call fires, and then every 9 calls: 1, 10, 19, 28.
TEST_F(SupportSkills, AfterimagesTrailHerAndFireEveryNineFramesWhileSheFires) {
    Select(FairyPeridot, 4);
    Heroine.x = 100;
    Heroine.y = 200;
    ShotFiring = 1;
    AfterimageFireCountdown = 0;
    std::vector<int> fireCalls;
    const int calls = CallToEnd([&](int call) {
        if (call == 1) {
            EXPECT_EQ(SpGauge, SpGaugeMax - 108);
            // The first volley comes from where she stood at the start.
            int at = 0;
            for (const Shell& shot : ShotPool) {
                if (!shot.active) continue;
                EXPECT_EQ(shot.x, 150);
                EXPECT_EQ(shot.y, 219);
                ++at;
            }
            EXPECT_EQ(at, 3);
        }
        if (ShotPool[0].active) fireCalls.push_back(call);
        // Every shot is cleared after each call, so ShotPool[0].active marks a volley fired in
        // that very call.
        for (Shell& shot : ShotPool) shot.active = 0;
        EXPECT_EQ(AuraDraws(), SkillActive ? 3 : 0) << "call " << call;
        // The three afterimages 22, 14 and 6 frames behind her, translucent.
        const int lag[3] = {22, 14, 6};
        std::vector<std::string> drawn;
        // Each afterimage is a sprite line wrapped between "blend 1 140" and "blend 0 255".
        for (size_t i = 0; i + 2 < HeadlessLog().size(); ++i)
            if (HeadlessLog()[i] == "blend 1 140" && HeadlessLog()[i + 2] == "blend 0 255")
                drawn.push_back(HeadlessLog()[i + 1]);
        ASSERT_EQ(drawn.size(), 3u) << "call " << call;
        for (int k = 0; k < 3; ++k) {
            // Before enough history exists, an image stays at the first call's spot. x is 100 + n
            // - 1 at call n, so at call 30 the lag of 22 gives call 8 and x 107.
            const int then = std::max(1, call - lag[k]);
            EXPECT_EQ(drawn[k], DrawAt(Heroine.spriteFrames[0], 100 + then - 1, 200)) << "call " << call;
        }
        Heroine.x += 1;   // she moves right a pixel a frame
    });
    EXPECT_EQ(calls, 903);
    ASSERT_GE(fireCalls.size(), 4u);
    EXPECT_EQ(std::vector<int>(fireCalls.begin(), fireCalls.begin() + 4), (std::vector<int>{1, 10, 19, 28}));
}

// With her fire held the countdown stays frozen at 5 and no shot goes out, but the three
// afterimages are still drawn in the last call.
TEST_F(SupportSkills, AfterimagesOfAHeroineHoldingHerFireFireNothingAndKeepTheCountdown) {
    Select(FairyPeridot, 4);
    ShotFiring = 0;
    AfterimageFireCountdown = 5;
    for (int i = 0; i < 30; ++i) Call();
    EXPECT_EQ(AfterimageFireCountdown, 5);
    for (const Shell& shot : ShotPool) EXPECT_EQ(shot.active, 0);
    EXPECT_EQ(Count("blend 1 140"), 3);
}

// Each support skill cast from a fresh state through the press, the wait and
// the flash: its price, start frame, length and first effect.
struct CastCase {
    const char* name;
    int fairy, skill;
    int heroine;
    int pixels;
    int framesAfterStart;   // until idle, the end frame included
    bool auraAtStart;
    std::function<void()> firstEffect;   // checked in the start frame
};

TEST_F(SupportSkills, EachSupportSkillCastsThroughTheRealPath) {
    const HeroineStats& s = Heroine.stats;
    const CastCase cases[] = {
        {"citrine speed", FairyCitrine, 0, HeroineTukino, 36, 902, true,
         [&] { EXPECT_EQ(s.speed, s.baseSpeed + 2); }},
        {"citrine defence", FairyCitrine, 1, HeroineTukino, 36, 902, true,
         [&] { EXPECT_EQ(s.defence, s.baseDefence + 5); }},
        {"citrine attack", FairyCitrine, 2, HeroineTukino, 36, 902, true,
         [&] { EXPECT_EQ(s.attack, s.baseAttack + 5); }},
        {"citrine heal", FairyCitrine, 3, HeroineMikoto, 54, 123, false,
         [&] { EXPECT_EQ(s.hitPoints, s.maxHitPoints - 5); }},
        {"citrine rapid fire", FairyCitrine, 4, HeroineTukino, 108, 1002, true,
         [&] { EXPECT_EQ(Heroine.ShotInterval, 4); }},
        {"ruby attack", FairyRuby, 1, HeroineSayo, 36, 902, true, [&] { EXPECT_EQ(s.attack, s.baseAttack + 5); }},
        {"peridot speed", FairyPeridot, 0, HeroineHikari, 18, 902, true,
         [&] { EXPECT_EQ(s.speed, s.baseSpeed + 2); }},
        {"peridot afterimages", FairyPeridot, 4, HeroineTukino, 108, 902, true,
         [&] { EXPECT_EQ(Count("blend 1 140"), 3); }},
        {"larimae defence", FairyLarimae, 1, HeroineTukino, 36, 902, true,
         [&] { EXPECT_EQ(s.defence, s.baseDefence + 5); }},
        {"larimae heal", FairyLarimae, 2, HeroineTukino, 72, 123, false,
         [&] { EXPECT_EQ(s.hitPoints, s.maxHitPoints - 5); }},
        {"larimae barrier", FairyLarimae, 3, HeroineTukino, 72, 902, false,
         [&] { EXPECT_EQ(Count(DrawAt(kPicturesC0, Heroine.hitX + 10, Heroine.hitY - 25)), 1); }},
        {"larimae protection", FairyLarimae, 4, HeroineTukino, 108, 902, false,
         [&] { EXPECT_EQ(NoHits, 1); }},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFairyToStart();
        SetUpFairy(c.fairy, {c.skill, 0, 0}, c.heroine);
        // 50 below max, so a heal's 45 shows as max - 5.
        Heroine.stats.hitPoints = Heroine.stats.maxHitPoints - 50;
        // The price in pixels is the cost in units times SpUnitPixels.
        const int cost = FairySkillTable[c.fairy - FairyCitrine].costs[c.skill];
        ASSERT_EQ(cost * SpUnitPixels, c.pixels);
        PressSkill();
        // The wait grows by 12 frames per cost unit and stops one frame short of the start; the
        // next FairyFrame starts the skill.
        FairyFrames(30 + 12 * cost - 2);
        ASSERT_EQ(SkillActive, 0);
        ClearHeadlessLog();
        FairyFrame();
        ASSERT_EQ(SkillActive, 1);
        EXPECT_EQ(SpGauge, SpGaugeMax - c.pixels);
        EXPECT_EQ(AuraDraws() > 0, c.auraAtStart);
        c.firstEffect();
        // Adding the start frame gives the call counts above: 902 + 1 = 903 for buffs, 123 + 1 =
        // 124 for heals, 1002 + 1 = 1003 for rapid fire.
        EXPECT_EQ(FramesUntilIdle(), c.framesAfterStart);
        EXPECT_EQ(Heroine.casting + SelectedSkillSlot + SkillPhase, 0);
        // Checked for every case: the protection's end has cleared NoHits again by the time it
        // goes idle.
        EXPECT_EQ(NoHits, 0);
    }
}

}  // namespace
