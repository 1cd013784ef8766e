#include "pilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/shots.h"
#include "frame/scene.h"
#include "menus/select.h"
#include "platform/kit.h"

namespace {

constexpr int kLookAhead = 12;          // passes the pilot foresees
constexpr double kHitCost = 1000.0;     // a foreseen touch, weighed by how soon
constexpr double kHomeX = 110;          // where she likes to fly: left, with room to dodge
constexpr int kCastCooldown = 150;      // passes between two casts, so a watcher sees each
constexpr int kScreenRight = 580, kScreenBottom = 420;

double Gap(double a, double halfA, double b, double halfB) {
    return std::max(0.0, std::fabs(a - b) - halfA - halfB);
}

// How bad it is to be at (x, y) k passes from now near `box`.
double Danger(double x, double y, double halfW, double halfH, const auto& box, int k, double weight) {
    const double bx = box.cx + box.vx * k;
    const double by = box.cy + box.vy * k;
    const double gx = Gap(x, halfW, bx, box.halfW);
    const double gy = Gap(y, halfH, by, box.halfH);
    if (gx == 0 && gy == 0) return weight * kHitCost / k;
    const double d = std::hypot(gx, gy);
    return d < 60 ? weight * 40.0 / ((d + 4) * k) : 0.0;
}

}  // namespace

void Pilot::Fill(HeadlessInput& input) {
    const HeroineRecord& h = Heroine;
    const bool inPlay = TopScene == SceneBattle && BattleState == BattlePlay && !h.stats.dead;

    std::vector<Box> bullets, enemies;
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        const Shell& b = EnemyBulletPool[i];
        Seen& seen = lastBullets_[i];
        if (b.active) {
            const double vx = seen.active ? b.x - seen.x : 0;
            const double vy = seen.active ? b.y - seen.y : 0;
            bullets.push_back({b.x + b.width / 2.0, b.y + b.height / 2.0, b.width / 2.0, b.height / 2.0, vx, vy});
        }
        seen = {b.active != 0, b.x, b.y};
    }
    const Box* target = nullptr;
    for (int i = 0; i < EnemyPoolSize; ++i) {
        const Enemy& e = EnemyPool[i];
        Seen& seen = lastEnemies_[i];
        if (e.active && !e.dying) {
            const double vx = seen.active ? e.hitX - seen.x : 0;
            const double vy = seen.active ? e.hitY - seen.y : 0;
            enemies.push_back({e.hitX + e.hitWidth / 2.0, e.hitY + e.hitHeight / 2.0, e.hitWidth / 2.0,
                               e.hitHeight / 2.0, vx, vy});
        }
        seen = {e.active != 0 && !e.dying, e.hitX, e.hitY};
    }
    if (!inPlay) {
        castPressesLeft_ = 0;
        skillHeld_ = bombHeld_ = false;
        return;
    }
    // The enemy to line up with: the nearest one on screen ahead of her.
    double bestAhead = 1e9;
    for (const Box& e : enemies) {
        if (e.cx < h.x || e.cx > 640 || e.cy < 0 || e.cy > 480) continue;
        if (e.cx - h.x < bestAhead) {
            bestAhead = e.cx - h.x;
            target = &e;
        }
    }

    const double halfW = h.hitWidth / 2.0, halfH = h.hitHeight / 2.0;
    const double offX = h.hitOffsetX + halfW, offY = h.hitOffsetY + halfH;
    const int speed = std::max(1, h.stats.speed);
    int bestDx = 0, bestDy = 0;
    double bestCost = 1e18, bestSoonHit = 0;
    // Stay first, so a tie keeps her still; the order is fixed, so is the choice.
    static constexpr int kMoves[9][2] = {{0, 0},  {0, -1}, {0, 1},  {-1, 0}, {1, 0},
                                         {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& m : kMoves) {
        double cost = 0, soonHit = 0;
        for (int k = 1; k <= kLookAhead; ++k) {
            const int x = std::clamp(h.x + m[0] * speed * k, 0, kScreenRight);
            const int y = std::clamp(h.y + m[1] * speed * k, 0, kScreenBottom);
            const double cx = x + offX, cy = y + offY;
            for (const Box& b : bullets) {
                const double d = Danger(cx, cy, halfW, halfH, b, k, 1.0);
                cost += d;
                if (k <= 3 && d >= kHitCost / 3) soonHit += d;
            }
            for (const Box& e : enemies) cost += Danger(cx, cy, halfW, halfH, e, k, 1.5);
        }
        const int x = std::clamp(h.x + m[0] * speed, 0, kScreenRight);
        const int y = std::clamp(h.y + m[1] * speed, 0, kScreenBottom);
        cost += std::fabs(x - kHomeX) * 0.02;
        if (target) cost += std::fabs(y + offY - target->cy) * 0.05;
        else cost += std::fabs(y - 200) * 0.01;
        if (y < 20 || y > kScreenBottom - 20) cost += 2;   // the edges leave nowhere to go
        if (cost < bestCost) {
            bestCost = cost;
            bestDx = m[0];
            bestDy = m[1];
            bestSoonHit = soonHit;
        }
    }
    if (bestDx < 0) input.keys[KIT_KEY_LEFT] = true;
    if (bestDx > 0) input.keys[KIT_KEY_RIGHT] = true;
    if (bestDy < 0) input.keys[KIT_KEY_UP] = true;
    if (bestDy > 0) input.keys[KIT_KEY_DOWN] = true;
    input.keys[KIT_KEY_Z] = target != nullptr;

    // Cornered: every way out is hit within three passes.
    if (bombHeld_) {
        bombHeld_ = false;
    } else if (bestSoonHit > 0 && h.stats.bombs > 0 && !h.stats.bombActive) {
        input.keys[KIT_KEY_A] = true;
        bombHeld_ = true;
    }

    // Casting: slot k takes k presses, each released before the next.
    if (castCooldown_ > 0) --castCooldown_;
    if (castPressesLeft_ == 0 && castCooldown_ == 0 && !h.casting && !SkillActive && FairyId >= FairyCitrine &&
        FairyId <= FairyLarimae) {
        for (int slot = 3; slot >= 1; --slot) {
            const int cost = SkillCostLookupTable[FairyId - FairyCitrine](slot - 1);
            if (cost > 0 && SpUnits >= cost) {
                castPressesLeft_ = slot;
                castCooldown_ = kCastCooldown;
                break;
            }
        }
    }
    if (skillHeld_) {
        skillHeld_ = false;
    } else if (castPressesLeft_ > 0) {
        input.keys[KIT_KEY_X] = true;
        skillHeld_ = true;
        --castPressesLeft_;
    }
}
