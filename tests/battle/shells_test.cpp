#include "battle/shells.h"

#include <gtest/gtest.h>

#include "battle/animation.h"
#include "battle/battle_kit.h"
#include "battle/enemies/bosses.h"
#include "support/program_start.h"

namespace {

class Shells : public BattleKit {
protected:
    Shells() { ResetGameToProgramStart(); }

    // Every record active but `freeIndex`, each left with leftovers a new
    // owner must not rely on being cleared.
    static void FillAllBut(Shell* pool, int size, int freeIndex) {
        for (int i = 0; i < size; ++i) {
            pool[i] = Shell{};
            pool[i].active = i == freeIndex ? 0 : 1;
            pool[i].timer = 77;
            pool[i].cancellable = 1;
            pool[i].damageBonus = 9;
            pool[i].heading = 1.5;
            pool[i].dx = 4;
        }
    }
};

// Each way of taking a record writes its own fields and leaves the rest as the
// record last held them; the enemy's also clears its timer and cancel flag.
TEST_F(Shells, EachTakerFillsTheFirstFreeRecordAndKeepsTheRest) {
    const struct {
        const char* name;
        Shell* pool;
        int size;
        int* cursor;          // the global scan cursor the taker leaves on the record
        Shell* (*take)();
        int kind, subShot, skillMade, param, x, y;
        int timer, cancellable, damageBonus;
    } cases[] = {
        {"heroine shot", ShotPool, ShotPoolSize, &ShotCursor,
         [] { return TakeHeroineShot(1, 0, 3, 40, 50); }, ShellKindHeroine, 1, 0, 3, 40, 50, 77, 1, 9},
        {"skill shot", ShotPool, ShotPoolSize, &ShotCursor,
         [] { return TakeHeroineShot(0, 1, 0, 41, 51); }, ShellKindHeroine, 0, 1, 0, 41, 51, 77, 1, 9},
        {"enemy bullet", EnemyBulletPool, EnemyBulletPoolSize, &EnemyBulletCursor,
         [] { return TakeEnemyBullet(EnemyBulletCursor, 2, 42, 52, 5); }, ShellKindEnemy, 0, 0, 2, 42, 52, 0, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FillAllBut(c.pool, c.size, 17);
        const int slot = ShellSlotCounter;
        Shell* taken = c.take();
        ASSERT_EQ(taken, &c.pool[17]);
        EXPECT_EQ(*c.cursor, 17);
        EXPECT_EQ(taken->active, 1);
        EXPECT_NE(ShellSlotCounter, slot);   // a fresh slot, which the record holds
        EXPECT_EQ(taken->animSlot, ShellSlotCounter);
        EXPECT_EQ(taken->kind, c.kind);
        EXPECT_EQ(taken->subShot, c.subShot);
        EXPECT_EQ(taken->skillMade, c.skillMade);
        EXPECT_EQ(taken->param, c.param);
        EXPECT_EQ(taken->x, c.x);
        EXPECT_EQ(taken->y, c.y);
        EXPECT_EQ(taken->timer, c.timer);
        EXPECT_EQ(taken->cancellable, c.cancellable);
        EXPECT_EQ(taken->damageBonus, c.damageBonus);
        EXPECT_EQ(taken->heading, 1.5);
        EXPECT_EQ(taken->dx, 4);

        // Full: nothing taken, no slot used, the cursor past the end.
        const int slotWhenFull = ShellSlotCounter;
        EXPECT_EQ(c.take(), nullptr);
        EXPECT_EQ(*c.cursor, c.size);
        EXPECT_EQ(ShellSlotCounter, slotWhenFull);
    }
}

// A boss fires from inside loops that walk the bullet pool with its cursor.
TEST_F(Shells, ABossBulletLeavesThePoolCursorAlone) {
    FillAllBut(EnemyBulletPool, EnemyBulletPoolSize, 30);
    EnemyBulletCursor = 5;
    Shell* taken = TakeBossBullet(100, 120, 0, 3);
    ASSERT_EQ(taken, &EnemyBulletPool[30]);
    EXPECT_EQ(EnemyBulletCursor, 5);
    EXPECT_EQ(taken->x, 100);
    EXPECT_EQ(taken->damageBonus, 3);
    EXPECT_EQ(taken->timer, 0);

    EXPECT_EQ(TakeBossBullet(100, 120, 0, 3), nullptr);
    EXPECT_EQ(EnemyBulletCursor, 5);
}

}  // namespace
