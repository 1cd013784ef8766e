#include "battle/enemies/bosses.h"

#include "battle/animation.h"

#include "battle/enemies/enemy_pool.h"
#include "frame/scene.h"

int Boss1Pictures[8];
int Boss2Pictures[8];
int Boss3Pictures[8];
int Boss4Pictures[8];
int Boss5Pictures[7];
int BeamPictures[4];
int MinionPicture;

namespace {

// Stand-in until the bosses are built: the boss takes its record and slot but
// places nothing. kindId 0 keeps it clear of every small enemy's fire and drop
// rule that the record's last owner left behind.
void SetUpStandInBoss(Enemy& record, int type) {
    record.active = 1;
    record.animSlot = TakeEnemySlot();
    record.kindId = 0;
    record.type = type;
    record.phase = 0;
    // Far off the screen and without a body, so nothing meets it.
    record.x = record.hitX = -10000;
    record.y = record.hitY = -10000;
    record.hitWidth = record.hitHeight = 0;
    record.hitOffsetX = record.hitOffsetY = 0;
    record.canFire = 0;
    record.dying = record.modeFlag = record.exitFlag = 0;
    record.hitFlash = 0;
}

// A stand-in boss gives up once the stage holds for it, so the hold is
// released and a run goes on to its clear.
void LeaveAtTheHold(Enemy& record) {
    if (BossHold != 0) FreeEnemy(record);
}

}  // namespace

void SetUpBoss1(Enemy& record) { SetUpStandInBoss(record, 10); }
void SetUpBoss2(Enemy& record) { SetUpStandInBoss(record, 11); }
void SetUpBoss3(Enemy& record) { SetUpStandInBoss(record, 12); }
void SetUpBoss4(Enemy& record) { SetUpStandInBoss(record, 13); }
void SetUpBoss5(Enemy& record) { SetUpStandInBoss(record, 14); }

void UpdateBoss1(Enemy& record) { LeaveAtTheHold(record); }
void UpdateBoss2(Enemy& record) { LeaveAtTheHold(record); }
void UpdateBoss3(Enemy& record) { LeaveAtTheHold(record); }
void UpdateBoss4(Enemy& record) { LeaveAtTheHold(record); }
void UpdateBoss5(Enemy& record) { LeaveAtTheHold(record); }
