/*
 * Takes a snapshot of the game's globals, with the story watch's figures for the run, into a
 * SimState, and writes it out as one JSON object with a fixed key order. In sim_main, ReadState
 * runs from the end hook, or after WinMain if the hook never ran, and WriteStateJson only formats
 * the struct it is given.
 */
#include "state_json.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/shells.h"
#include "frame/demo.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "menus/select.h"
#include "output_file.h"

SimState ReadState(long passes, const StoryWatch& story) {
    SimState s;
    s.passes = passes;
    s.topScene = TopScene;
    s.battleState = BattleState;
    s.titleState = TitleState;
    s.stageIndex = StageIndex;
    s.stageFrame = StageFrame;
    s.talkIndex = TalkIndex;
    s.heroineX = Heroine.x;
    s.heroineY = Heroine.y;
    s.heroineHitPoints = Heroine.stats.hitPoints;
    s.heroineScore = Heroine.stats.score;
    s.enemies = CountActiveEnemies();
    // Counted by walking the whole pool, so the figure is the number of active records, not the
    // pool's size.
    for (const Shell& bullet : EnemyBulletPool) s.enemyBullets += bullet.active ? 1 : 0;
    for (const Shell& shot : ShotPool) s.shots += shot.active ? 1 : 0;
    s.randomWords = RandomWordsUsed();
    s.spGauge = SpGauge;
    s.skillActive = SkillActive;
    s.selectedSkillSlot = SelectedSkillSlot;
    s.fairyX = FairyX;
    s.fairyY = FairyY;
    s.demoActive = DemoActive;
    s.demoId = DemoId;
    s.demoPosition = DemoPosition;
    s.demoLength = DemoLength;
    // The title forgets the game's own count of continues; the watch keeps the run's.
    s.continueCount = story.RunBegan() ? story.Continues() : ContinueCount;
    // Stored as 0 or 1 so the JSON holds a number.
    s.runWon = story.RunWon() ? 1 : 0;
    s.lowestHitPoints = story.LowestHitPoints();
    return s;
}

std::string WriteStateJson(const std::string& path, const SimState& s) {
    FILE* out = std::fopen(path.c_str(), "w");
    // If the file cannot be opened, the C library's reason is returned, such as 'No such file or
    // directory'.
    if (!out) return std::strerror(errno);
    // Each long field goes through %ld, and randomWords, the one uint64_t, goes through PRIu64; a
    // new field needs both a key and an argument in the same position.
    std::fprintf(out,
                 "{\n"
                 "  \"passes\": %ld,\n"
                 "  \"TopScene\": %ld,\n"
                 "  \"BattleState\": %ld,\n"
                 "  \"TitleState\": %ld,\n"
                 "  \"StageIndex\": %ld,\n"
                 "  \"StageFrame\": %ld,\n"
                 "  \"TalkIndex\": %ld,\n"
                 "  \"heroine\": {\"x\": %ld, \"y\": %ld, \"hitPoints\": %ld, \"score\": %ld},\n"
                 "  \"enemies\": %ld,\n"
                 "  \"enemyBullets\": %ld,\n"
                 "  \"shots\": %ld,\n"
                 "  \"randomWords\": %" PRIu64 ",\n"
                 "  \"SpGauge\": %ld,\n"
                 "  \"SkillActive\": %ld,\n"
                 "  \"SelectedSkillSlot\": %ld,\n"
                 "  \"fairy\": {\"x\": %ld, \"y\": %ld},\n"
                 "  \"DemoActive\": %ld,\n"
                 "  \"DemoId\": %ld,\n"
                 "  \"DemoPosition\": %ld,\n"
                 "  \"DemoLength\": %ld,\n"
                 "  \"ContinueCount\": %ld,\n"
                 "  \"RunWon\": %ld,\n"
                 "  \"LowestHitPoints\": %ld\n"
                 "}\n",
                 s.passes, s.topScene, s.battleState, s.titleState, s.stageIndex, s.stageFrame,
                 s.talkIndex, s.heroineX, s.heroineY, s.heroineHitPoints, s.heroineScore,
                 s.enemies, s.enemyBullets, s.shots, s.randomWords, s.spGauge, s.skillActive,
                 s.selectedSkillSlot, s.fairyX, s.fairyY, s.demoActive, s.demoId,
                 s.demoPosition, s.demoLength, s.continueCount, s.runWon, s.lowestHitPoints);
    // The result comes from closing the file, not from fprintf.
    return CloseWritten(out);
}
