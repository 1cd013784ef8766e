// What a player sees of the bosses' own attacks (orbs, minions, beams and
// seekers): each is listed where its own contact test looks, only while it can
// hurt her, and reading them changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "battle/enemies/bosses.h"
#include "battle/fairies/fairy.h"
#include "enemy_kit.h"
#include "menus/select.h"

namespace {

// Fixture that starts each test from cleared boss-attack records and a heroine with full health,
// layered over the enemy kit's emptied pools.
class BossAttacks : public EnemyKit {
protected:
    BossAttacks() { Reset(); }

    // Between a table's cases too.
    static void Reset() {
        // Every record that listing or an attack's update reads is value-initialised, so a case
        // never sees an orb, minion or summon left by the case before it.
        Boss1State = Boss1StateRecord{};
        HomingOrb = HomingOrbRecord{};
        Boss3State = Boss3StateRecord{};
        for (Minion& m : MinionPool) m = Minion{};
        for (Boss4Summon& s : Boss4SummonPool) s = Boss4Summon{};
        Boss4State = Boss4StateRecord{};
        // SkillActive 0 means no fairy skill runs; the protection case below turns on Larimae and
        // her skill itself.
        FairyId = FairyCitrine;
        SkillActive = 0;
        // With no invincibility and exactly 100 hit points, a case's hurt check can be simply
        // hitPoints < 100; parking at (-500, -500) keeps her away from every attack placed here.
        Heroine.stats.invincibleFrames = 0;
        Heroine.stats.hitPoints = 100;
        ParkHeroine(-500, -500);
    }

    // A live boss of `type`, wounded deep enough for every attack it has.
    static Enemy WoundedBoss(int type) {
        Enemy boss{};
        boss.active = 1;
        boss.type = type;
        // Phase 1 is listed; the dying-boss case below shows that phase 2 hides the orb.
        boss.phase = 1;
        boss.maxHitPoints = 4000;
        // 100 of 4000 sits well under the 2000 and 2700 that the not-listed cases use to keep the
        // orb and the minion out of the list.
        boss.hitPoints = 100;
        return boss;
    }

    // The orb counts as live only with both flags set; the brace list fills HomingOrbRecord in
    // member order, so reordering its fields changes what these numbers set.
    static void LiveOrb(int x, int y) {
        Boss1State.orbActive = 1;
        HomingOrb = {1, x, y, 600, 0.0};
    }
    // Overwrites pool slot i by aggregate, repeating (x, y) for the second coordinate pair, and
    // returns the pool element so a case can change it in place.
    static Minion& LiveMinion(int i, int x, int y) {
        MinionPool[i] = {1, x, y, x, y, 900, 120, 0.0};
        return MinionPool[i];
    }
    // Starts from a zeroed summon so fields from an earlier kind cannot leak in, then sets the
    // target equal to the position.
    static Boss4Summon& LiveSeeker(int i, int x, int y) {
        Boss4Summon& s = Boss4SummonPool[i];
        s = Boss4Summon{};
        s.active = 1;
        s.kind = Boss4SummonSeeker;
        s.x = s.targetX = x;
        s.y = s.targetY = y;
        s.life = 1200;
        s.retargetTimer = 120;
        return s;
    }
    // Built through the game's own SpawnBeam; age 60 is listed as striking now (firstStrike 1),
    // while age 0 is listed 45 updates from its first strike.
    static Boss4Summon& Beam(int i, int x, int y, int age) {
        Boss4Summon& s = Boss4SummonPool[i];
        SpawnBeam(s, x, y, Boss4SummonBeam);
        s.age = age;
        return s;
    }

    // Sized to the full list so any capacity up to BossAttackListSize fits, then trimmed to the
    // count ListBossAttacks returns.
    static std::vector<BossAttack> List(const Enemy& boss, int capacity = BossAttackListSize) {
        std::vector<BossAttack> out(BossAttackListSize);
        out.resize(ListBossAttacks(boss, out.data(), capacity));
        return out;
    }

    // Her 34 x 34 hit box centred on the listed box.
    static void CentreHeroineOn(const BossAttack& a) {
        // Example: a 50 x 50 box at (300, 200) puts her hit box at (308, 208), so both centres
        // fall on (325, 225).
        ParkHeroine(a.x + a.width / 2 - 17, a.y + a.height / 2 - 17);
    }
};

// Each case builds one live attack, checks it is the only entry, with the expected name and size,
// then runs that attack's own update twice: once with her centred on the box and once beside it.
// Damage must happen only in the first run.
TEST_F(BossAttacks, EachLiveAttackIsListedWhereItsOwnContactTestStrikes) {
    struct Case {
        const char* name;
        int bossType;
        std::function<void()> make;
        std::function<void()> step;   // the attack's own update
        const char* what;
        int width, height;
    };
    const Case cases[] = {
        {"orb", 10, [] { LiveOrb(300, 200); }, [] { UpdateHomingOrb(0, 0); }, "orb", 50, 50},
        {"minion", 12, [] { LiveMinion(2, 300, 200); }, [] { UpdateMinion(MinionPool[2]); }, "minion", 50,
         50},
        {"seeker", 13, [] { LiveSeeker(5, 300, 200); }, [] { UpdateSeeker(Boss4SummonPool[5]); }, "seeker",
         44, 44},
        {"striking beam", 13, [] { Beam(3, 100, 200, 60); }, [] { UpdateBeam(Boss4SummonPool[3]); }, "beam",
         270, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool inside : {true, false}) {
            Reset();
            c.make();
            const std::vector<BossAttack> seen = List(WoundedBoss(c.bossType));
            ASSERT_EQ(seen.size(), 1u);
            const BossAttack& a = seen[0];
            EXPECT_STREQ(a.what, c.what);
            EXPECT_EQ(a.width, c.width);
            EXPECT_EQ(a.height, c.height);
            // 1 means the attack can hit in the very next update.
            EXPECT_EQ(a.firstStrike, 1);
            CentreHeroineOn(a);
            // Beside it, past what one step can carry it.
            if (!inside) ParkHeroine(a.x + a.width + 8, a.y);
            // The attack's own contact test, not the listing, decides the damage, so this ties the
            // listed box to where the attack really hits.
            c.step();
            EXPECT_EQ(Heroine.stats.hitPoints < 100, inside);
        }
    }
}

// A fresh beam reports 45, and after 40 updates it reports 5, one less per update. She must then
// stay unhurt through four more updates and be hit on the fifth.
TEST_F(BossAttacks, AChargingBeamIsListedWithTheUpdateItFirstStrikesIn) {
    Beam(0, 100, 200, 0);
    const Enemy boss = WoundedBoss(13);
    std::vector<BossAttack> seen = List(boss);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].firstStrike, 45);
    CentreHeroineOn(seen[0]);
    for (int update = 1; update <= 40; ++update) UpdateBeam(Boss4SummonPool[0]);
    seen = List(boss);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].firstStrike, 5);
    for (int update = 1; update <= 4; ++update) UpdateBeam(Boss4SummonPool[0]);
    EXPECT_EQ(Heroine.stats.hitPoints, 100) << "struck before it was listed to";
    UpdateBeam(Boss4SummonPool[0]);
    EXPECT_LT(Heroine.stats.hitPoints, 100);
}

// Each case has something live that still must not be listed: a boss too healthy or dying, her
// fairy's shield, a launcher whose shot travels as a pool bullet, another boss's minions, or an
// enemy that is not a boss.
TEST_F(BossAttacks, AttacksThatCannotHurtHerAreNotListed) {
    struct Case {
        const char* name;
        std::function<Enemy()> make;
    };
    const Case cases[] = {
        {"orb of a boss above half its hit points",
         [] {
             LiveOrb(300, 200);
             Enemy boss = WoundedBoss(10);
             boss.hitPoints = 2000;
             return boss;
         }},
        {"orb of a dying boss",
         [] {
             LiveOrb(300, 200);
             Enemy boss = WoundedBoss(10);
             boss.phase = 2;
             return boss;
         }},
        {"minion of a boss that has not lost a third",
         [] {
             LiveMinion(0, 300, 200);
             Enemy boss = WoundedBoss(12);
             boss.hitPoints = 2700;
             return boss;
         }},
        {"orb under Larimae's protection",
         [] {
             LiveOrb(300, 200);
             FairyId = FairyLarimae;
             SkillSlots[0] = 4;
             SelectedSkillSlot = 1;
             // Together with the fairy choice, these skill settings put Larimae's protection up,
             // and that must keep the orb out of the list.
             SkillActive = 1;
             return WoundedBoss(10);
         }},
        {"launcher (its shot is a bullet of the pool)",
         [] {
             SpawnBeam(Boss4SummonPool[0], 100, 200, Boss4SummonLauncher);
             return WoundedBoss(13);
         }},
        {"minions seen by boss 4", [] {
             LiveMinion(0, 300, 200);
             return WoundedBoss(13);
         }},
        {"summons seen by a small enemy", [] {
             LiveSeeker(0, 300, 200);
             Enemy e = WoundedBoss(13);
             // Type 0 is a small enemy, so even a live seeker is not listed for it.
             e.type = 0;
             return e;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        EXPECT_TRUE(List(c.make()).empty());
    }
}

// With every minion live, the list holds MinionPoolSize entries. With capacity 3 it writes exactly
// three and leaves the fourth element as it was.
TEST_F(BossAttacks, AFullListStopsAtItsCapacity) {
    for (int i = 0; i < MinionPoolSize; ++i) LiveMinion(i, 50 * i, 100);
    EXPECT_EQ(List(WoundedBoss(12)).size(), static_cast<size_t>(MinionPoolSize));
    BossAttack out[4] = {};
    out[3].what = "untouched";
    ASSERT_EQ(ListBossAttacks(WoundedBoss(12), out, 3), 3);
    // Minion 2 was placed at x 100, so the third entry here matches pool order from slot 0.
    EXPECT_EQ(out[2].x, 100);
    EXPECT_STREQ(out[3].what, "untouched");
}

// Every kind of attack is live and each boss type from 10 to 14 lists them. Afterwards the records
// must match byte for byte, no random number may have been drawn and nothing may have been logged.
TEST_F(BossAttacks, ReadingDrawsNothingDrawsNoNumberAndChangesNothing) {
    LiveOrb(300, 200);
    for (int i = 0; i < 3; ++i) LiveMinion(i, 100 + 60 * i, 100);
    LiveSeeker(0, 200, 300);
    Beam(1, 100, 200, 20);
    const HomingOrbRecord orb = HomingOrb;
    Minion minions[MinionPoolSize];
    std::memcpy(minions, MinionPool, sizeof minions);
    Boss4Summon summons[Boss4SummonPoolSize];
    std::memcpy(summons, Boss4SummonPool, sizeof summons);
    // RandomWordsUsed counts generator output, while TracedBounds records each draw's bound
    // through the kit's trace hook; both stay unchanged only if listing draws nothing.
    const uint64_t words = RandomWordsUsed();
    ClearHeadlessLog();
    TracedBounds.clear();

    for (int type = 10; type <= 14; ++type) List(WoundedBoss(type));

    EXPECT_EQ(std::memcmp(&orb, &HomingOrb, sizeof orb), 0);
    EXPECT_EQ(std::memcmp(minions, MinionPool, sizeof minions), 0);
    EXPECT_EQ(std::memcmp(summons, Boss4SummonPool, sizeof summons), 0);
    EXPECT_EQ(RandomWordsUsed(), words);
    EXPECT_TRUE(TracedBounds.empty());
    EXPECT_TRUE(HeadlessLog().empty());
}

}  // namespace
