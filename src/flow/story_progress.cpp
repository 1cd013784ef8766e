#include "flow/story_progress.h"

#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/items.h"
#include "battle/stages/stage_loaders.h"
#include "battle/stages/tutorial.h"
#include "frame/counters.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

constexpr int kFifthSkill = SkillsPerFairy - 1;   // the level that opens it
constexpr int kHeroinesAfterAWin = 4;             // hikari
constexpr int kFairiesAfterAWin = 4;              // peridot
constexpr int kFairiesAfterPeridotsWin = 5;       // larimae

constexpr const char* kHeroineNames[HeroineCount] = {"Tukino", "Mikoto", "Sayo", "Hikari"};
constexpr const char* kFairyNames[FairyCount] = {"Citrine", "Ruby", "Amethyst", "Peridot", "Larimae"};

// Raises `offer` to `to` if lower, with one line naming the newcomers, read
// from `names` by their places in the offer.
void RaiseOffer(int32_t& offer, int32_t to, const char* const* names, std::vector<std::string>& lines) {
    std::vector<std::string> newcomers;
    for (int32_t i = offer < 0 ? 0 : offer; i < to; ++i) newcomers.emplace_back(names[i]);
    if (offer < to) offer = to;
    if (newcomers.empty()) return;
    std::string line = newcomers[0];
    for (size_t i = 1; i < newcomers.size(); ++i) line += (i + 1 == newcomers.size() ? " and " : ", ") + newcomers[i];
    lines.push_back(line + (newcomers.size() == 1 ? " joins you." : " join you."));
}

// Items whose rules the saved progress meets and that are not open yet: what
// the next run's start opens whatever this run's continues were.
int ItemsWaiting() {
    bool earned[ItemCount];
    ItemsEarned(0, earned);
    int waiting = 0;
    for (int i = 0; i < ItemCount; ++i) waiting += earned[i] && ItemUnlocked[i] == 0 ? 1 : 0;
    return waiting;
}

}  // namespace

bool StoryRunWon() {
    return TopScene == SceneBattle && BattleState == BattleRunEnd && StageSetIndex >= StageCount && FreeMode == 0 &&
           DemoActive == 0 && !TutorialRuns();
}

std::vector<std::string> ApplyStoryWin() {
    std::vector<std::string> lines;
    const int heroine = HeroineId;
    if (heroine >= 0 && heroine < HeroineCount) AddCapped(HeroineCounters[heroine], 1);

    const bool fairyKnown = IsFairy(FairyId);
    if (fairyKnown && FairyLevel[FairyId] < kFifthSkill) {
        FairyLevel[FairyId] = kFifthSkill;
        lines.push_back(std::string(kFairyNames[FairyIndex(FairyId)]) + "'s fifth skill is yours.");
    }
    RaiseOffer(HeroinesAvailable, kHeroinesAfterAWin, kHeroineNames, lines);
    RaiseOffer(FairiesAvailable, FairyId == FairyPeridot ? kFairiesAfterPeridotsWin : kFairiesAfterAWin, kFairyNames,
               lines);

    const int items = ItemsWaiting();
    if (items == 1) lines.push_back("A new item waits for you.");
    if (items > 1) lines.push_back("New items wait for you.");
    return lines;
}
