// The costliest sound files under the 16 MB size limit, loaded through the
// kit as a sound and as music, mixed on SDL's dummy device and headless: no
// file may take more than a second or 256 MB to load. Files just under the decoded-length
// limit are decoded whole; those over it, and those that would reach another
// decoder than their kind's, are refused from their headers. The files are
// made by the benchmark in a scratch folder. Then what the data set's sounds
// cost to load, decoded for a device and known by their tags without one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "memory.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace {

using namespace sound_files;

constexpr int kLongestSeconds = 300;   // the kit's limit on what a file may play
constexpr size_t kJustUnderTheSizeLimit = 15'900'000;

// A repeated-frame MP3 of the given rate that fills `bytes`.
std::vector<uint8_t> Mp3OfSize(int rate, int kbps, size_t bytes) {
    const size_t frameBytes = static_cast<size_t>((rate >= 32000 ? 144 : 72) * kbps * 1000 / rate);
    const double frameSeconds = (rate >= 32000 ? 1152.0 : 576.0) / rate;
    return LongMp3(rate, kbps, static_cast<int>(static_cast<double>(bytes / frameBytes) * frameSeconds));
}

struct File {
    const char* name;
    std::vector<uint8_t> (*make)();
};

const File kFiles[] = {
    // The lowest bit rate the mixer takes for a sound: 1,000 bytes a second.
    {"mp3_16kHz_8kbps_15.9MB_over", [] { return Mp3OfSize(16000, 8, kJustUnderTheSizeLimit); }},
    {"mp3_16kHz_8kbps_just_under", [] { return LongMp3(16000, 8, kLongestSeconds - 1); }},
    // The most decoding: the highest bit rate, 12 MB.
    {"mp3_48kHz_320kbps_just_under", [] { return LongMp3(48000, 320, kLongestSeconds - 1); }},
    {"wav_4kHz_8bit_15.9MB_over", [] { return Wave(4000, 1, 8, static_cast<int>(kJustUnderTheSizeLimit)); }},
    // The most resampling: eleven times the rate, twice the channels and bits.
    {"wav_4kHz_8bit_just_under", [] { return Wave(4000, 1, 8, 4000 * (kLongestSeconds - 1)); }},
    {"wav_44kHz_stereo_15.9MB", [] { return Wave(44100, 2, 16, static_cast<int>(kJustUnderTheSizeLimit / 4)); }},
    // The most resampling of an MP3: MPEG 2.5 at 8 kHz, five and a half times the rate, twice the channels.
    {"mp3_8kHz_8kbps_just_under", [] { return LongMp3(8000, 8, kLongestSeconds - 1); }},
    // 299 s by its headers; the hidden 8 kbit/s frames would play 3.3 hours.
    {"mp3_hidden_frames_12MB", [] { return HiddenFramesBehindARateChange(11'500); }},
    // A module player would render it until memory ran out.
    {"mp3_module_in_layer_ii_frames", [] { return ModuleInLayerIIFrames(true); }},
    // The longest a resampling block can be: a whole second, at the highest
    // rate a WAV may have that is prime to the mixer's, of its widest frames.
    {"wav_383993Hz_8ch_32bit_15.9MB", [] { return Wave(383993, 8, 32, static_cast<int>(kJustUnderTheSizeLimit / 32)); }},
    // Five minutes by the encoder's tag (its frames, with its delay, padding
    // and tag frame, 300.05 s): the longest a sound plays, at the highest bit
    // rate, in stereo, 12 MB.
    {"mp3_48kHz_320kbps_stereo_tagged_5_00", [] { return Mp3(48000, 2, kLongestSeconds * 1000, 320); }},
};

// The scratch folder with every file, made once; the working directory stays
// where it was, for the other benchmarks.
const std::string& Files() {
    static const bool made = [] {
        for (const File& file : kFiles) WriteWholeFile((ScratchFolder() + "/" + file.name).c_str(), file.make());
        return true;
    }();
    (void)made;
    return ScratchFolder();
}

void StartKit(bool heard = true) {
    HeadlessConfig config;
    config.log = false;
    config.draw = false;
    config.sound = heard;
    EnableHeadless(config);
    StartUpKit();
}

// Loaded for a sound device (1) or headless (0), where a file that does not
// state its length is decoded only to count its samples.
void BM_LoadCostlySound(benchmark::State& state) {
    const File& file = kFiles[state.range(0)];
    const bool heard = state.range(1) == 1;
    const std::string path = Files() + "/" + file.name;
    state.SetLabel(std::string(file.name) + (heard ? "" : ", headless"));
    StartKit(heard);
    const bool ownPeak = ResetPeakResident();
    const double before = PeakResidentMb();   // what the process holds now, where the reset works
    double slowestMs = 0;
    int loaded = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int sound = LoadSoundFile(path.c_str(), 3, -1);
        const int music = PlayMusicFile(path.c_str(), 3);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowestMs = std::max(slowestMs, ms);
        loaded = (sound > 0 ? 1 : 0) + (music == 0 ? 2 : 0);
        StopMusicPlayback();
        DeleteAllSounds(0);
    }
    state.counters["slowest_ms"] = slowestMs;
    state.counters["loaded"] = loaded;   // 1 the sound, 2 the music, 3 both
    if (ownPeak) {
        state.counters["rss_before_mb"] = before;
        state.counters["peak_rss_mb"] = PeakResidentMb();
    }
    ShutDownKit();
}
BENCHMARK(BM_LoadCostlySound)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kFiles)) - 1, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The data set's sound files (effects, voices, music), made once by
// vantrel-assets in the scratch folder; empty if it could not be.
const std::vector<std::string>& DataSetSounds() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> found;
        const std::string dir = ScratchFolder() + "/data";
        const std::string command =
            "'" + std::string(VANTREL_ASSETS_PATH) + "' '" + dir + "' --only 'music\\' > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".mp3") found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        return found;
    }();
    return files;
}

// Every sound of the data set loaded once: decoded by the kit for a device
// (1), or known by its encoder's tag where no one hears the run (0).
void BM_LoadDataSetSounds(benchmark::State& state) {
    const std::vector<std::string>& files = DataSetSounds();
    if (files.empty()) {
        state.SkipWithError("the data set could not be generated");
        return;
    }
    const bool heard = state.range(0) == 1;
    state.SetLabel(heard ? "decoded, mixed on a device" : "tags, no device");
    StartKit(heard);
    int loaded = 0;
    for (auto _ : state) {
        loaded = 0;
        for (const std::string& file : files) loaded += LoadSoundFile(file.c_str(), 3, -1) > 0 ? 1 : 0;
        DeleteAllSounds(0);
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["loaded"] = loaded;
    ShutDownKit();
}
BENCHMARK(BM_LoadDataSetSounds)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
