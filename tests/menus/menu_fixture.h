// A headless kit in a fresh working directory with scripted pad input, for
// driving a menu scene pass by pass and reading what it drew and played.
#pragma once

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frame/random.h"
#include "frame/settings.h"
#include "platform/headless.h"
#include "platform/headless_screen.h"
#include "platform/kit.h"
#include "support/temp_dir.h"

constexpr uint32_t kRight = 0x4, kLeft = 0x2, kUp = 0x8, kDown = 0x1, kDecide = 0x10, kCancel = 0x20;

class MenuScene : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessConfig config;
        config.draw = false;
        config.input = [this](long, HeadlessInput& input) { input = next_; };
        EnableHeadless(config);
        ASSERT_EQ(StartUpKit(), 0);
        SeedRandomNumbers(StartSeed());   // as the program's start-up does
        LoadSettings();   // no file: the defaults, decide 0x10 and cancel 0x20
    }
    void TearDown() override { ShutDownKit(); }

    // One pass of the main loop with exactly `pad` held, running `scene`.
    void Pass(uint32_t pad = 0) {
        next_ = HeadlessInput{};
        next_.pad = pad;
        ASSERT_EQ(ProcessMessage(), 0);
        ClearDrawTarget();
        scene_();
        PresentFrame();
    }
    void Passes(int n, uint32_t pad = 0) {
        for (int i = 0; i < n; ++i) Pass(pad);
    }
    // A press and the release that lets the same button report again.
    void Tap(uint32_t pad) {
        Pass(pad);
        Pass(0);
    }

    // Log lines of the last pass(es) since `ClearHeadlessLog`, filtered by prefix.
    static std::vector<std::string> LinesStartingWith(const std::string& prefix) {
        std::vector<std::string> lines;
        for (const std::string& line : HeadlessLog())
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
    static bool Logged(const std::string& line) {
        for (const std::string& l : HeadlessLog())
            if (l == line) return true;
        return false;
    }
    static int Played(int sound) {
        int n = 0;
        for (const std::string& l : HeadlessLog()) n += l == "play sound " + std::to_string(sound) ? 1 : 0;
        return n;
    }
    // The drawing lines only (draws, fills, tint and blend changes).
    static std::vector<std::string> DrawLines() {
        std::vector<std::string> lines;
        for (const std::string& l : HeadlessLog())
            if (l.rfind("draw ", 0) == 0 || l.rfind("rect ", 0) == 0 || l.rfind("tint ", 0) == 0 ||
                l.rfind("blend ", 0) == 0)
                lines.push_back(l);
        return lines;
    }

    // A short WAV under the game's name (the kit tells the format by its bytes).
    static void WriteSound(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const uint32_t frames = 4410, dataSize = frames * 4;
        std::vector<unsigned char> out;
        auto put = [&](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
        };
        auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
        tag("RIFF"), put(36 + dataSize, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(2, 2);
        put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2), tag("data"), put(dataSize, 4);
        out.resize(out.size() + dataSize, 0);
        WriteWholeFile(path.c_str(), out);
    }
    // A short MP3, for music (which the kit reads as MP3 only).
    static void WriteMusic(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        lame_global_flags* lame = lame_init();
        lame_set_in_samplerate(lame, 44100);
        lame_set_num_channels(lame, 1);
        lame_set_mode(lame, MONO);
        lame_set_brate(lame, 64);
        lame_init_params(lame);
        std::vector<short> samples(44100 / 5, 1000);
        std::vector<unsigned char> out(samples.size() * 5 / 4 + 7200);
        int size = lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(samples.size()),
                                      out.data(), static_cast<int>(out.size()));
        size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
        lame_close(lame);
        out.resize(static_cast<size_t>(size));
        WriteWholeFile(path.c_str(), out);
    }
    static void WriteImage(const std::string& path, int w, int h) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteSolid(path, w, h, 0x808080);
    }

    std::function<void()> scene_ = [] {};
    HeadlessInput next_;
    TempWorkingDirectory dir_;
};
