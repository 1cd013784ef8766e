/*
 * Runs the free-mode stage select as a title sub-state, one call of RunFreeMode per frame. The
 * first call after FreeModeLoaded is zeroed loads whatever pictures are gone; later calls poll the
 * pad, move a cursor over the 3x2 StageGrid and draw. Deciding an open stage writes the run
 * globals and moves TitleState to TitleStateStart. Cancelling clears them and returns to
 * TitleStateLoad. The ranking shown comes from FreeEntries and FreeScores, loaded by LoadSettings.
 */
#include "menus/free_mode.h"

#include "frame/fades.h"
#include "frame/input.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/title.h"
#include "platform/kit.h"

// Incremented by each LoadFreeMode; any nonzero value makes RunFreeMode update instead of load,
// and a cancel sets it back to 0.
int FreeModeLoaded;
int FreeRow;
int FreeColumn;

// Cursor cell to stage: row 1, column 1 gives stage 3.
const int32_t StageGrid[3][2] = {{0, 1}, {2, 3}, {4, 5}};
// Each frame sits 5 pixels up and left of its cell's thumbnail: (235, 40) around the one at (240,
// 45).
const int32_t GridFramePositions[3][2][2] = {
    {{235, 40}, {425, 40}}, {{235, 175}, {425, 175}}, {{235, 310}, {425, 310}}};

int FreeHeroineIcons[4];
int FreeFairyIcons[5];
int StageNames[6];
int FreeDigits[11];
int FreeRankLabels[5];
int FreeBack;
int FreeCursorFrame;
int StageThumbnails[6];
int LockedThumbnail;
int FreeTitle;
int FreeRankingTitle;

namespace {

constexpr int kThumbnailPositions[6][2] = {{240, 45}, {430, 45}, {240, 180}, {430, 180}, {240, 315}, {430, 315}};

// Free mode's own decide sound; the shared handle points at it while the
// screen runs.
int freeDecideSound;

// A zero from the size query is taken as the handle still holding a picture.
bool PictureLoaded(int picture) { return QueryImageSize(picture, nullptr, nullptr) == 0; }

// Every visit would otherwise pile another copy of each picture on top of
// the last until the next release of everything: load only what is gone.
void EnsurePicture(int& picture, const char* file) {
    if (!PictureLoaded(picture)) picture = LoadImageFile(file);
}

// One missing piece reloads the whole sheet, rewriting all `total` handles, and stops there.
void EnsureSheet(int* pieces, int total, const char* file, int across, int down, int width, int height) {
    for (int i = 0; i < total; ++i) {
        if (!PictureLoaded(pieces[i])) {
            LoadDividedImageFile(file, total, across, down, width, height, pieces);
            return;
        }
    }
}

// A piece of a sheet, or nothing for a stored value outside it.
int Piece(const int* pieces, int count, int index) { return index >= 0 && index < count ? pieces[index] : -1; }

// The tutorial and stage 1 are always open; with BestStage 2, stages 0-2 are open and 3-5 locked.
bool StageOpen(int stage) { return stage <= 1 || BestStage >= stage; }

// Wraps around: up from row 0 lands on row 2, down from row 2 on row 0.
void MoveRow(int by) {
    PlaySoundHandle(CursorSound, 1, 1);
    FreeRow += by;
    if (FreeRow < 0) FreeRow = 2;
    if (FreeRow > 2) FreeRow = 0;
}

void FlipColumn() {
    PlaySoundHandle(CursorSound, 1, 1);
    FreeColumn = FreeColumn == 0 ? 1 : 0;
}

void DecideStage() {
    const int stage = StageGrid[FreeRow][FreeColumn];
    if (!StageOpen(stage)) return;   // locked: not even a sound
    PlaySoundHandle(DecideSound, 1, 1);
    // The tutorial needs no stage or conversation, only the flag; stage 3 gives TalkIndex 6 and
    // StageIndex 2.
    if (stage == 0) {
        TutorialPending = 1;
    } else {
        TalkIndex = 3 * (stage - 1);   // the stage's opening conversation
        StageIndex = stage - 1;
        StageSetIndex = stage - 1;
    }
    TitleState = TitleStateStart;
}

}  // namespace

void RunFreeMode() {
    DrawRectangle(0, 0, 640, 480, PackColour(34, 38, 53), 1);
    DrawImageAtPoint(0, 0, TitleBackdrop, 1);
    if (FreeModeLoaded == 0) {
        LoadFreeMode();
    } else {
        UpdateFreeMode();
    }
}

void LoadFreeMode() {
    EnsureSheet(FreeHeroineIcons, 4, "img\\free\\st_char.bmp", 4, 1, 25, 25);
    EnsureSheet(FreeFairyIcons, 5, "img\\free\\st_fairy.bmp", 5, 1, 18, 25);
    EnsureSheet(StageNames, 6, "img\\free\\st_moji.png", 1, 6, 100, 20);
    EnsureSheet(FreeDigits, 11, "img\\free\\st_num.png", 11, 1, 10, 15);
    EnsureSheet(FreeRankLabels, 5, "img\\free\\st_rank2.png", 1, 5, 20, 14);
    EnsurePicture(FreeBack, "img\\free\\back.bmp");
    EnsurePicture(FreeCursorFrame, "img\\free\\waku.bmp");
    EnsurePicture(StageThumbnails[0], "img\\free\\tutorial.bmp");
    EnsurePicture(LockedThumbnail, "img\\free\\st0.bmp");
    EnsurePicture(StageThumbnails[1], "img\\free\\st1.bmp");
    EnsurePicture(StageThumbnails[2], "img\\free\\st2.bmp");
    EnsurePicture(StageThumbnails[3], "img\\free\\st3.bmp");
    EnsurePicture(StageThumbnails[4], "img\\free\\st4.bmp");
    EnsurePicture(StageThumbnails[5], "img\\free\\st5.bmp");
    EnsurePicture(FreeTitle, "img\\free\\st_select.png");
    EnsurePicture(FreeRankingTitle, "img\\free\\st_rank1.png");
    // Back from the select screen, whose set-up released everything, the
    // title's backdrop is gone too.
    EnsurePicture(TitleBackdrop, "img\\title\\star.png");
    if (IsSoundPlaying(freeDecideSound) == -1) freeDecideSound = LoadSoundFile("music\\se\\decide1.mp3", 3, -1);
    DecideSound = freeDecideSound;
    // Every load starts the cursor on the tutorial cell.
    FreeMode = 1;
    FreeColumn = 0;
    FreeRow = 0;
    FreeModeLoaded += 1;
}

void UpdateFreeMode() {
    if (PollButtonPress(PadKeyboardAndFirst, PadUp) == 1) MoveRow(-1);
    if (PollButtonPress(PadKeyboardAndFirst, PadDown) == 1) MoveRow(1);
    // With two columns, left and right both just flip.
    if (PollButtonPress(PadKeyboardAndFirst, PadLeft) == 1) FlipColumn();
    if (PollButtonPress(PadKeyboardAndFirst, PadRight) == 1) FlipColumn();
    if (PollButtonPress(PadKeyboardAndFirst, KeyMasks[0]) == 1) DecideStage();
    // Checked after decide, so both pressed in one frame ends on TitleStateLoad with the stage
    // cleared.
    if (PollButtonPress(PadKeyboardAndFirst, KeyMasks[1]) == 1) {
        PlaySoundHandle(CancelSound, 1, 1);
        FreeMode = 0;
        FreeModeLoaded = 0;
        // A stage decided here and then cancelled in the select screen must not
        // carry over into a story run started from the title next.
        TalkIndex = 0;
        StageIndex = 0;
        StageSetIndex = 0;
        TitleState = TitleStateLoad;
    }
    // Drawn after the input, so this frame already shows the moved cursor.
    DrawFreeMode();
}

void DrawFreeMode() {
    DrawImageAtPoint(0, 0, FreeBack, 1);
    DrawImageAtPoint(68, 55, FreeTitle, 1);
    DrawImageAtPoint(33, 160, FreeRankingTitle, 1);

    const int stage = StageGrid[FreeRow][FreeColumn];
    if (stage == 0) {
        DrawImageAtPoint(71, 80, StageNames[0], 1);
    } else if (StageOpen(stage)) {
        DrawImageAtPoint(71, 80, StageNames[stage], 1);
        // The tutorial has no table, so stage n reads row n - 1: heroine of rank i at entries[i],
        // its fairy at entries[5 + i].
        const int32_t* entries = FreeEntries[stage - 1];
        for (int i = 0; i < 5; ++i) {
            // Rows are 32 pixels apart: rank 3 (i = 2) has its label at y 259.
            const int y = 32 * i;
            DrawImageAtPoint(33, 195 + y, FreeRankLabels[i], 1);
            DrawImageAtPoint(55, 190 + y, Piece(FreeHeroineIcons, 4, entries[i]), 1);
            DrawImageAtPoint(80, 190 + y, Piece(FreeFairyIcons, 5, entries[5 + i]), 1);
            DrawSevenDigitNumber(105, 195 + y, FreeDigits, FreeScores[stage - 1][i], 11);
        }
    }

    for (int s = 0; s < 6; ++s) {
        // A locked stage shows the shared locked thumbnail in its cell.
        const int picture = StageOpen(s) ? StageThumbnails[s] : LockedThumbnail;
        DrawImageAtPoint(kThumbnailPositions[s][0], kThumbnailPositions[s][1], picture, 1);
    }

    const int32_t* frame = GridFramePositions[FreeRow][FreeColumn];
    DrawImageAtPoint(frame[0], frame[1], FreeCursorFrame, 1);
}
