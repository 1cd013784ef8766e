#include "menus/select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/items.h"
#include "flow/main_loop.h"
#include "flow/story_progress.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/menu_fixture.h"
#include "menus/title.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

class Select : public MenuScene {
protected:
    void SetUp() override {
        MenuScene::SetUp();
        scene_ = [] { RunSelectScreen(); };
        TopScene = SceneBattle;
        BattleState = BattleSelect;
        for (const char* sound : {"cursor", "decide1", "decide2", "cancel1"})
            WriteSound(std::string("music/se/") + sound + ".mp3");
        // Every picture at a size its pieces fit, so each piece has a handle of its own.
        for (const char* h : {"tuki", "miko", "sayo", "hika"}) {
            WriteImage(std::string("img/char_2d/") + h + "_body.png", 500, 580);
            WriteImage(std::string("img/select/prologue_") + h + ".png", 640, 480);
        }
        for (const char* f : {"citrine", "ruby", "amethyst", "peridot", "larimae"}) {
            WriteImage(std::string("img/select/") + f + "_pic.png", 1800, 246);
            WriteImage(std::string("img/") + f + "_spicon.bmp", 145, 29);
        }
        WriteImage("img/select/frame.bmp", 640, 480);
        WriteImage("img/select/ste_ba.bmp", 300, 8);
        WriteImage("img/select/fairy.png", 750, 180);
        WriteImage("img/select/fairy_writing.png", 730, 124);
        WriteImage("img/select/prologue_back.bmp", 640, 480);
        WriteImage("img/select/prologue_op.png", 640, 480);
        WriteImage("img/select/cursor.bmp", 28, 18);
        WriteImage("img/select/name.png", 88, 72);
        WriteImage("img/select/item_icon.bmp", 280, 29);
    }

    // Sets the screen up and runs its fade-in; one more pass lets every
    // button be seen up, so the next press reports.
    void Open(uint8_t freeMode = 0, int stageIndex = 0) {
        FreeMode = freeMode;
        StageIndex = StageSetIndex = stageIndex;
        LoadSelectScreen();
        for (int i = 0; i < 100 && SelectState == SelectFadeIn; ++i) Pass();
        Pass();
    }

    // Straight to the given state of a first story stage, the earlier
    // choices made with their defaults.
    void OpenAt(int state) {
        Open();
        if (state >= SelectFairy) Tap(kDecide);
        if (state >= SelectSkills) Tap(kDecide);
        for (int slot = 0; slot < 3 && state >= SelectItem; ++slot) Tap(kDecide);
        ASSERT_EQ(SelectState, state);
    }

    // The widths of the five stat bars as the last pass drew them.
    static std::vector<int> BarWidths() {
        std::vector<int> widths;
        for (int i = 0; i < StatBarCount; ++i) {
            const std::string start =
                "draw part " + std::to_string(StatBarPicture) + " at 55," + std::to_string(357 + 22 * i) + " from 0,0 size ";
            for (const std::string& line : HeadlessLog())
                if (line.rfind(start, 0) == 0) widths.push_back(std::stoi(line.substr(start.size())));
        }
        return widths;
    }

    static std::string Draw(int picture, int x, int y) {
        return "draw " + std::to_string(picture) + " at " + std::to_string(x) + "," + std::to_string(y);
    }
    static bool Drawn(int picture, int x, int y) { return Logged(Draw(picture, x, y)); }
};

TEST_F(Select, SetUpReleasesAllThenLoadsInOrder) {
    SelectState = SelectItem;
    SelectedSkillSlot = 2;
    ClearHeadlessLog();
    LoadSelectScreen();
    std::vector<std::string> order;
    for (const std::string& line : HeadlessLog()) {
        if (line.rfind("load ", 0) == 0 || line.rfind("delete all", 0) == 0 || line.rfind("music ", 0) == 0)
            order.push_back(line.substr(0, line.find(" -> ")));
    }
    const std::vector<std::string> want = {
        "delete all images", "delete all sounds",
        "load image img\\char_2d\\tuki_body.png", "load image img\\char_2d\\miko_body.png",
        "load image img\\char_2d\\sayo_body.png", "load image img\\char_2d\\hika_body.png",
        "load image img\\select\\frame.bmp", "load image img\\select\\ste_ba.bmp",
        "load divided img\\select\\fairy.png 5",
        "load divided img\\select\\citrine_pic.png 5", "load divided img\\select\\ruby_pic.png 5",
        "load divided img\\select\\amethyst_pic.png 5", "load divided img\\select\\peridot_pic.png 5",
        "load divided img\\select\\larimae_pic.png 5",
        "load divided img\\citrine_spicon.bmp 5", "load divided img\\ruby_spicon.bmp 5",
        "load divided img\\amethyst_spicon.bmp 5", "load divided img\\peridot_spicon.bmp 5",
        "load divided img\\larimae_spicon.bmp 5",
        "load divided img\\select\\fairy_writing.png 5",
        "load image img\\select\\prologue_back.bmp", "load image img\\select\\prologue_op.png",
        "load image img\\select\\prologue_tuki.png", "load image img\\select\\prologue_miko.png",
        "load image img\\select\\prologue_sayo.png", "load image img\\select\\prologue_hika.png",
        "load divided img\\select\\cursor.bmp 2", "load divided img\\select\\name.png 4",
        "load divided img\\select\\item_icon.bmp 8",
        "music music\\bgm\\chsel.mp3",
        "load sound music\\se\\cursor.mp3", "load sound music\\se\\decide2.mp3",
        "load sound music\\se\\cancel1.mp3", "load sound music\\se\\decide1.mp3",
    };
    EXPECT_EQ(order, want);
    EXPECT_EQ(SelectState, SelectFadeIn);
    EXPECT_EQ(SelectedSkillSlot, 0);
    EXPECT_GT(ItemDecideSound, DecideSound);
}

TEST_F(Select, FadeInOpensOnTheHeroineOrOnTheFairyInALaterStage) {
    const struct {
        const char* what;
        uint8_t freeMode;
        int stageIndex;
        int wantState;
        int wantHeroineCursor, wantFairyCursor;
    } cases[] = {
        {"first story stage", 0, 0, SelectHeroine, 0, 0},
        {"free mode, a later stage", 1, 3, SelectHeroine, 0, 0},
        {"later story stage keeps both cursors", 0, 2, SelectFairy, 2, 1},
    };
    for (const auto& c : cases) {
        FreeMode = c.freeMode;
        StageIndex = c.stageIndex;
        HeroineCursor = 2;
        FairyCursor = 1;
        SkillCursor = SkillSlotCursor = 3;
        ItemCursor = 1;
        ArrowKickCountdown = -4;
        LoadSelectScreen();
        // FadeInScreen(10) ends on its 26th call; nothing but the fill is drawn meanwhile.
        for (int i = 1; i <= 25; ++i) {
            ClearHeadlessLog();
            Pass();
            ASSERT_EQ(SelectState, SelectFadeIn) << c.what;
            EXPECT_TRUE(LinesStartingWith("draw").empty()) << c.what;
        }
        Pass();
        EXPECT_EQ(SelectState, c.wantState) << c.what;
        EXPECT_EQ(HeroineCursor, c.wantHeroineCursor) << c.what;
        EXPECT_EQ(FairyCursor, c.wantFairyCursor) << c.what;
        EXPECT_EQ(SkillCursor, 0) << c.what;
        EXPECT_EQ(SkillSlotCursor, 0) << c.what;
        EXPECT_EQ(ItemCursor, ItemNone) << c.what;
        EXPECT_EQ(ArrowKickCountdown, 5) << c.what;
    }
}

TEST_F(Select, HeroineCursorWrapsOverTheHeroinesOffered) {
    const struct {
        int available;
        std::vector<std::pair<uint32_t, int>> moves;   // press -> cursor after it
    } cases[] = {
        {3, {{kLeft, 2}, {kRight, 0}, {kRight, 1}, {kRight, 2}, {kRight, 0}}},
        {4, {{kLeft, 3}, {kRight, 0}}},
        // Values the settings never hold still keep the cursor on a heroine.
        {0, {{kRight, 0}, {kLeft, 0}}},
        {9, {{kLeft, 3}, {kRight, 0}}},
    };
    for (const auto& c : cases) {
        HeroinesAvailable = c.available;
        Open();
        for (const auto& [pad, want] : c.moves) {
            ClearHeadlessLog();
            Tap(pad);
            EXPECT_EQ(HeroineCursor, want) << c.available;
            EXPECT_EQ(Played(CursorSound), 1);
        }
    }
}

TEST_F(Select, HeroineDecideAndCancel) {
    HeroinesAvailable = 4;
    Open();
    Tap(kRight);
    Tap(kRight);
    ClearHeadlessLog();
    Tap(kDecide);
    EXPECT_EQ(HeroineId, 2);
    EXPECT_EQ(SelectState, SelectFairy);
    EXPECT_EQ(Played(DecideSound), 1);

    const struct {
        uint8_t freeMode;
        int wantTitleState;
        bool titleMusic;
    } cases[] = {{0, TitleStateLoad, false}, {1, TitleStateFreeMode, true}};
    for (const auto& c : cases) {
        Open(c.freeMode);
        ClearHeadlessLog();
        Pass(kCancel);
        EXPECT_EQ(Played(CancelSound), 1);
        EXPECT_EQ(SelectState, SelectFadeIn);
        EXPECT_EQ(BattleState, BattleSelectStart);
        EXPECT_EQ(TopScene, SceneTitle);
        EXPECT_EQ(TitleState, c.wantTitleState);
        EXPECT_TRUE(Logged("stop music"));
        EXPECT_EQ(Logged("music music\\bgm\\title.mp3 -> -1"), c.titleMusic);
    }

    // Decide and cancel in one frame: the cancel follows the decide.
    HeroineId = 0;
    Open();
    Tap(kRight);
    Pass(kDecide | kCancel);
    EXPECT_EQ(HeroineId, 1);
    EXPECT_EQ(TopScene, SceneTitle);
    EXPECT_EQ(SelectState, SelectFadeIn);
}

TEST_F(Select, FairyChoice) {
    FairiesAvailable = 3;
    OpenAt(SelectFairy);
    const std::vector<std::pair<uint32_t, int>> moves = {{kLeft, 2}, {kRight, 0}, {kRight, 1}};
    for (const auto& [pad, want] : moves) {
        Tap(pad);
        EXPECT_EQ(FairyCursor, want);
    }
    FairiesAvailable = 5;
    Tap(kLeft);
    Tap(kLeft);
    EXPECT_EQ(FairyCursor, 4);
    Tap(kRight);
    EXPECT_EQ(FairyCursor, 0);
    Tap(kLeft);
    ClearHeadlessLog();
    Tap(kDecide);
    EXPECT_EQ(FairyId, 8);
    EXPECT_EQ(SelectState, SelectSkills);
    EXPECT_EQ(Played(DecideSound), 1);

    // Cancel: back to the heroine in a first stage or free mode; in a later
    // story stage only the sound.
    const struct {
        uint8_t freeMode;
        int stageIndex;
        int wantState;
    } cases[] = {{0, 0, SelectHeroine}, {1, 2, SelectHeroine}, {0, 2, SelectFairy}};
    for (const auto& c : cases) {
        Open(c.freeMode, c.stageIndex);
        if (SelectState == SelectHeroine) Tap(kDecide);
        ASSERT_EQ(SelectState, SelectFairy);
        ClearHeadlessLog();
        Tap(kCancel);
        EXPECT_EQ(SelectState, c.wantState);
        EXPECT_EQ(TopScene, SceneBattle);
        EXPECT_EQ(Played(CancelSound), 1);
    }
}

// Values the settings never hold still keep the cursor, and the fairy it
// decides, within the five fairies.
TEST_F(Select, FairyCursorStaysOnAFairyWhateverTheSettingsHold) {
    const struct {
        int available;
        std::vector<std::pair<uint32_t, int>> moves;   // press -> cursor after it
        int wantFairyId;
    } cases[] = {
        {0, {{kRight, 0}, {kLeft, 0}}, 4},
        {-2, {{kLeft, 0}, {kRight, 0}}, 4},
        {9, {{kLeft, 4}, {kRight, 0}, {kLeft, 4}}, 8},
    };
    for (const auto& c : cases) {
        FairiesAvailable = c.available;
        OpenAt(SelectFairy);
        for (const auto& [pad, want] : c.moves) {
            ClearHeadlessLog();
            Tap(pad);
            EXPECT_EQ(FairyCursor, want) << c.available;
            EXPECT_EQ(Played(CursorSound), 1) << c.available;
            EXPECT_TRUE(Drawn(FairyPortraits[want], 300, 25)) << c.available;
        }
        Tap(kDecide);
        EXPECT_EQ(FairyId, c.wantFairyId) << c.available;
    }
}

// Right, left, decide and cancel pressed in one frame are handled in that
// order by the state the frame began in. The directions share one press
// slot, so only the right press reports.
TEST_F(Select, EveryButtonInOneFrame) {
    HeroinesAvailable = 3;
    FairiesAvailable = 3;
    FairyLevel[4] = 2;
    const uint32_t all = kRight | kLeft | kDecide | kCancel;
    const struct {
        const char* what;
        int state;
        int slot;   // skill slot in hand
        int wantState, wantSlot;
        int wantTopScene;
        int wantHeroine, wantFairyId, wantItem, wantSkillCursor;   // -1: untouched
    } cases[] = {
        // Heroine 1 is decided, then the cancel leaves for the title.
        {"heroine", SelectHeroine, 0, SelectFadeIn, 0, SceneTitle, 1, -1, -1, -1},
        // Fairy 1 is decided, then the cancel goes back to the heroine.
        {"fairy", SelectFairy, 0, SelectHeroine, 0, SceneBattle, -1, 5, -1, -1},
        // The third slot takes skill 1, then the cancel reopens it on that
        // skill: the item state with the third slot in hand.
        {"last skill", SelectSkills, 2, SelectItem, 2, SceneBattle, -1, -1, -1, 1},
        // Item 0, locked, is decided as none, then the cancel takes the skills again.
        {"item", SelectItem, 3, SelectSkills, 0, SceneBattle, -1, -1, ItemNone, 0},
    };
    for (const auto& c : cases) {
        OpenAt(c.state);
        if (c.state == SelectSkills) {
            Tap(kDecide), Tap(kDecide);   // slots 0 and 1: skill 0
        }
        ASSERT_EQ(SkillSlotCursor, c.slot) << c.what;
        HeroineId = -1;
        FairyId = -1;
        EquippedItem = -1;
        ClearHeadlessLog();
        Pass(all);
        EXPECT_EQ(SelectState, c.wantState) << c.what;
        EXPECT_EQ(SkillSlotCursor, c.wantSlot) << c.what;
        EXPECT_EQ(TopScene, c.wantTopScene) << c.what;
        EXPECT_EQ(Played(CursorSound), 1) << c.what;
        EXPECT_EQ(Played(c.state == SelectItem ? ItemDecideSound : DecideSound), 1) << c.what;
        EXPECT_EQ(Played(CancelSound), 1) << c.what;
        EXPECT_EQ(HeroineId, c.wantHeroine) << c.what;
        EXPECT_EQ(FairyId, c.wantFairyId) << c.what;
        EXPECT_EQ(EquippedItem, c.wantItem) << c.what;
        if (c.wantSkillCursor >= 0) {
            EXPECT_EQ(SkillCursor, c.wantSkillCursor) << c.what;
        }
        if (c.state == SelectSkills) {
            EXPECT_EQ(SkillSlots[2], 1) << c.what;
        }
        TopScene = SceneBattle;
    }
}

TEST_F(Select, SkillCursorWrapsWithinTheFairysLevel) {
    const struct {
        int level;
        std::vector<std::pair<uint32_t, int>> moves;
    } cases[] = {
        {1, {{kRight, 1}, {kRight, 0}, {kLeft, 1}}},
        {0, {{kRight, 0}, {kLeft, 0}}},
        {4, {{kLeft, 4}, {kRight, 0}}},
        // Out of the table's range: held to skills 0-4.
        {9, {{kLeft, 4}, {kRight, 0}}},
        {-3, {{kRight, 0}, {kLeft, 0}}},
    };
    for (const auto& c : cases) {
        FairyLevel[4] = c.level;
        OpenAt(SelectSkills);
        ASSERT_EQ(FairyId, 4);
        for (const auto& [pad, want] : c.moves) {
            ClearHeadlessLog();
            Tap(pad);
            EXPECT_EQ(SkillCursor, want) << c.level;
            EXPECT_EQ(Played(CursorSound), 1) << c.level;   // every move sounds, also in place
        }
    }
}

// After a first win with citrine: hikari and peridot at the ends of their
// rows, and citrine's fifth skill, while ruby keeps to her own level.
TEST_F(Select, AWonRunOffersHikariPeridotAndTheFifthSkillOfItsFairy) {
    HeroineId = HeroineTukino;
    FairyId = 4;
    ApplyStoryWin();
    const struct {
        int fairyMoves;   // right presses from citrine
        int fairy, highestSkill;
    } cases[] = {{0, 4, 4}, {1, 5, 1}};
    for (const auto& c : cases) {
        Open();
        Tap(kLeft);
        EXPECT_EQ(HeroineCursor, HeroineHikari);
        Tap(kDecide);
        EXPECT_EQ(HeroineId, HeroineHikari);
        Tap(kLeft);
        EXPECT_EQ(FairyCursor, 3) << "peridot";
        Tap(kRight);
        for (int i = 0; i < c.fairyMoves; ++i) Tap(kRight);
        Tap(kDecide);
        ASSERT_EQ(FairyId, c.fairy);
        Tap(kLeft);
        EXPECT_EQ(SkillCursor, c.highestSkill) << c.fairy;
    }
}

TEST_F(Select, SkillSlotsFillAndUnwind) {
    FairyLevel[4] = 3;
    OpenAt(SelectSkills);
    // One skill decided three times fills all three slots.
    Tap(kRight);
    for (int i = 0; i < 3; ++i) Tap(kDecide);
    EXPECT_EQ(SelectState, SelectItem);
    EXPECT_EQ(SkillSlots[0], 1);
    EXPECT_EQ(SkillSlots[1], 1);
    EXPECT_EQ(SkillSlots[2], 1);
    EXPECT_EQ(SkillCursor, 1);
    // The item's cancel takes all three skills again, from the first slot.
    ItemCursor = 2;
    Tap(kCancel);
    EXPECT_EQ(SelectState, SelectSkills);
    EXPECT_EQ(SkillSlotCursor, 0);
    EXPECT_EQ(SkillCursor, 0);
    EXPECT_EQ(ItemCursor, 2);
    // Slots 0 and 1 get skills 2 and 3; a cancel reopens slot 1 on its choice.
    Tap(kRight), Tap(kRight), Tap(kDecide);
    Tap(kRight), Tap(kDecide);
    EXPECT_EQ(SkillSlotCursor, 2);
    ClearHeadlessLog();
    Tap(kCancel);
    EXPECT_EQ(Played(CancelSound), 1);
    EXPECT_EQ(SkillSlotCursor, 1);
    EXPECT_EQ(SkillCursor, 3);
    Tap(kCancel);
    EXPECT_EQ(SkillSlotCursor, 0);
    EXPECT_EQ(SkillCursor, 2);
    // Cancelling the first slot goes back to the fairy.
    Tap(kCancel);
    EXPECT_EQ(SelectState, SelectFairy);
    EXPECT_EQ(SkillSlotCursor, 0);
    EXPECT_EQ(SkillCursor, 0);
}

TEST_F(Select, ChosenSkillIconsFollowTheSlot) {
    FairyLevel[4] = 4;
    OpenAt(SelectSkills);
    const int* icons = SelectSkillIcons[0];
    Tap(kRight);
    ClearHeadlessLog();
    Pass();
    EXPECT_TRUE(Drawn(icons[1], 483, 168));
    Pass(kDecide);
    EXPECT_TRUE(Drawn(icons[1], 532, 168));   // the cursor's skill moves to the next slot
    Tap(kRight);
    Tap(kDecide);
    ClearHeadlessLog();
    Pass(kRight);
    EXPECT_TRUE(Drawn(icons[1], 483, 168));
    EXPECT_TRUE(Drawn(icons[2], 532, 168));
    EXPECT_TRUE(Drawn(icons[3], 582, 168));
}

TEST_F(Select, ItemChoice) {
    ItemUnlocked[6] = 1;
    ItemUnlocked[0] = 0;
    OpenAt(SelectItem);
    EXPECT_EQ(ItemCursor, ItemNone);
    const std::vector<std::pair<uint32_t, int>> moves = {{kRight, 0}, {kLeft, 7}, {kLeft, 6}};
    for (const auto& [pad, want] : moves) {
        ClearHeadlessLog();
        Tap(pad);
        EXPECT_EQ(ItemCursor, want);
        EXPECT_EQ(Played(CursorSound), 1);
        EXPECT_EQ(LeftArrowKicked | RightArrowKicked, 0);   // no arrows here
    }
    // Decided: the unlocked item, or none for a locked one; a first story
    // stage goes on to the prologue's fade-out, the others to the stage.
    const struct {
        int item;
        uint8_t freeMode;
        int stageIndex;
        int wantItem;
        int wantState;
    } cases[] = {
        {6, 0, 0, 6, SelectFadeOut},
        {0, 0, 0, ItemNone, SelectFadeOut},
        {6, 1, 0, 6, SelectStageFadeIn},
        {6, 0, 3, 6, SelectStageFadeIn},
    };
    for (const auto& c : cases) {
        FreeMode = c.freeMode;
        StageIndex = c.stageIndex;
        SelectState = SelectItem;
        ItemCursor = c.item;
        EquippedItem = -1;
        Pass();   // the decide is seen up again (the fade after the last one polls nothing)
        ClearHeadlessLog();
        Tap(kDecide);
        EXPECT_EQ(EquippedItem, c.wantItem) << c.item;
        EXPECT_EQ(SelectState, c.wantState) << c.item;
        EXPECT_EQ(Played(ItemDecideSound), 1);
    }
}

TEST_F(Select, ItemRowShowsTheNoneIconForLockedItems) {
    for (int i = 0; i < 8; ++i) ItemUnlocked[i] = i == 6 || i == 2;
    OpenAt(SelectItem);
    ItemCursor = 0;
    ClearHeadlessLog();
    Pass();
    std::vector<std::string> row;
    const std::vector<std::string> lines = DrawLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        for (int k = 0; k < 8; ++k)
            if (lines[i].rfind("draw ", 0) == 0 && lines[i].find(" at " + std::to_string(287 + 35 * k) + ",213") != std::string::npos)
                row.push_back(lines[i - 1] + " / " + lines[i]);
    }
    auto icon = [](int v, int picture, int k) {
        return "tint " + std::to_string(v) + "," + std::to_string(v) + "," + std::to_string(v) + " / " +
               Draw(picture, 287 + 35 * k, 213);
    };
    const std::vector<std::string> want = {
        icon(255, ItemIcons[7], 0), icon(150, ItemIcons[7], 1), icon(150, ItemIcons[2], 2),
        icon(150, ItemIcons[7], 3), icon(150, ItemIcons[7], 4), icon(150, ItemIcons[7], 5),
        icon(150, ItemIcons[6], 6), icon(150, ItemIcons[7], 7),
    };
    EXPECT_EQ(row, want);
    EXPECT_EQ(lines.back(), Draw(ItemIcons[7], 582, 213));   // the chosen, locked item shows none
}

TEST_F(Select, StatBarsAddTheBonusesOfTheChoicesInPlay) {
    HeroinesAvailable = 4;
    FairiesAvailable = 5;
    ItemUnlocked[3] = 1;
    ItemUnlocked[5] = 0;
    Open();
    Tap(kRight), Tap(kRight);   // sayo
    ClearHeadlessLog();
    Pass();
    EXPECT_EQ(BarWidths(), (std::vector<int>{130, 63, 158, 84, 38}));   // the heroine alone
    Tap(kDecide);
    Tap(kRight), Tap(kRight);   // amethyst
    ClearHeadlessLog();
    Pass(kRight);
    // Drawn before the input: the frame the cursor moves still shows amethyst,
    // and so does the skill picture.
    EXPECT_EQ(FairyCursor, 3);
    EXPECT_EQ(BarWidths(), (std::vector<int>{130, 63, 158, 84, 76}));
    EXPECT_TRUE(Drawn(SkillPictures[2][0], 270, 220));
    EXPECT_TRUE(Drawn(FairyPortraits[3], 300, 25));
    ClearHeadlessLog();
    Pass();
    EXPECT_EQ(BarWidths(), (std::vector<int>{130, 63, 158, 105, 38}));   // peridot: speed
    Tap(kDecide);
    for (int i = 0; i < 3; ++i) Tap(kDecide);
    ASSERT_EQ(SelectState, SelectItem);
    const struct {
        int item;
        std::vector<int> want;
    } cases[] = {
        {ItemNone, {130, 63, 158, 105, 38}},
        {3, {140, 74, 169, 126, 76}},
        {5, {130, 63, 158, 105, 38}},   // locked: no bonus
    };
    for (const auto& c : cases) {
        ItemCursor = c.item;
        ClearHeadlessLog();
        Pass();
        EXPECT_EQ(BarWidths(), c.want) << c.item;
    }
}

// The bar tables are the stats drawn at a fixed scale per column: hit points
// 1, attack and defence 10.5 (rounded half up), speed 21, gauge charge 38.
TEST(StatBarTables, MatchTheHeroineStatsTheyShow) {
    auto scaled = [](int column, int value) {
        switch (column) {
            case 0: return value;
            case 1:
            case 2: return (value * 21 + 1) / 2;
            case 3: return value * 21;
            default: return value * 38;
        }
    };
    for (int h = 0; h < 4; ++h) {
        const HeroineBaseStatRow& s = HeroineBaseStats[h];
        const int stats[StatBarCount] = {s.hitPoints, s.attack, s.defence, s.speed, s.spCharge};
        for (int i = 0; i < StatBarCount; ++i) EXPECT_EQ(StatBarBase[h][i], scaled(i, stats[i])) << h << " " << i;
    }
    for (int item = 0; item <= ItemCount; ++item) {
        const ItemBonusRow& b = ItemBonus[item];
        const int bonus[StatBarCount] = {b.hitPoints, b.attack, b.defence, b.speed, b.spCharge};
        for (int i = 0; i < StatBarCount; ++i)
            EXPECT_EQ(StatBarItemBonus[item][i], scaled(i, bonus[i])) << item << " " << i;
    }
}

TEST_F(Select, ArrowKickLastsSevenFrames) {
    Open();
    const int right = SelectArrows[1];
    std::vector<int> xs;
    for (int i = 0; i < 10; ++i) {
        ClearHeadlessLog();
        // A second press during the kick does not restart it.
        Pass(i == 0 || i == 3 ? kRight : 0);
        xs.push_back(Drawn(right, 248, 200) ? 248 : (Drawn(right, 245, 200) ? 245 : 0));
    }
    EXPECT_EQ(xs, (std::vector<int>{248, 248, 248, 248, 248, 248, 248, 245, 245, 245}));
    EXPECT_EQ(RightArrowKicked, 0);
    EXPECT_EQ(ArrowKickCountdown, 5);
    // Two kicked arrows both count the one countdown: the left kick, joined
    // by a right one two frames later, ends after 5 frames instead of 7.
    Pass(kLeft);
    Pass();
    Pass(kRight);
    Pass();
    EXPECT_EQ(LeftArrowKicked, 1);
    EXPECT_EQ(RightArrowKicked, 1);
    Pass();
    EXPECT_EQ(LeftArrowKicked, 0);
    EXPECT_EQ(RightArrowKicked, 1);
}

TEST_F(Select, HeroineStateDrawsInItsOrder) {
    HeroinesAvailable = 4;
    ItemUnlocked[6] = 1;
    Open();
    HeroineCursor = 1;   // mikoto, with her own body and inset places
    FairyCursor = 1;
    SkillCursor = 0;
    ClearHeadlessLog();
    Pass();
    const int sheet = BodySheets[1];
    std::vector<std::string> want = {
        "rect 0,0-640,480 colour 3a3f4b",
        "draw part " + std::to_string(sheet) + " at -30,-100 from 0,0 size 300x580",
        "draw part " + std::to_string(sheet) + " at 90,90 from 400,0 size 100x100",
        Draw(SelectArrows[0], 10, 200), Draw(SelectArrows[1], 245, 200),
        Draw(NamePlates[1], 10, 10), Draw(SelectFrame, 0, 0),
    };
    const int base[StatBarCount] = {140, 105, 74, 105, 114};
    for (int i = 0; i < StatBarCount; ++i)
        want.push_back("draw part " + std::to_string(StatBarPicture) + " at 55," + std::to_string(357 + 22 * i) +
                       " from 0,0 size " + std::to_string(base[i]) + "x8");
    want.push_back(Draw(FairyPortraits[1], 300, 25));
    want.push_back(Draw(SkillPictures[1][0], 270, 220));
    want.push_back(Draw(FairyWritings[1], 470, 40));
    want.push_back("tint 150,150,150");
    for (int i = 0; i < 8; ++i) want.push_back(Draw(ItemIcons[i == 6 ? 6 : 7], 287 + 35 * i, 213));
    want.push_back("tint 255,255,255");
    EXPECT_EQ(DrawLines(), want);
}

TEST_F(Select, StoryStartPassesThroughThePrologue) {
    HeroineId = 0;
    HeroinesAvailable = 3;
    OpenAt(SelectFairy);
    EXPECT_EQ(HeroineId, 0);
    for (int i = 0; i < 4; ++i) Tap(kDecide);   // fairy, three skills
    Tap(kLeft);                                 // item 6
    Pass(kDecide);
    ASSERT_EQ(SelectState, SelectFadeOut);
    // FadeOutScreen(12) ends on its 22nd call; the screen is drawn meanwhile.
    for (int i = 1; i <= 21; ++i) Pass();
    EXPECT_EQ(SelectState, SelectFadeOut);
    Pass();
    EXPECT_EQ(SelectState, SelectPrologue);
    // The prologue's steps: fade-in, wait, picture swap, wait, fade-out.
    std::vector<std::pair<int, int>> steps;
    bool ended = false;
    for (int pass = 0; pass < 500 && !ended; ++pass) {
        const int step = PrologueStep;
        const bool wait = step == 1 || step == 4;
        // Each waiting step is pressed on its fifth pass.
        const uint32_t pad = wait && steps.size() && steps.back().first == step && steps.back().second == 4 ? kDecide : 0;
        Pass(pad);
        if (steps.empty() || steps.back().first != step) steps.push_back({step, 0});
        ++steps.back().second;
        ended = SelectState != SelectPrologue;
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 22}, {1, 5}, {2, 22}, {3, 22}, {4, 5}, {5, 22}}));
    EXPECT_EQ(SelectState, SelectStageFadeIn);
    EXPECT_EQ(PrologueStep, 0);
    // The stage fades in, then the stage load.
    for (int i = 1; i <= 21; ++i) Pass();
    EXPECT_EQ(BattleState, BattleSelect);
    Pass();
    EXPECT_EQ(BattleState, BattleStageLoad);
    EXPECT_EQ(SelectState, SelectFadeIn);
}

TEST_F(Select, PrologueShowsTheChosenHeroinesPicture) {
    LoadSelectScreen();
    HeroineId = 2;
    PrologueStep = 4;
    ClearHeadlessLog();
    EXPECT_FALSE(RunPrologue());
    EXPECT_EQ(DrawLines(), (std::vector<std::string>{Draw(PrologueBack, 0, 0), Draw(ProloguePictures[2], 0, 0)}));
    // The prologue plays no sound.
    EXPECT_TRUE(LinesStartingWith("play sound").empty());
}

TEST_F(Select, LaterStageGoesFromTheFairyStraightToTheStage) {
    HeroineId = 3;
    HeroineCursor = 3;
    Open(0, 2);
    ASSERT_EQ(SelectState, SelectFairy);
    for (int i = 0; i < 5; ++i) Tap(kDecide);   // fairy, three skills, item
    EXPECT_EQ(SelectState, SelectStageFadeIn);
    EXPECT_EQ(HeroineId, 3);
    for (int i = 0; i < 30 && BattleState != BattleStageLoad; ++i) Pass();
    EXPECT_EQ(BattleState, BattleStageLoad);
    EXPECT_EQ(TopScene, SceneBattle);
}

}  // namespace

namespace {

// The whole program, keyboard only: the title's start, the select with its
// prologue, and the stage load of a new story run.
TEST(TitleToStage, KeyboardAlone) {
    TempWorkingDirectory dir;
    LoadSettings();
    TutorialPending = 0;   // the tutorial played on an earlier start...
    SaveSettings();        // ...which left a settings file: no tutorial first
    // pass -> key tapped for that one pass
    const std::vector<std::pair<long, int>> taps = {
        {372, KIT_KEY_Z},                                      // start, once the menu fades in
        {480, KIT_KEY_RIGHT}, {484, KIT_KEY_Z},                // mikoto
        {490, KIT_KEY_Z},                                      // citrine
        {500, KIT_KEY_Z}, {510, KIT_KEY_Z}, {520, KIT_KEY_Z},  // three skills
        {530, KIT_KEY_Z},                                      // no item
        {590, KIT_KEY_Z}, {650, KIT_KEY_Z},                    // the two prologue pictures
    };
    std::vector<int> selectStates;
    long stageLoadPass = 0;
    HeadlessConfig config;
    config.draw = false;
    config.maxPasses = 720;
    config.seedSet = true;
    config.seed = 3;
    config.input = [&](long pass, HeadlessInput& input) {
        input = HeadlessInput{};
        for (const auto& [at, key] : taps)
            if (at == pass) input.keys[key] = true;
        if (TopScene == SceneBattle && (selectStates.empty() || selectStates.back() != SelectState))
            selectStates.push_back(SelectState);
        if (stageLoadPass == 0 && BattleState == BattleStageLoad) stageLoadPass = pass;
    };
    EnableHeadless(config);
    ASSERT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(selectStates, (std::vector<int>{SelectFadeIn, SelectHeroine, SelectFairy, SelectSkills, SelectItem,
                                              SelectFadeOut, SelectPrologue, SelectStageFadeIn, SelectFadeIn}));
    EXPECT_EQ(stageLoadPass, 695);
    EXPECT_EQ(TopScene, SceneBattle);
    EXPECT_EQ(BattleState, BattlePlay);
    EXPECT_EQ(HeroineId, HeroineMikoto);
    EXPECT_EQ(FairyId, 4);
    EXPECT_EQ(EquippedItem, ItemNone);
}

}  // namespace
