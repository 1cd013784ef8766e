// The battle kit with the fairy's attack skills called the way the cast
// driver calls them: once per frame, beginning with the start call.
//
// Skill shots are made by the fairy's SpawnSkillShot and sparkles by
// SpawnSparkle. The kit finds out whether they are in place; tests that need
// shots made by a skill skip without them, the others place shots themselves
// or fill the shot pool so no skill shot can be made either way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/animation.h"
#include "battle/battle_kit.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/attack_skills.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/locks.h"
#include "battle/heroine/shots.h"
#include "battle/hit_tests.h"
#include "battle/shells.h"
#include "battle/status_display.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "menus/select.h"

// SkillShotOrWavePictures[i] is 101 + i, B[i] 201 + i, C[i] 301 + i; D 401, E 501.
constexpr int kPictureA = 101, kPictureB = 201, kPictureC = 301, kPictureD = 401, kPictureE = 501;

// Every draw from the generator with the frame (skill call) it fell in.
struct TracedDraw {
    int frame, bound;
};
inline std::vector<TracedDraw> TracedDraws;
inline int TracedFrame = 0;
inline void TraceDraw(int max) { TracedDraws.push_back({TracedFrame, max}); }

class AttackSkillKit : public BattleKit {
protected:
    AttackSkillKit() {
        ClearSkillState();
        // The heroine at (100, 200), her hit box at (120, 225), 10 x 10.
        Heroine = HeroineRecord{};
        Heroine.x = 100;
        Heroine.y = 200;
        Heroine.hitX = 120;
        Heroine.hitY = 225;
        Heroine.hitWidth = 10;
        Heroine.hitHeight = 10;
        Heroine.stats.evasion = Heroine.stats.baseEvasion = 10;
        for (int i = 0; i < 8; ++i) SkillShotOrWavePictures[i] = kPictureA + i;
        for (int i = 0; i < 4; ++i) SkillPillarOrCrystalPictures[i] = kPictureB + i;
        for (int i = 0; i < 3; ++i) SkillSparkleOrShieldPictures[i] = kPictureC + i;
        SkillBeamOrRingPicture = kPictureD;
        SkillSweepBeamPicture = kPictureE;
        SpGauge = SpGaugeMax;
        SpUnits = 8;
        BossBarScale = 1.0;
        BossDamageTotal = 0;
        ClearHeadlessLog();
    }
    ~AttackSkillKit() override { ClearSkillState(); }

    static void ClearSkillState() {
        RandomNumberTrace = nullptr;
        TracedDraws.clear();
        TracedFrame = 0;
        ResetAttackSkillsToStart();
        ClearMoveAndShotLocks();
        ClearNoHits();
        ShotsIgnored = 0;
        Paused = 0;
        for (Shell& shot : ShotPool) shot = Shell{};
        for (Shell& bullet : EnemyBulletPool) bullet = Shell{};
        for (Enemy& enemy : EnemyPool) enemy = Enemy{};
        for (auto& kind : SparklePool)
            for (Sparkle& sparkle : kind) sparkle = Sparkle{};
        ShotCursor = 0;
        EnemyCursor = 0;
        SkillActive = 0;
        SkillPhase = 0;
        SelectedSkillSlot = 0;
        Heroine.casting = 0;
        BurstCounter = 0;
    }

    // The slot chosen and the cast about to start, as the driver leaves it.
    static void Select(int fairy, int skill) {
        FairyId = fairy;
        for (int& slot : SkillSlots) slot = skill;
        SelectedSkillSlot = 1;
        Heroine.casting = 1;
        SkillPhase = 0;
        SkillActive = 0;
    }

    // A skill already in its wait step (2), as after its last shot was made.
    static void Waiting(int fairy, int skill) {
        Select(fairy, skill);
        SkillActive = 1;
        SkillPhase = 2;
    }

    // One battle frame of the running skill.
    static void Call(SkillOperation skill) {
        ++TracedFrame;
        skill();
    }

    // Calls until the skill has ended (at most `limit`); the number of calls.
    static int RunToEnd(SkillOperation skill, int limit = 5000) {
        int calls = 0;
        do {
            Call(skill);
            ++calls;
        } while (SkillActive && calls < limit);
        return calls;
    }

    // The heroine's own shots in every record: no skill shot can be made.
    static void FillShotPool() {
        for (int i = 0; i < ShotPoolSize; ++i) {
            ShotPool[i] = Shell{};
            ShotPool[i].active = 1;
            ShotPool[i].kind = ShellKindHeroine;
            ShotPool[i].x = -500;   // far from every enemy
        }
    }

    // A skill shot in the first free record, made by the fairy's own maker.
    static Shell& PlaceSkillShot(int x, int y, int dx = 0, int dy = 0) {
        SpawnSkillShot(x, y, dx, dy);
        return ShotPool[ShotCursor < ShotPoolSize ? ShotCursor : 0];
    }

    static Enemy& PlaceEnemy(int index, int hitX, int hitY, int width = 10, int height = 10, int hitPoints = 100000,
                             int type = 0) {
        Enemy& enemy = EnemyPool[index];
        enemy = Enemy{};
        enemy.active = 1;
        enemy.animSlot = EnemySlotFirst + index;
        enemy.x = enemy.hitX = hitX;
        enemy.y = enemy.hitY = hitY;
        enemy.hitWidth = width;
        enemy.hitHeight = height;
        enemy.hitPoints = enemy.maxHitPoints = hitPoints;
        enemy.type = type;
        return enemy;
    }

    static Shell& PlaceEnemyBullet(int index, int x, int y) {
        Shell& bullet = EnemyBulletPool[index];
        bullet = Shell{};
        bullet.active = 1;
        bullet.kind = ShellKindEnemy;
        bullet.x = x;
        bullet.y = y;
        bullet.width = bullet.height = 8;
        return bullet;
    }

    static int ActiveSkillShots() {
        int n = 0;
        for (const Shell& shot : ShotPool) n += shot.active && shot.skillMade ? 1 : 0;
        return n;
    }

    // Log lines drawing one of the skills' own pictures (the aura is the
    // fairy's and not counted).
    static std::vector<std::string> SkillDraws() {
        std::vector<std::string> out;
        for (const std::string& line : HeadlessLog()) {
            int picture = 0;
            if (std::sscanf(line.c_str(), "draw %d at", &picture) != 1 &&
                std::sscanf(line.c_str(), "stretch %d ", &picture) != 1)
                continue;
            if ((picture >= kPictureA && picture < kPictureA + 8) || (picture >= kPictureB && picture < kPictureB + 4) ||
                (picture >= kPictureC && picture < kPictureC + 3) || picture == kPictureD || picture == kPictureE)
                out.push_back(line);
        }
        return out;
    }

    // The bounds one sparkle of `kind` draws when the kind has room.
    static std::vector<int> SparkleBounds(int kind) {
        static const std::vector<int> kBounds[6] = {{}, {}, {}, {50, 20, 1, 3}, {50, 24, 10, 1, 3}, {50, 25, 25, 3}};
        return kBounds[kind];
    }

    static std::vector<int> BoundsOf(int frame) {
        std::vector<int> out;
        for (const TracedDraw& d : TracedDraws)
            if (d.frame == frame) out.push_back(d.bound);
        return out;
    }

    static void Append(std::vector<int>& to, const std::vector<int>& more) { to.insert(to.end(), more.begin(), more.end()); }
};

