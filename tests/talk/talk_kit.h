// A headless kit in a fresh working directory with the conversation pictures
// written there, for running conversations frame by frame as the battle's
// conversation gate does and reading what they drew and played.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/heroine/heroine.h"
#include "frame/fades.h"
#include "frame/input.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/headless.h"
#include "platform/headless_screen.h"
#include "platform/kit.h"
#include "talk/talk.h"

class TalkKit : public ::testing::Test {
protected:
    static constexpr uint32_t kDecide = 0x10;

    explicit TalkKit(bool draw = false) {
        HeadlessConfig config;
        config.draw = draw;
        config.input = [this](long, HeadlessInput& input) {
            input = HeadlessInput{};
            input.pad = pad_;
        };
        EnableHeadless(config);
        StartUpKit();
        SeedRandomNumbers(StartSeed());   // as the program's start-up does
        SelectDrawTarget(-2);
        std::filesystem::create_directories("img/char_2d");
        std::filesystem::create_directories("img/adv");
        for (const char* name : {"tuki", "miko", "sayo", "hika", "citrine", "ruby", "amethyst", "peridot", "larimae"})
            WriteSolid(std::string("img/char_2d/") + name + "_body.png", 500, 580, 0x806040);
        WriteSolid("img/adv/window.bmp", 506, 116, 0x182860);
        KeyMasks[0] = kDecide;
        FairyId = 4;
        // The picture fades' shared levels as at program start, whatever an
        // earlier game run left part-way.
        PictureFadeInAlpha = 0;
        PictureFadeOutAlpha = 255;
        // A look at the released button arms its first press, as the menus before a battle do.
        ProcessMessage();
        PollButtonPress(0x1001, kDecide);
    }
    ~TalkKit() override { ShutDownKit(); }

    // Requests conversation k of `heroine` as a stage timeline does.
    void Request(int heroine, int k, int fairy = 4) {
        HeroineId = heroine;
        FairyId = fairy;
        TalkIndex = k;
        TalkRequest = 1;
    }

    // One battle frame with `pad` held: the gate calls RunTalk while a
    // conversation is requested. The log holds this frame's lines only.
    void Frame(uint32_t pad = 0) {
        pad_ = pad;
        ClearHeadlessLog();
        ProcessMessage();
        ++frames_;
        if (TalkRequest != 0) RunTalk(TalkIndex);
        PresentFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A press on one frame, released on the next.
    void Tap() {
        Frame(kDecide);
        Frame();
    }
    // Frames until a line is shown (TalkLineShown with no line due), at most `limit`.
    void UntilPressable(int limit = 200) {
        for (int i = 0; i < limit && TalkRequest != 0 && !(TalkLineShown != 0 && TalkAdvance == 0); ++i) Frame();
    }

    // Plays conversation k of `heroine` with `fairy` to its end as a player
    // does: a press whenever one is taken and no line is due, released on the
    // next frame. `afterFrame` looks at each frame, its log included. Returns
    // the frames played.
    int PlayThrough(int heroine, int k, int fairy, const std::function<void()>& afterFrame) {
        Request(heroine, k, fairy);
        bool pressed = false;
        int frames = 0;
        for (; frames < 3000 && TalkRequest != 0; ++frames) {
            const bool press = !pressed && TalkState == TalkRunning && TalkLineShown != 0 && TalkAdvance == 0;
            Frame(press ? kDecide : 0);
            pressed = press;
            afterFrame();
        }
        return frames;
    }

    static std::vector<std::string> Lines(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& line : HeadlessLog())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    static bool Logged(const std::string& line) {
        for (const std::string& l : HeadlessLog())
            if (l == line) return true;
        return false;
    }
    static std::string TextLine(int row, const char* text) {
        return "text 70," + std::to_string(367 + 20 * row) + " \"" + text + "\"";
    }
    // What the window's six rows drew this frame, or empty when it was not drawn.
    static std::vector<std::string> DrawnRows() {
        std::vector<std::string> rows;
        for (const std::string& line : Lines("text 70,")) {
            const size_t quote = line.find('"');
            rows.push_back(line.substr(quote + 1, line.size() - quote - 2));
        }
        return rows;
    }

    long frames_ = 0;

private:
    TempWorkingDirectory dir_;
    uint32_t pad_ = 0;
};
