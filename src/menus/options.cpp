#include "menus/options.h"

#include "frame/demo.h"
#include "frame/fades.h"
#include "frame/input.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/title.h"
#include "platform/kit.h"

bool OptionChoicesTaken;
int OptionsLoaded;
int OptionTab;
uint8_t SettingsPageActive;
int SettingsRow;
int KeyAssignStep;
int DifficultyChoice;
uint8_t VoiceChoice;
uint8_t WindowChoice;

int DifficultyPictures[4];
int KeyPictures[13];
int OptionTabs[3];
int ScreenModePictures[3];
int VoicePictures[3];
int ScoreRankLabels[5];
int ScoreFairyIcons[5];
int ScoreDigits[11];
int ScoreDifficultyPictures[3];
int OptionsBack;
int ScoreBack;
int CreditsPicture;

namespace {

constexpr int kTabX[3] = {30, 165, 300};
constexpr int kTabY = 5;

// Where each role's name and button stand: shot, skill, special, bomb.
constexpr int kRoleNameAt[4][2] = {{100, 130}, {350, 130}, {100, 165}, {350, 165}};
constexpr int kRoleButtonAt[4][2] = {{235, 130}, {485, 130}, {235, 165}, {485, 165}};

constexpr int kTableOrigins[4][2] = {{35, 130}, {35, 305}, {345, 130}, {345, 305}};   // by heroine

// The buttons as they were when the running key assignment began.
int masksBeforeAssignment[4];
int32_t numbersBeforeAssignment[4];

void Tint(int v) { SetDrawTint(v, v, v); }

bool Pressed(int mask) { return PollButtonPress(PadKeyboardAndFirst, mask) == 1; }

// A piece of a sheet, or nothing for a value outside it.
int Piece(const int* pieces, int count, int index) { return index >= 0 && index < count ? pieces[index] : -1; }

int ButtonPicture(int row) { return Piece(KeyPictures, 13, KeyNumbers[row]); }

void DrawTab(int tab) { DrawImageAtPoint(kTabX[tab], kTabY, OptionTabs[tab], 1); }

// The other two labels at the tint the caller left (150), then the page's
// background and its own label at full tint.
void DrawTabFrame(int tab, int background) {
    for (int t = 0; t < 3; ++t) {
        if (t != tab) DrawTab(t);
    }
    Tint(255);
    DrawImageAtPoint(0, 0, background, 1);
    DrawTab(tab);
}

// The picture number of a single button, 5 (0x10) to 12 (0x800); 0 otherwise.
int SingleButtonNumber(int mask) {
    for (int bit = 0; bit < 8; ++bit) {
        if (mask == (0x10 << bit)) return 5 + bit;
    }
    return 0;
}

// One frame of the key assignment while it asks for a role's button. The pad
// is read directly, level and not edge, outside the recorded input.
void TakeAssignedButton() {
    // Buttons only: a direction still held (the right press that opened the
    // assignment, say) would make a role's mask answer to that direction.
    constexpr int kButtonBits = 0x0ff0;
    const int v = ReadPadState(PadKeyboardAndFirst) & kButtonBits;
    if (v < 0x10 || v > 0x800) return;
    KeyAssignStep += 1;
    const int k = KeyAssignStep;   // 2..5: the row of the role just asked
    const int number = SingleButtonNumber(v);
    if (number != 0) KeyNumbers[k] = number;
    KeyMasks[k - 2] = v;
    // The same button may not serve two roles: that role is asked again. Two
    // masks that share a bit count as the same button too, or a held pair
    // could make decide and cancel fire together and lock the menus.
    for (int j = 2; j < k; ++j) {
        if (KeyNumbers[j] == KeyNumbers[k] || (KeyMasks[j - 2] & v) != 0) {
            KeyAssignStep -= 1;
            break;
        }
    }
}

void RunKeyRow() {
    if (SettingsPageActive != 0) DrawImageAtPoint(70, 100, KeyPictures[0], 1);
    // Only a finished assignment lets the row start another.
    if (SettingsPageActive != 0 && KeyAssignStep == 0 && Pressed(PadRight)) {
        PlaySoundHandle(CursorSound, 1, 1);
        KeyAssignStep = 1;
        for (int role = 0; role < 4; ++role) {
            masksBeforeAssignment[role] = KeyMasks[role];
            numbersBeforeAssignment[role] = KeyNumbers[2 + role];
        }
    }
    if (KeyAssignStep < 1) return;

    for (int role = 0; role < 4; ++role) {
        Tint(role + 1 == KeyAssignStep ? 255 : 150);
        DrawImageAtPoint(kRoleNameAt[role][0], kRoleNameAt[role][1], KeyPictures[1 + role], 1);
    }
    Tint(255);

    TakeAssignedButton();

    // The buttons taken so far, the fourth completing the assignment.
    const int step = KeyAssignStep;
    if (step >= 5) KeyAssignStep = 0;
    for (int row = 5; row >= 2; --row) {
        if (step >= row) DrawImageAtPoint(kRoleButtonAt[row - 2][0], kRoleButtonAt[row - 2][1], ButtonPicture(row), 1);
    }
}

// Left and right on a value row; `cycle` gives the new choice.
template <typename Cycle>
void RunValueRow(int label, int x, int y, Cycle cycle) {
    DrawImageAtPoint(x, y, label, 1);
    if (Pressed(PadLeft)) {
        PlaySoundHandle(CursorSound, 1, 1);
        cycle(-1);
    }
    if (Pressed(PadRight)) {
        PlaySoundHandle(CursorSound, 1, 1);
        cycle(1);
    }
}

}  // namespace

void RunOptions() {
    Tint(255);
    DrawRectangle(0, 0, 640, 480, PackColour(34, 38, 53), 1);
    DrawImageAtPoint(0, 0, TitleBackdrop, 1);
    if (OptionsLoaded == 0) {
        LoadOptions();
    } else {
        UpdateOptionTabs();
    }
}

void LoadOptions() {
    LoadDividedImageFile("img\\option\\difficulty.png", 4, 1, 4, 68, 20, DifficultyPictures);
    LoadDividedImageFile("img\\option\\key_con.png", 13, 1, 13, 134, 20, KeyPictures);
    LoadDividedImageFile("img\\option\\menu.bmp", 3, 1, 3, 132, 48, OptionTabs);
    LoadDividedImageFile("img\\option\\screen_size.png", 3, 1, 3, 118, 20, ScreenModePictures);
    LoadDividedImageFile("img\\option\\voic.png", 3, 1, 3, 52, 20, VoicePictures);
    LoadDividedImageFile("img\\option\\score_rank.png", 5, 1, 5, 20, 14, ScoreRankLabels);
    LoadDividedImageFile("img\\option\\score_fairy.bmp", 5, 5, 1, 17, 16, ScoreFairyIcons);
    LoadDividedImageFile("img\\option\\score_num.png", 11, 11, 1, 10, 15, ScoreDigits);
    LoadDividedImageFile("img\\option\\score_diff.png", 3, 1, 3, 52, 16, ScoreDifficultyPictures);
    OptionsBack = LoadImageFile("img\\option\\back.bmp");
    ScoreBack = LoadImageFile("img\\option\\score.bmp");
    CreditsPicture = LoadImageFile("img\\option\\credit.bmp");
    OptionsLoaded += 1;
}

void UpdateOptionTabs() {
    if (SettingsPageActive == 0) {
        if (Pressed(PadLeft)) {
            PlaySoundHandle(CursorSound, 1, 1);
            OptionTab = OptionTab <= 0 ? 2 : OptionTab - 1;
        }
        if (Pressed(PadRight)) {
            PlaySoundHandle(CursorSound, 1, 1);
            OptionTab = OptionTab >= 2 ? 0 : OptionTab + 1;
        }
        if (OptionTab == OptionTabSettings && Pressed(KeyMasks[0])) {
            PlaySoundHandle(DecideSound, 1, 1);
            SettingsPageActive = 1;
        }
        if (Pressed(KeyMasks[1])) {
            PlaySoundHandle(CancelSound, 1, 1);
            TitleState = TitleStateMenu;
            OptionTab = OptionTabSettings;
        }
    }
    Tint(150);
    switch (OptionTab) {
        case OptionTabSettings: RunSettingsPage(); break;
        case OptionTabScores: DrawScoreTables(); break;
        case OptionTabCredits: DrawCredits(); break;
        default: OptionTab = OptionTabSettings; break;
    }
}

void RunSettingsPage() {
    if (!OptionChoicesTaken) {
        OptionChoicesTaken = true;
        VoiceChoice = VoiceOn;
        WindowChoice = WindowMode;
        DifficultyChoice = Difficulty;
    }
    DrawTabFrame(OptionTabSettings, OptionsBack);

    if (SettingsPageActive != 0 && KeyAssignStep == 0) {
        if (Pressed(PadUp)) {
            PlaySoundHandle(CursorSound, 1, 1);
            SettingsRow = SettingsRow <= 0 ? 3 : SettingsRow - 1;
        }
        if (Pressed(PadDown)) {
            PlaySoundHandle(CursorSound, 1, 1);
            SettingsRow = SettingsRow >= 3 ? 0 : SettingsRow + 1;
        }
        if (Pressed(KeyMasks[1])) {
            PlaySoundHandle(CancelSound, 1, 1);
            SettingsPageActive = 0;
            SettingsRow = SettingsRowKeys;
        }
    }

    Tint(150);
    DrawImageAtPoint(70, 100, KeyPictures[0], 1);
    DrawImageAtPoint(70, 210, DifficultyPictures[0], 1);
    DrawImageAtPoint(70, 280, VoicePictures[0], 1);
    DrawImageAtPoint(70, 350, ScreenModePictures[0], 1);

    constexpr int kDifficultyX[3] = {100, 195, 265};
    for (int d = 0; d < 3; ++d) {
        Tint(DifficultyChoice == d ? 255 : 150);
        DrawImageAtPoint(kDifficultyX[d], 240, DifficultyPictures[1 + d], 1);
    }
    Tint(VoiceChoice != 0 ? 255 : 150);
    DrawImageAtPoint(100, 310, VoicePictures[1], 1);
    Tint(VoiceChoice == 0 ? 255 : 150);
    DrawImageAtPoint(155, 310, VoicePictures[2], 1);
    Tint(WindowChoice != 0 ? 255 : 150);
    DrawImageAtPoint(100, 380, ScreenModePictures[1], 1);
    Tint(WindowChoice == 0 ? 255 : 150);
    DrawImageAtPoint(200, 380, ScreenModePictures[2], 1);
    Tint(255);

    if (KeyAssignStep == 0) {
        for (int role = 0; role < 4; ++role) {
            DrawImageAtPoint(kRoleNameAt[role][0], kRoleNameAt[role][1], KeyPictures[1 + role], 1);
            DrawImageAtPoint(kRoleButtonAt[role][0], kRoleButtonAt[role][1], ButtonPicture(2 + role), 1);
        }
    }

    switch (SettingsRow) {
        case SettingsRowKeys:
            RunKeyRow();
            break;
        case SettingsRowDifficulty:
            RunValueRow(DifficultyPictures[0], 70, 210, [](int by) {
                DifficultyChoice += by;
                if (DifficultyChoice < 0) DifficultyChoice = 2;
                if (DifficultyChoice > 2) DifficultyChoice = 0;
            });
            Difficulty = DifficultyChoice;
            break;
        case SettingsRowVoice:
            RunValueRow(VoicePictures[0], 70, 280, [](int) { VoiceChoice = VoiceChoice != 0 ? 0 : 1; });
            VoiceOn = VoiceChoice;
            break;
        case SettingsRowScreenMode:
            RunValueRow(ScreenModePictures[0], 70, 350, [](int) { WindowChoice = WindowChoice != 0 ? 0 : 1; });
            WindowMode = WindowChoice;
            break;
        default:
            SettingsRow = SettingsRowKeys;
            break;
    }
}

void DrawScoreTables() {
    DrawTabFrame(OptionTabScores, ScoreBack);
    for (int h = 0; h < 4; ++h) {
        const int x = kTableOrigins[h][0];
        const int y = kTableOrigins[h][1];
        for (int i = 0; i < 5; ++i) {
            const int row = y + 25 * i;
            DrawImageAtPoint(x, row, ScoreRankLabels[i], 1);
            DrawImageAtPoint(x + 22, row - 1, Piece(ScoreFairyIcons, 5, StoryFairy[h][i]), 1);
            DrawSevenDigitNumber(x + 44, row - 1, ScoreDigits, StoryScores[h][i], 11);
            DrawImageAtPoint(x + 130, row - 3, Piece(ScoreDifficultyPictures, 3, StoryDifficulty[h][i]), 1);
        }
    }
}

void DrawCredits() { DrawTabFrame(OptionTabCredits, CreditsPicture); }

void FollowWindowModeSwitch() {
    const int windowed = TakeWindowModeSwitch();
    if (windowed < 0) return;
    WindowMode = static_cast<uint8_t>(windowed);
    WindowChoice = WindowMode;
    // A demo may play under settings that are not the player's own.
    if (DemoActive == 0) SaveSettings();
}

void UndoUnfinishedKeyAssignment() {
    // A half-done assignment can give two roles one button: the finished one
    // stands.
    if (KeyAssignStep == 0) return;
    for (int role = 0; role < 4; ++role) {
        KeyMasks[role] = masksBeforeAssignment[role];
        KeyNumbers[2 + role] = numbersBeforeAssignment[role];
    }
    KeyAssignStep = 0;
}
