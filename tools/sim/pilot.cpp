#include "pilot.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemy_bullets.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/pickups.h"
#include "battle/shells.h"
#include "flow/battle_flow.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/select.h"
#include "menus/title.h"
#include "platform/kit.h"

// Between them every fairy comes, and every skill once her level offers it.
const PilotLoadout PilotLoadouts[PilotLoadoutCount] = {
    {0, {4, 3, 2}}, {1, {4, 3, 2}}, {2, {4, 3, 2}}, {3, {1, 0, 4}},
    {4, {2, 4, 3}}, {0, {1, 0, 3}}, {1, {2, 1, 0}}, {2, {0, 1, 3}},
};

namespace {

constexpr int kLookAhead = 20;          // passes the pilot foresees
constexpr double kHitCost = 1000.0;     // a foreseen touch, weighed by how soon
constexpr double kHomeX = 110;          // where she likes to fly: left, with room to dodge
constexpr int kCastCooldown = 150;      // passes between two casts, so a watcher sees each
constexpr double kEnemyWeight = 1.5;    // enemies turn and swerve: kept further from than bullets
constexpr double kNearRadius = 60;      // closer than this, a miss still costs
constexpr int kScreenRight = 580, kScreenBottom = 420;

double Gap(double a, double halfA, double b, double halfB) {
    return std::max(0.0, std::fabs(a - b) - halfA - halfB);
}

// How bad it is to be at (x, y) k passes from now near `box`.
double Danger(double x, double y, double halfW, double halfH, const auto& box, int k, double weight) {
    double bx = box.cx + box.vx * k;
    double by = box.cy + box.vy * k;
    if (box.homing > 0) {
        // Straight at where she will be, as far as it can come by then.
        const double far = std::hypot(x - box.cx, y - box.cy);
        const double step = std::min(far, box.homing * k);
        bx = far > 0 ? box.cx + (x - box.cx) * step / far : box.cx;
        by = far > 0 ? box.cy + (y - box.cy) * step / far : box.cy;
    }
    const double gx = Gap(x, halfW, bx, box.halfW);
    const double gy = Gap(y, halfH, by, box.halfH);
    if (gx == 0 && gy == 0) return weight * kHitCost / k;
    const double d = std::hypot(gx, gy);
    return d < kNearRadius ? weight * 40.0 / ((d + 4) * k) : 0.0;
}

// The kind (or boss type) of the enemy nearest (x, y), -1 when none is near:
// a bullet appears where its firer is.
int NearestFirer(double x, double y) {
    constexpr double kFirerReach = 100;
    int firer = -1;
    double best = kFirerReach;
    for (const Enemy& e : EnemyPool) {
        if (!e.active) continue;
        const double d = std::hypot(Gap(x, 0, e.hitX + e.hitWidth / 2.0, e.hitWidth / 2.0),
                                    Gap(y, 0, e.hitY + e.hitHeight / 2.0, e.hitHeight / 2.0));
        if (d < best) {
            best = d;
            firer = e.type >= 10 ? e.type : e.kindId;
        }
    }
    return firer;
}

// "the stage 2 boss", "a saucer", "an eye": who `kind` is, for the story log.
std::string Who(int kind) {
    if (kind >= 10 && kind <= 14) return "the stage " + std::to_string(kind - 9) + " boss";
    const char* name = EnemyKindName(kind);
    if (name == nullptr) return "an enemy of kind " + std::to_string(kind);
    return std::string(std::string("aeiou").find(name[0]) != std::string::npos ? "an " : "a ") + name;
}

// The passes within which the box could come near her at all: further off, it
// adds nothing to any plan.
bool WithinReach(const auto& box, double x, double y, double halfW, double halfH, double speed, int horizon) {
    const double reach = (speed + std::fabs(box.vx) + std::fabs(box.vy)) * horizon + kNearRadius;
    return Gap(x, halfW, box.cx, box.halfW) < reach && Gap(y, halfH, box.cy, box.halfH) < reach;
}

}  // namespace

void Pilot::See() {
    lastBoxes_.clear();
    lastBoxes_.insert(lastBoxes_.end(), bullets_.begin(), bullets_.end());
    lastBoxes_.insert(lastBoxes_.end(), enemies_.begin(), enemies_.end());
    bullets_.clear();
    enemies_.clear();
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        const Shell& b = EnemyBulletPool[i];
        Seen& seen = lastBullets_[i];
        if (b.active) {
            if (!seen.active) seen.firer = NearestFirer(b.x + b.width / 2.0, b.y + b.height / 2.0);
            const double vx = seen.active ? b.x - seen.x : 0;
            const double vy = seen.active ? b.y - seen.y : 0;
            bullets_.push_back({b.x + b.width / 2.0, b.y + b.height / 2.0, b.width / 2.0, b.height / 2.0, vx, vy, 0,
                                1, seen.firer, "bullet"});
        }
        seen = {b.active != 0, b.x, b.y, seen.firer};
    }
    for (int i = 0; i < EnemyPoolSize; ++i) {
        const Enemy& e = EnemyPool[i];
        Seen& seen = lastEnemies_[i];
        if (e.active && !e.dying) {
            const double vx = seen.active ? e.hitX - seen.x : 0;
            const double vy = seen.active ? e.hitY - seen.y : 0;
            enemies_.push_back({e.hitX + e.hitWidth / 2.0, e.hitY + e.hitHeight / 2.0, e.hitWidth / 2.0,
                                e.hitHeight / 2.0, vx, vy, 0, 1, e.type >= 10 ? e.type : e.kindId, nullptr});
        }
        seen = {e.active != 0 && !e.dying, e.hitX, e.hitY, -1};
        BossAttack attacks[BossAttackListSize];
        const int n = ListBossAttacks(e, attacks, BossAttackListSize);
        for (int k = 0; k < n; ++k) {
            const BossAttack& a = attacks[k];
            bullets_.push_back({a.x + a.width / 2.0, a.y + a.height / 2.0, a.width / 2.0, a.height / 2.0, a.dx, a.dy,
                                a.homingSpeed, a.firstStrike, e.type, a.what});
        }
    }
}

// Her hit points fell since the last pass: the nearest of what was about her
// then (as it moved on) or is now.
void Pilot::NameTheBlow() {
    const HeroineRecord& h = Heroine;
    const double halfW = h.hitWidth / 2.0, halfH = h.hitHeight / 2.0;
    const double cx = h.hitX + halfW, cy = h.hitY + halfH;
    const Box* nearest = nullptr;
    double best = 1e18;
    auto consider = [&](const Box& b, int steps) {
        const double d = std::hypot(Gap(cx, halfW, b.cx + b.vx * steps, b.halfW), Gap(cy, halfH, b.cy + b.vy * steps, b.halfH));
        if (d < best) {
            best = d;
            nearest = &b;
        }
    };
    for (const Box& b : lastBoxes_) consider(b, 1);
    for (const Box& b : bullets_) consider(b, 0);
    for (const Box& b : enemies_) consider(b, 0);
    if (nearest == nullptr) {
        lastHitBy_ = "nothing she could see";
    } else if (nearest->what == nullptr) {
        lastHitBy_ = Who(nearest->kind);
    } else if (nearest->kind < 0) {
        lastHitBy_ = std::string("a ") + nearest->what;
    } else {
        lastHitBy_ = Who(nearest->kind) + "'s " + nearest->what;
    }
}

void Pilot::Look() {
    See();
    if (lastHitPoints_ >= 0 && Heroine.stats.hitPoints < lastHitPoints_) NameTheBlow();
    lastHitPoints_ = Heroine.stats.hitPoints;
}

void Pilot::Fill(HeadlessInput& input) {
    const HeroineRecord& h = Heroine;
    const bool inPlay = TopScene == SceneBattle && BattleState == BattlePlay && !h.stats.dead;
    Look();
    if (!inPlay) {
        castPressesLeft_ = 0;
        skillHeld_ = bombHeld_ = false;
        return;
    }
    // The enemy to line up with: the nearest one on screen ahead of her.
    const Box* target = nullptr;
    double bestAhead = 1e9;
    for (const Box& e : enemies_) {
        if (e.cx < h.x || e.cx > 640 || e.cy < 0 || e.cy > 480) continue;
        if (e.cx - h.x < bestAhead) {
            bestAhead = e.cx - h.x;
            target = &e;
        }
    }

    const double halfW = h.hitWidth / 2.0, halfH = h.hitHeight / 2.0;
    const double offX = h.hitOffsetX + halfW, offY = h.hitOffsetY + halfH;
    const int speed = std::max(1, h.stats.speed);
    const double hx = h.x + offX, hy = h.y + offY;
    nearBullets_.clear();
    nearEnemies_.clear();
    for (const Box& b : bullets_)
        if (WithinReach(b, hx, hy, halfW, halfH, speed, kLookAhead)) nearBullets_.push_back(b);
    for (const Box& e : enemies_)
        if (WithinReach(e, hx, hy, halfW, halfH, speed, kLookAhead)) nearEnemies_.push_back(e);

    // Something to take on the way: a heal, gauge or power, the nearest.
    const PickupObject* pickup = nullptr;
    double nearestPickup = 1e18;
    for (const PickupObject& p : PickupPool) {
        if (!p.active || p.x < 0 || p.x > 624) continue;
        const double d = std::hypot(p.x - hx, p.y - hy);
        if (d < nearestPickup) {
            nearestPickup = d;
            pickup = &p;
        }
    }

    int bestDx = 0, bestDy = 0;
    double bestCost = 1e18, bestSoonHit = 0;
    // Stay first, so a tie keeps her still; the order is fixed, so is the choice.
    static constexpr int kMoves[9][2] = {{0, 0},  {0, -1}, {0, 1},  {-1, 0}, {1, 0},
                                         {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    // A skill or bomb that holds her still leaves her only the first.
    const int moves = h.stats.moveLocked ? 1 : 9;
    bool stayHit = false;
    for (int i = 0; i < moves; ++i) {
        const auto& m = kMoves[i];
        double cost = 0, soonHit = 0;
        for (int k = 1; k <= kLookAhead; ++k) {
            const int x = std::clamp(h.x + m[0] * speed * k, 0, kScreenRight);
            const int y = std::clamp(h.y + m[1] * speed * k, 0, kScreenBottom);
            const double cx = x + offX, cy = y + offY;
            for (const Box& b : nearBullets_) {
                if (k < b.firstStrike) continue;
                const double d = Danger(cx, cy, halfW, halfH, b, k, 1.0);
                cost += d;
                if (k <= 3 && d >= kHitCost / 3) soonHit += d;
                if (i == 0 && d >= kHitCost / kLookAhead) stayHit = true;
            }
            for (const Box& e : nearEnemies_) cost += Danger(cx, cy, halfW, halfH, e, k, kEnemyWeight);
        }
        const int x = std::clamp(h.x + m[0] * speed, 0, kScreenRight);
        const int y = std::clamp(h.y + m[1] * speed, 0, kScreenBottom);
        if (pickup) {
            cost += std::hypot(x + offX - pickup->x - PickupHitWidth / 2.0,
                               y + offY - pickup->y - pickup->hitOffsetY - PickupHitHeight / 2.0) * 0.05;
        } else {
            cost += std::fabs(x - kHomeX) * 0.02;
            if (target) cost += std::fabs(y + offY - target->cy) * 0.05;
            else cost += std::fabs(y - 200) * 0.01;
        }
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

    // Casting: slot k takes k presses, each released before the next. A skill
    // seen to hold her still is not cast again: it leaves her no dodge.
    if (castCooldown_ > 0) --castCooldown_;
    const bool fairy = IsFairy(FairyId);
    if (fairy && castSkill_ >= 0 && h.stats.moveLocked && !h.stats.bombActive)
        holdsHer_[FairyIndex(FairyId)][castSkill_] = true;
    if (!SkillActive && !h.casting && castPressesLeft_ == 0) castSkill_ = -1;
    if (fairy && !stayHit && castPressesLeft_ == 0 && castCooldown_ == 0 && !h.casting && !SkillActive) {
        for (int slot = 3; slot >= 1; --slot) {
            const int skill = std::clamp(SkillSlots[slot - 1], 0, 4);
            const int cost = SkillCostLookupTable[FairyIndex(FairyId)](slot - 1);
            if (cost > 0 && SpUnits >= cost && !holdsHer_[FairyIndex(FairyId)][skill]) {
                castPressesLeft_ = slot;
                castSkill_ = skill;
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

void Pilot::Tap(HeadlessInput& input, int key) {
    tapHeld_ = !tapHeld_;
    input.keys[key] = input.keys[key] || tapHeld_;
}

void Pilot::FillRun(HeadlessInput& input, bool mayStart) {
    Fill(input);
    if (TopScene == SceneTitle) {
        // The menu takes input from its fade-in on; a choice made waits for its fade-out.
        const bool menu = TitleState == TitleStateMenu || TitleState == TitleStateFadeIn;
        if (mayStart && menu && TitleMenuFading == 0)
            Tap(input, TitleMenuCursor == TitleItemStart ? KIT_KEY_Z : KIT_KEY_UP);
        return;
    }
    if (TopScene != SceneBattle) return;
    const PilotLoadout& loadout = PilotLoadouts[(choice_ + static_cast<uint32_t>(std::max(0, HeroineId))) %
                                               PilotLoadoutCount];
    switch (BattleState) {
        case BattleSelect:
            if (SelectState == SelectHeroine) {
                Tap(input, KIT_KEY_Z);   // the script's choice, or the first
            } else if (SelectState == SelectFairy) {
                const int offered = std::clamp(FairiesAvailable, 1, 5);
                Tap(input, FairyCursor == std::min(loadout.fairy, offered - 1) ? KIT_KEY_Z : KIT_KEY_RIGHT);
            } else if (SelectState == SelectSkills) {
                const int level = IsFairy(FairyId) ? FairyLevel[FairyId] : 0;
                const int want = std::min(loadout.skills[std::clamp(SkillSlotCursor, 0, 2)], std::clamp(level, 0, 4));
                Tap(input, SkillCursor == want ? KIT_KEY_Z : KIT_KEY_RIGHT);
            } else if (SelectState == SelectItem || SelectState == SelectPrologue) {
                Tap(input, KIT_KEY_Z);
            }
            break;
        case BattlePlay:
            if (TalkRequest != 0) {
                input.keys[KIT_KEY_Z] = false;   // held, the shot key would never turn a page
                Tap(input, KIT_KEY_Z);
            }
            break;
        case BattleContinue:
            Tap(input, ContinueCursor == 0 ? KIT_KEY_Z : KIT_KEY_UP);
            break;
        case BattleRunEnd:
            Tap(input, KIT_KEY_Z);
            break;
        default:
            break;
    }
}
