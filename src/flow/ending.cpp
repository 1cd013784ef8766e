#include "flow/ending.h"

#include <algorithm>

#include "battle/battle_setup.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/score_entry.h"
#include "flow/main_loop.h"
#include "flow/story_progress.h"
#include "frame/fades.h"
#include "frame/input.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "frame/title_return.h"
#include "platform/kit.h"
#include "talk/talk.h"

int EndingPass;
int EndingLeavingPass;
int EndingPictures[EndingPictureCount];
std::vector<std::string> EndingOpenedLines;

namespace {

constexpr int kHeroineX = 160, kHeroineY = 50;
constexpr int kFairyX = 320, kFairyY = 30;
constexpr int kLineX = 110, kLineY = 340, kLineStep = 24;
constexpr int kScoreX = 230, kScoreY = 410;
// What the win opened stands just above the closing lines; the heroine and
// her fairy rise to make room for it.
constexpr int kOpenedGap = 10, kRisePerLine = 15;
constexpr int kFadePasses = (255 + EndingFadeStep - 1) / EndingFadeStep;

constexpr const char* kClosingLines[] = {
    "The stolen starlight is home in the sky,",
    "and the stars shine on as they always did.",
};

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

void Start() {
    // Entered as a death or a give-up enters it, and saved at once: closing
    // the window during the ending must not lose the winning score.
    EnterScore(0);
    if (StoryRunWon()) EndingOpenedLines = ApplyStoryWin();
    SaveSettings();
    StopMusicPlayback();
    PlayMusicFile("music\\bgm\\title.mp3", 3);
    LoadDividedImageFile("img\\ending\\ending.png", EndingPictureCount, EndingPictureCount, 1, 200, 260,
                         EndingPictures);
    if (!TalkFontMade) CreateTalkFont();
}

void Draw() {
    DrawRectangle(0, 0, 640, 480, PackColour(20, 24, 44), 1);
    const int opened = std::min(static_cast<int>(EndingOpenedLines.size()), StoryWinLinesMax);
    const int rise = kRisePerLine * opened;
    const int heroine = HeroineRow();
    DrawImageAtPoint(kHeroineX, kHeroineY - rise, EndingPictures[heroine], 1);
    if (IsFairy(FairyId)) {
        DrawImageAtPoint(kFairyX, kFairyY - rise, EndingPictures[4 + FairyIndex(FairyId)], 1);
    }
    const int openedColour = PackColour(250, 220, 140);
    for (int i = 0; i < opened; ++i) {
        DrawTextWithFont(kLineX, kLineY - kOpenedGap - kLineStep * (opened - i), EndingOpenedLines[i].c_str(), openedColour,
                         TalkFont, 0, 0);
    }
    const int colour = PackColour(190, 190, 245);
    for (int row = 0; row < 2; ++row) {
        DrawTextWithFont(kLineX, kLineY + kLineStep * row, kClosingLines[row], colour, TalkFont, 0, 0);
    }
    DrawTextWithFont(kScoreX, kScoreY - 3, "SCORE", colour, TalkFont, 0, 0);
    DrawSevenDigitNumber(kScoreX + 80, kScoreY, NumberPictures, Heroine.stats.score, 12);
}

}  // namespace

void ResetEnding() {
    EndingPass = 0;
    EndingLeavingPass = 0;
    EndingOpenedLines.clear();
}

void RunEnding() {
    if (EndingPass == 0) Start();
    EndingPass += 1;

    // Its own fades: the shared levels may stand where another screen left them.
    int level = 255;
    if (EndingLeavingPass == 0) {
        level = EndingPass * EndingFadeStep;
        // Polled from the first pass, so a press made during the fade-in is
        // used up there rather than taken once it is in.
        const bool decide = PollButtonPress(PadKeyboardAndFirst, KeyMasks[0]) == 1;
        if ((decide && EndingPass > kFadePasses) || EndingPass >= EndingHoldPasses) {
            EndingLeavingPass = EndingPass;
        }
    } else {
        level = 255 - (EndingPass - EndingLeavingPass) * EndingFadeStep;
    }
    level = Clamp255(level);
    SetDrawTint(level, level, level);
    Draw();
    SetDrawTint(255, 255, 255);
    if (EndingLeavingPass != 0 && level == 0) {
        ResetEnding();
        ReturnToTitle();
    }
}
