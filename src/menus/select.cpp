/*
 * Runs the pre-stage select screen as a per-frame state machine. LoadSelectScreen releases every
 * picture and sound, loads this screen's own, and sets the state to fade in; RunSelectScreen then
 * clears the screen each frame and hands control to the handler for SelectState. The path goes
 * heroine, fairy, three skill slots, then item, writing HeroineId, FairyId, SkillSlots and
 * EquippedItem; cancel steps back one stage, or from the heroine back to the title. A new story
 * run then fades out into the prologue, and any other run fades in straight to the stage load.
 * Every table lookup of a cursor goes through the clamping Shown* helpers, so a bad cursor or
 * setting draws a valid picture.
 */
#include "menus/select.h"

#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/items.h"
#include "frame/fades.h"
#include "frame/input.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/title.h"
#include "platform/kit.h"

SelectStateId SelectState;
int HeroineCursor;
int FairyCursor;
int SkillCursor;
// Written by the skill choice and read by the item choice to draw the three chosen icons.
int SkillSlotCursor;
int ItemCursor;
uint8_t LeftArrowKicked;
uint8_t RightArrowKicked;
// Decremented once per frame by each kicked arrow as it is drawn, so two kicked arrows run it down
// twice as fast.
int ArrowKickCountdown;
int PrologueStep;

// Columns: hit points, attack, defence, speed, gauge charge.
const int32_t StatBarBase[4][StatBarCount] = {
    {180, 105, 105, 126, 76},    // tukino
    {140, 105, 74, 105, 114},    // mikoto
    {130, 63, 158, 84, 38},      // sayo
    {160, 158, 105, 147, 76},    // hikari
};
const int32_t StatBarFairyBonus[5][StatBarCount] = {
    {0, 0, 0, 0, 0},     // citrine: evasion, which has no bar
    {0, 21, 0, 0, 0},    // ruby
    {0, 0, 0, 0, 38},    // amethyst
    {0, 0, 0, 21, 0},    // peridot
    {0, 0, 21, 0, 0},    // larimae
};
// Index 3 is the only item raising all five bars; the last two rows add nothing.
const int32_t StatBarItemBonus[8][StatBarCount] = {
    {10, 0, 0, 0, 0},     {0, 0, 11, 0, 0}, {0, 0, 0, 21, 0}, {10, 11, 11, 21, 38},
    {0, 11, 0, 0, 0},     {0, 0, 0, 0, 38}, {0, 0, 0, 0, 0},  {0, 0, 0, 0, 0},
};

int BodySheets[4];
int SelectFrame;
int StatBarPicture;
int FairyPortraits[5];
int SkillPictures[5][5];
int SelectSkillIcons[5][5];
int FairyWritings[5];
int PrologueBack;
int PrologueOpening;
int ProloguePictures[4];
int SelectArrows[2];
int NamePlates[4];
int ItemIcons[8];

namespace {

constexpr int kFairies = 5, kSkills = 5;
constexpr int kItems = ItemNone + 1;   // the row ends with the "none" icon
constexpr int kStatBarX = 55, kStatBarY = 357, kStatBarSpacing = 22, kStatBarHeight = 8;
constexpr int kSkillIconY = 168;
constexpr int kSkillIconX[3] = {483, 532, 582};
constexpr int kItemRowX = 287, kItemRowY = 213, kItemSpacing = 35;
constexpr int kChosenItemX = 582, kChosenItemY = 213;
constexpr int kDimmed = 150, kLit = 255;
// The countdown value an arrow kick restarts from once it finishes.
constexpr int kArrowKickReload = 5;
constexpr int kSelectFadeInStep = 10;
constexpr int kSelectFadeOutStep = 12;
constexpr int kPrologueFadeStep = 12;

// Returns low when value is below it and high when above; for example, Bounded(9, 0, 4) gives 4.
int Bounded(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// What the settings allow, held to what the picture and bar tables hold: the
// file is range-checked on load, but the screen must not index past its
// tables whatever stands in the settings.
int HeroinesOffered() { return Bounded(HeroinesAvailable, 1, HeroineCount); }
// At least one fairy is always offered, so the cursor wrap in StepForward and StepBack never gets
// a count of 0.
int FairiesOffered() { return Bounded(FairiesAvailable, 1, kFairies); }
// The fairy index is clamped before it indexes FairyLevel, and the level is clamped to the skill
// sheets. A level of 2 lets the cursor cover skills 0 to 2.
int HighestSkill() { return Bounded(FairyLevel[Bounded(FairyId, FairyCitrine, FairyLarimae)], 0, kSkills - 1); }

// A cursor over 0 .. count - 1 that wraps at both ends and never leaves it.
int StepForward(int cursor, int count) { return (cursor + 1 >= count || cursor + 1 < 0) ? 0 : cursor + 1; }
// With a count of 4, StepBack(0) gives 3 and StepForward(3) gives 0. An out-of-range cursor also
// lands on an end.
int StepBack(int cursor, int count) { return (cursor - 1 < 0 || cursor - 1 >= count) ? count - 1 : cursor - 1; }

// Table indexes of what is drawn.
int ShownHeroine() { return Bounded(HeroineCursor, 0, HeroineCount - 1); }
int ShownFairy(int cursor) { return Bounded(cursor, 0, kFairies - 1); }
int ShownSkill(int skill) { return Bounded(skill, 0, kSkills - 1); }
// Also keeps ItemUnlocked from being read with an index outside 0 .. kItems - 1.
bool ItemOpen(int item) { return item >= 0 && item < kItems && ItemUnlocked[item] != 0; }
// A locked item shows the "none" icon and gives no bonus.
int ShownItem(int item) { return ItemOpen(item) ? item : ItemNone; }

bool Pressed(int mask) { return PollButtonPress(PadKeyboardAndFirst, mask) == 1; }
void Play(int sound) { PlaySoundHandle(sound, 1, 1); }
void Tint(int v) { SetDrawTint(v, v, v); }

// Runs first in every frame, so each state draws over a fresh fill.
void FillScreen() { DrawRectangle(0, 0, 640, 480, PackColour(58, 63, 75), 1); }

void DrawBody() {
    const int h = ShownHeroine();
    const bool mikoto = h == HeroineMikoto;
    // The 300×580 body from the left of the heroine's sheet; mikoto's sheet is placed 20 pixels
    // further left.
    DrawImagePart(mikoto ? -30 : -10, -100, 0, 0, 300, 580, BodySheets[h], 1, 0);
    // A 100×100 piece of the same sheet, taken from x 300 (x 400 for mikoto) and drawn at (110,
    // 90) ((90, 90) for mikoto).
    DrawImagePart(mikoto ? 90 : 110, 90, mikoto ? 400 : 300, 0, 100, 100, BodySheets[h], 1, 0);
}

void DrawNamePlate() { DrawImageAtPoint(10, 10, NamePlates[ShownHeroine()], 1); }
void DrawFrame() { DrawImageAtPoint(0, 0, SelectFrame, 1); }

// The bars preview the loadout; fairy and item bonuses are added as those
// choices come into play (fairy < 0 or item < 0: that term is left out).
void DrawStatBars(int fairy, int item) {
    const int h = ShownHeroine();
    for (int i = 0; i < StatBarCount; ++i) {
        // Example: tukino's attack with fairy cursor 1 and item 3 gives 105 + 21 + 11 = 137
        // pixels.
        int width = StatBarBase[h][i];
        if (fairy >= 0) width += StatBarFairyBonus[ShownFairy(fairy)][i];
        // A locked item falls back to the "none" row, which adds nothing.
        if (item >= 0) width += StatBarItemBonus[ShownItem(item)][i];
        DrawImagePart(kStatBarX, kStatBarY + kStatBarSpacing * i, 0, 0, width, kStatBarHeight, StatBarPicture, 1, 0);
    }
}

void DrawFairyPortrait() { DrawImageAtPoint(300, 25, FairyPortraits[ShownFairy(FairyCursor)], 1); }
void DrawFairyWriting() { DrawImageAtPoint(470, 40, FairyWritings[ShownFairy(FairyCursor)], 1); }
void DrawSkillPicture(int fairy) {
    DrawImageAtPoint(270, 220, SkillPictures[ShownFairy(fairy)][ShownSkill(SkillCursor)], 1);
}

void DrawItemIcon(int x, int y, int item) { DrawImageAtPoint(x, y, ItemIcons[ShownItem(item)], 1); }

// The row of items, dimmed while another choice has the input.
void DrawDimmedItemRow() {
    Tint(kDimmed);
    for (int i = 0; i < kItems; ++i) DrawItemIcon(kItemRowX + kItemSpacing * i, kItemRowY, i);
    Tint(kLit);
}

void DrawSkillIcon(int column, int skill) {
    DrawImageAtPoint(kSkillIconX[column], kSkillIconY, SelectSkillIcons[ShownFairy(FairyCursor)][ShownSkill(skill)], 1);
}

// One arrow: a kicked arrow stands further out and counts the shared countdown.
void DrawArrow(int picture, int x, int kickedX, int y, uint8_t& kicked) {
    if (kicked == 0) {
        DrawImageAtPoint(x, y, picture, 1);
        return;
    }
    DrawImageAtPoint(kickedX, y, picture, 1);
    // With one arrow kicked and the countdown at 5, it reads 5, 4, 3, 2, 1, 0 over six frames. On
    // the seventh it reads -1, reloads to 5 and unkicks, so the arrow stands out for seven frames.
    const int old = ArrowKickCountdown;
    ArrowKickCountdown = old - 1;
    if (old < 0) {
        ArrowKickCountdown = kArrowKickReload;
        kicked = 0;
    }
}

// Arrows of a row whose left one stands at (x, y) and right one at (rightX, y).
void DrawArrows(int x, int rightX, int y) {
    DrawArrow(SelectArrows[0], x, x - 3, y, LeftArrowKicked);
    DrawArrow(SelectArrows[1], rightX, rightX + 3, y, RightArrowKicked);
}

// Right and left presses, in that order, each with its sound and arrow kick.
void MoveKickedCursor(int& cursor, int count) {
    // Right and left pressed in the same frame step forward and then back, which leaves the cursor
    // where it was but kicks both arrows.
    if (Pressed(PadRight)) {
        Play(CursorSound);
        cursor = StepForward(cursor, count);
        RightArrowKicked = 1;
    }
    if (Pressed(PadLeft)) {
        Play(CursorSound);
        cursor = StepBack(cursor, count);
        LeftArrowKicked = 1;
    }
}

// Only a new story run has the prologue.
bool StoryRunStart() { return FreeMode == 0 && StageIndex == 0; }

// Free mode and a new story run choose the heroine; a later story stage keeps her.
bool ChoosesHeroine() { return FreeMode != 0 || StageIndex == 0; }

void RunFadeIn() {
    // The cursors are reset only on the frame the fade-in completes; before that this state just
    // fades.
    if (!FadeInScreen(kSelectFadeInStep)) return;
    SkillCursor = 0;
    // The item row starts on "none", so no item is preselected.
    ItemCursor = ItemNone;
    SkillSlotCursor = 0;
    ArrowKickCountdown = kArrowKickReload;
    if (ChoosesHeroine()) {
        HeroineCursor = 0;
        FairyCursor = 0;
        SelectState = SelectHeroine;
    } else {
        // A later story stage skips the heroine; the fairy cursor is also kept from the last
        // visit.
        SelectState = SelectFairy;   // with both cursors from before
    }
}

void RunHeroineChoice() {
    MoveKickedCursor(HeroineCursor, HeroinesOffered());
    if (Pressed(KeyMasks[0])) {
        Play(DecideSound);
        HeroineId = ShownHeroine();
        SelectState = SelectFairy;
    }
    if (Pressed(KeyMasks[1])) {
        // Back to the title without the run reset.
        Play(CancelSound);
        // Resetting to the fade-in makes the next visit to the select screen start from its fade
        // again.
        SelectState = SelectFadeIn;
        BattleState = BattleSelectStart;
        TopScene = SceneTitle;
        StopMusicPlayback();
        if (FreeMode != 0) {
            TitleState = TitleStateFreeMode;
            // Only free mode restarts the title music here; the story path goes to the title's
            // load state with the music stopped.
            PlayMusicFile("music\\bgm\\title.mp3", 3);
        } else {
            TitleState = TitleStateLoad;
        }
    }
    DrawBody();
    DrawArrows(10, 245, 200);
    DrawNamePlate();
    DrawFrame();
    DrawStatBars(-1, -1);
    DrawFairyPortrait();
    DrawSkillPicture(FairyCursor);
    DrawFairyWriting();
    DrawDimmedItemRow();
}

void RunFairyChoice() {
    const int fairyAtStart = FairyCursor;   // the skill picture shows the frame's first fairy
    DrawBody();
    DrawNamePlate();
    DrawFrame();
    // Drawn before this frame's move, so on a moving frame the bars still show the old fairy, as
    // the skill picture does.
    DrawStatBars(FairyCursor, -1);
    DrawDimmedItemRow();
    MoveKickedCursor(FairyCursor, FairiesOffered());
    if (Pressed(KeyMasks[0])) {
        Play(DecideSound);
        // Stored as a fairy id, offset by FairyCitrine, and not as the cursor; HighestSkill turns
        // it back into an index.
        FairyId = ShownFairy(FairyCursor) + FairyCitrine;
        SelectState = SelectSkills;
    }
    if (Pressed(KeyMasks[1])) {
        Play(CancelSound);
        // A later story stage keeps its heroine, so cancel has nowhere earlier to go and the state
        // stays.
        if (ChoosesHeroine()) SelectState = SelectHeroine;
    }
    DrawArrows(290, 450, 100);
    DrawFairyPortrait();
    DrawSkillPicture(fairyAtStart);
    DrawFairyWriting();
}

void RunSkillChoice() {
    DrawBody();
    DrawNamePlate();
    DrawFrame();
    DrawStatBars(FairyCursor, -1);
    DrawDimmedItemRow();
    DrawFairyPortrait();
    DrawFairyWriting();
    // The count is the highest skill plus one, so a fairy at level 0 offers only skill 0.
    MoveKickedCursor(SkillCursor, HighestSkill() + 1);
    if (Pressed(KeyMasks[0])) {
        Play(DecideSound);
        // After the third decide the slot cursor reaches 3, which moves to the item choice; the
        // clamp keeps that 3 from indexing past SkillSlots.
        SkillSlots[Bounded(SkillSlotCursor, 0, 2)] = ShownSkill(SkillCursor);
        SkillSlotCursor += 1;
        if (SkillSlotCursor > 2) SelectState = SelectItem;   // the cursor stays for the next slot
    }
    if (Pressed(KeyMasks[1])) {
        Play(CancelSound);
        SkillSlotCursor -= 1;
        if (SkillSlotCursor < 0) {
            SkillSlotCursor = 0;
            SkillCursor = 0;
            SelectState = SelectFairy;
        } else {
            // That slot is chosen again, starting from its earlier choice.
            SkillCursor = SkillSlots[Bounded(SkillSlotCursor, 0, 2)];
        }
    }
    DrawArrows(340, 545, 300);
    DrawSkillPicture(FairyCursor);
    // Drawn after the input, so the icons already show this frame's decide or cancel.
    if (SkillSlotCursor <= 0) {
        DrawSkillIcon(0, SkillCursor);
    } else if (SkillSlotCursor == 1) {
        DrawSkillIcon(0, SkillSlots[0]);
        DrawSkillIcon(1, SkillCursor);
    } else {
        DrawSkillIcon(0, SkillSlots[0]);
        DrawSkillIcon(1, SkillSlots[1]);
        DrawSkillIcon(2, SkillCursor);
    }
}

// The item choice and the fade-out after it share one screen.
void RunItemChoice() {
    // While fading out, the whole screen keeps being drawn under the fade; the prologue state
    // follows the frame the fade completes.
    if (SelectState == SelectFadeOut && FadeOutScreen(kSelectFadeOutStep)) SelectState = SelectPrologue;
    DrawBody();
    DrawNamePlate();
    DrawFrame();
    DrawStatBars(FairyCursor, ItemCursor);
    DrawFairyPortrait();
    DrawFairyWriting();
    DrawSkillPicture(FairyCursor);
    DrawSkillIcon(0, SkillSlots[0]);
    DrawSkillIcon(1, SkillSlots[1]);
    // The third icon uses SkillCursor, which still holds the third slot's choice because the
    // cursor is left in place after that decide.
    DrawSkillIcon(2, SkillCursor);
    if (SelectState == SelectItem) {
        if (Pressed(PadRight)) {
            Play(CursorSound);
            ItemCursor = StepForward(ItemCursor, kItems);
        }
        if (Pressed(PadLeft)) {
            Play(CursorSound);
            ItemCursor = StepBack(ItemCursor, kItems);
        }
        if (Pressed(KeyMasks[0])) {
            Play(ItemDecideSound);
            // A locked item under the cursor equips "none".
            EquippedItem = ShownItem(ItemCursor);
            // Only a new story run fades out into the prologue; any other run goes straight to the
            // stage fade-in.
            SelectState = StoryRunStart() ? SelectFadeOut : SelectStageFadeIn;
        }
        if (Pressed(KeyMasks[1])) {
            // All three skills are chosen again.
            Play(CancelSound);
            // The slot cursor restarts at 0, so every slot is chosen again from skill 0.
            SkillSlotCursor = 0;
            SkillCursor = 0;
            SelectState = SelectSkills;
        }
    }
    if (SelectState == SelectItem) {
        for (int i = 0; i < kItems; ++i) {
            Tint(i == ItemCursor ? kLit : kDimmed);
            DrawItemIcon(kItemRowX + kItemSpacing * i, kItemRowY, i);
            Tint(kLit);
        }
    } else {
        Tint(kLit);
        for (int i = 0; i < kItems; ++i) DrawItemIcon(kItemRowX + kItemSpacing * i, kItemRowY, i);
    }
    DrawItemIcon(kChosenItemX, kChosenItemY, ItemCursor);
}

void RunStageFadeIn() {
    if (FadeInScreen(kPrologueFadeStep)) {
        // The state goes back to the fade-in so the next visit starts fresh, and BattleState hands
        // the frame over to the stage load.
        SelectState = SelectFadeIn;
        BattleState = BattleStageLoad;
    }
}

}  // namespace

void LoadSelectScreen() {
    // Every earlier handle becomes invalid at this point, which is why the menu sounds are loaded
    // again below.
    DeleteAllImages(0);
    DeleteAllSounds(0);
    static const char* const kBodies[HeroineCount] = {
        "img\\char_2d\\tuki_body.png", "img\\char_2d\\miko_body.png", "img\\char_2d\\sayo_body.png",
        "img\\char_2d\\hika_body.png"};
    for (int h = 0; h < HeroineCount; ++h) BodySheets[h] = LoadImageFile(kBodies[h]);
    SelectFrame = LoadImageFile("img\\select\\frame.bmp");
    StatBarPicture = LoadImageFile("img\\select\\ste_ba.bmp");
    LoadDividedImageFile("img\\select\\fairy.png", 5, 5, 1, 150, 180, FairyPortraits);
    static const char* const kSkillPictures[kFairies] = {
        "img\\select\\citrine_pic.png", "img\\select\\ruby_pic.png", "img\\select\\amethyst_pic.png",
        "img\\select\\peridot_pic.png", "img\\select\\larimae_pic.png"};
    // Each fairy has its own sheet of five skill pictures, one per skill level.
    for (int f = 0; f < kFairies; ++f) LoadDividedImageFile(kSkillPictures[f], 5, 5, 1, 360, 246, SkillPictures[f]);
    static const char* const kSkillIcons[kFairies] = {
        "img\\citrine_spicon.bmp", "img\\ruby_spicon.bmp", "img\\amethyst_spicon.bmp", "img\\peridot_spicon.bmp",
        "img\\larimae_spicon.bmp"};
    for (int f = 0; f < kFairies; ++f) LoadDividedImageFile(kSkillIcons[f], 5, 5, 1, 29, 29, SelectSkillIcons[f]);
    LoadDividedImageFile("img\\select\\fairy_writing.png", 5, 5, 1, 146, 124, FairyWritings);
    PrologueBack = LoadImageFile("img\\select\\prologue_back.bmp");
    PrologueOpening = LoadImageFile("img\\select\\prologue_op.png");
    static const char* const kPrologues[HeroineCount] = {
        "img\\select\\prologue_tuki.png", "img\\select\\prologue_miko.png", "img\\select\\prologue_sayo.png",
        "img\\select\\prologue_hika.png"};
    for (int h = 0; h < HeroineCount; ++h) ProloguePictures[h] = LoadImageFile(kPrologues[h]);
    LoadDividedImageFile("img\\select\\cursor.bmp", 2, 2, 1, 14, 18, SelectArrows);
    LoadDividedImageFile("img\\select\\name.png", 4, 1, 4, 88, 18, NamePlates);
    LoadDividedImageFile("img\\select\\item_icon.bmp", 8, 8, 1, 35, 29, ItemIcons);
    // The state machine always restarts at the fade-in, whatever state it was left in.
    SelectState = SelectFadeIn;
    SelectedSkillSlot = 0;
    PlayMusicFile("music\\bgm\\chsel.mp3", 3);
    CursorSound = LoadSoundFile("music\\se\\cursor.mp3", 3, -1);
    DecideSound = LoadSoundFile("music\\se\\decide2.mp3", 3, -1);
    CancelSound = LoadSoundFile("music\\se\\cancel1.mp3", 3, -1);
    ItemDecideSound = LoadSoundFile("music\\se\\decide1.mp3", 3, -1);
}

void RunSelectScreen() {
    FillScreen();
    switch (SelectState) {
        case SelectFadeIn: RunFadeIn(); break;
        case SelectHeroine: RunHeroineChoice(); break;
        case SelectFairy: RunFairyChoice(); break;
        case SelectSkills: RunSkillChoice(); break;
        // The item choice and its fade-out share one handler, which tells them apart by
        // SelectState.
        case SelectItem:
        case SelectFadeOut: RunItemChoice(); break;
        case SelectPrologue:
            if (RunPrologue()) SelectState = SelectStageFadeIn;
            break;
        case SelectStageFadeIn: RunStageFadeIn(); break;
        // Any unknown state restarts the machine at the fade-in.
        default: SelectState = SelectFadeIn; break;
    }
}

bool RunPrologue() {
    // Only steps 3 to 5 use the heroine's picture, but it is looked up every frame.
    const int story = ProloguePictures[HeroineRow()];
    // The backdrop sits under every step, including the picture fades.
    DrawImageAtPoint(0, 0, PrologueBack, 1);
    switch (PrologueStep) {
        case 0:
            DrawImageAtPoint(0, 0, PrologueOpening, 1);
            // Step 0 fades the whole screen in over the opening; step 1 then waits for decide.
            if (FadeInScreen(kPrologueFadeStep)) PrologueStep = 1;
            break;
        case 1:
            DrawImageAtPoint(0, 0, PrologueOpening, 1);
            if (Pressed(KeyMasks[0])) PrologueStep = 2;
            break;
        case 2:
            // Steps 2 and 3 fade the opening picture out and then the heroine's picture in.
            if (FadeOutPicture(PrologueOpening, 0, 0, kPrologueFadeStep)) PrologueStep = 3;
            break;
        case 3:
            if (FadeInPicture(story, 0, 0, kPrologueFadeStep)) PrologueStep = 4;
            break;
        case 4:
            DrawImageAtPoint(0, 0, story, 1);
            if (Pressed(KeyMasks[0])) PrologueStep = 5;
            break;
        case 5:
            DrawImageAtPoint(0, 0, story, 1);
            if (FadeOutScreen(kPrologueFadeStep)) {
                // The step goes back to 0 so the next run's prologue starts from the opening
                // again.
                PrologueStep = 0;
                return true;
            }
            break;
        default:
            PrologueStep = 0;
            break;
    }
    return false;
}
