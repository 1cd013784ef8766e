// The battle kit with an empty enemy side: pools cleared, the stage timeline
// kept quiet and the heroine parked far from every enemy, so a test places
// the enemies and bullets it needs and steps the enemy phase itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/animation.h"
#include "battle/battle_kit.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/shots.h"
#include "battle/shells.h"
#include "frame/demo.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"

// Bounds of the draws made while a kit lives, in order.
inline std::vector<int> TracedBounds;
inline void TraceBound(int max) { TracedBounds.push_back(max); }

class EnemyKit : public BattleKit {
protected:
    ~EnemyKit() override { RandomNumberTrace = nullptr; }
    EnemyKit() {
        TracedBounds.clear();
        RandomNumberTrace = TraceBound;
        for (Enemy& e : EnemyPool) e = Enemy{};
        for (Shell& s : EnemyBulletPool) s = Shell{};
        for (Shell& s : ShotPool) s = Shell{};
        EnemySlotCounter = 350;
        TutorialPending = 1;   // no stage script runs
        DemoActive = 0;
        Paused = 0;
        Difficulty = 1;
        ParkHeroine(-500, -500);
        Heroine.stats.hitPoints = 100;
        Heroine.stats.defence = 0;
        Heroine.hitWidth = Heroine.hitHeight = 34;
    }

    static void ParkHeroine(int hitX, int hitY) {
        Heroine.hitX = hitX;
        Heroine.hitY = hitY;
        Heroine.x = hitX - 13;
        Heroine.y = hitY - 13;
    }

    // The values the generator gives for `bounds` in turn from `seed`; the
    // generator is then seeded again, so the code under test draws the same
    // words. Matching values show the code drew these bounds in this order.
    static std::vector<int> DrawsFrom(uint32_t seed, const std::vector<int>& bounds) {
        SeedRandomNumbers(seed);
        std::vector<int> out;
        for (int bound : bounds) out.push_back(PickRandomNumber(bound));
        SeedRandomNumbers(seed);
        return out;
    }

    // Active enemy bullets.
    static int LiveBullets() {
        int n = 0;
        for (const Shell& s : EnemyBulletPool) n += s.active ? 1 : 0;
        return n;
    }

    static std::string DrawAt(int picture, int x, int y) {
        return "draw " + std::to_string(picture) + " at " + std::to_string(x) + "," + std::to_string(y);
    }
    static std::string StretchOf(int picture, int x1, int y1, int x2, int y2) {
        return "stretch " + std::to_string(picture) + " " + std::to_string(x1) + "," + std::to_string(y1) + "-" +
               std::to_string(x2) + "," + std::to_string(y2);
    }

    // Log lines of one enemy phase.
    static std::vector<std::string> Phase() {
        ClearHeadlessLog();
        UpdateEnemies();
        return HeadlessLog();
    }

    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
};
