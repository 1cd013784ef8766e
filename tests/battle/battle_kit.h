// A headless kit started in a fresh working directory, for driving the battle
// scene and its parts pass by pass and reading what they drew and played.
#pragma once

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "flow/main_loop.h"
#include "frame/menu_sounds.h"
#include "frame/random.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "support/temp_dir.h"

class BattleKit : public ::testing::Test {
protected:
    BattleKit() {
        HeadlessConfig config;
        config.draw = false;
        config.seedSet = true;
        config.seed = 7;
        config.input = [this](long pass, HeadlessInput& input) {
            input = HeadlessInput{};
            if (keys_) keys_(pass, input);
        };
        EnableHeadless(config);
        StartUpKit();
        SeedRandomNumbers(StartSeed());   // as the program's start-up does
        SelectDrawTarget(-2);
        ClearHeadlessLog();
    }
    ~BattleKit() override { ShutDownKit(); }

    // Keys held in each pass (1-based); nothing when unset.
    void HoldKeys(std::function<void(long pass, HeadlessInput&)> keys) { keys_ = std::move(keys); }

    // Loads the menu sounds from a short tone, so their plays show in the log.
    static void LoadMenuSounds() {
        WriteTone("tone.mp3");
        CursorSound = LoadSoundFile("tone.mp3", 3, -1);
        DecideSound = LoadSoundFile("tone.mp3", 3, -1);
        CancelSound = LoadSoundFile("tone.mp3", 3, -1);
    }

    static std::string Played(int sound) { return "play sound " + std::to_string(sound); }

    // A 100 ms tone as an MP3 file.
    static void WriteTone(const char* name) {
        constexpr int kRate = 22050;
        constexpr int kFrames = kRate / 10;
        lame_global_flags* lame = lame_init();
        lame_set_in_samplerate(lame, kRate);
        lame_set_num_channels(lame, 1);
        lame_set_mode(lame, MONO);
        lame_set_brate(lame, 32);
        lame_init_params(lame);
        std::vector<short> pcm(kFrames);
        for (int f = 0; f < kFrames; ++f) pcm[f] = static_cast<short>(8000 * std::sin(f * 0.05));
        std::vector<unsigned char> out(kFrames * 5 / 4 + 7200 + 16384);
        int size = lame_encode_buffer(lame, pcm.data(), pcm.data(), kFrames, out.data(), static_cast<int>(out.size()));
        size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
        lame_close(lame);
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), size);
    }

    // One main-loop pass: input sampled, the scene step with the pause menu, present.
    void Pass() {
        ProcessMessage();
        StepTopScene();
        PresentFrame();
    }

    // Log lines that start with `prefix`, with the prefix kept.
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

    // Index of the first log line containing `text` at or after `from`, or -1.
    static int IndexOf(const std::string& text, int from = 0) {
        const std::vector<std::string>& log = HeadlessLog();
        for (int i = from; i < static_cast<int>(log.size()); ++i)
            if (log[i].find(text) != std::string::npos) return i;
        return -1;
    }

private:
    TempWorkingDirectory dir_;
    std::function<void(long, HeadlessInput&)> keys_;
};
