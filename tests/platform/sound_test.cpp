#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <mpg123.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/kit.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

using sound_files::FloatWave;
using sound_files::Mp3;
using sound_files::Wave;

// `sound`: mix on the dummy device, for the tests that look at the mixer.
void StartHeadless(uint32_t clock = 1000, bool sound = false) {
    HeadlessConfig config;
    config.draw = false;
    config.clockStart = clock;
    config.sound = sound;
    EnableHeadless(config);
    ASSERT_EQ(StartUpKit(), 0);
}

bool SoundDeviceOpen() { return SDL_WasInit(SDL_INIT_AUDIO) != 0 && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

// Asks at each of the given clock times (relative to `start`) whether `sound` plays.
std::vector<int> PlayingAt(int sound, uint32_t start, std::initializer_list<uint32_t> times) {
    std::vector<int> answers;
    for (uint32_t t : times) {
        SetVirtualClock(start + t);
        answers.push_back(IsSoundPlaying(sound));
    }
    return answers;
}

// Sets an environment variable for one scope and puts back what was there
// when the scope ends, however the test ends, so later tests see it unchanged.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) {
            had_ = true;
            was_ = was;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (had_) {
            ::setenv(name_.c_str(), was_.c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_, was_;
    bool had_ = false;
};

// The address space the process has mapped, in bytes.
size_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// What `work` answers in a child process that may map at most `room` bytes
// more than it had (a failed reservation fails the work, not the test
// process); -1 when it died or hung.
int InChildWithRoom(size_t room, const std::function<int()>& work) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlim_t most = MappedBytes() + room;
        const rlimit limit{most, most};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(99);
        std::_Exit(work());
    }
    int status = 0;
    for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; waited += 10) {
        if (waited > 60000) {   // a guard against a hang, not a time limit
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        ::usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using Samples = std::vector<int16_t>;

// The samples a sound just loaded gives the mixer, 16-bit stereo at 44.1 kHz,
// read from the chunk its play hands the mixer; empty if it did not load.
Samples MixedSamples(const char* file) {
    const int sound = LoadSoundFile(file, 3, -1);
    if (sound <= 0) return {};
    PlaySoundHandle(sound, 1, 1);
    const int channel = Mix_GroupNewer(-1);
    const Mix_Chunk* chunk = channel >= 0 ? Mix_GetChunk(channel) : nullptr;
    if (!chunk) return {};
    const auto* begin = reinterpret_cast<const int16_t*>(chunk->abuf);
    Samples samples(begin, begin + chunk->alen / 2);
    StopSoundHandle(sound);
    return samples;
}

// Samples converted to the mixer's format (16-bit stereo at 44.1 kHz) by
// SDL's own converter in one go, as the mixer converted WAVs.
Samples ConvertedWhole(std::vector<uint8_t> pcm, SDL_AudioFormat format, int channels, int rate) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2, 44100) < 0) return {};
    const size_t len = pcm.size();
    pcm.resize(len * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    cvt.buf = pcm.data();
    cvt.len = static_cast<int>(len);
    cvt.len_cvt = cvt.len;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return {};
    const auto* begin = reinterpret_cast<const int16_t*>(pcm.data());
    return Samples(begin, begin + cvt.len_cvt / 2);
}

// A WAV's samples converted whole, as the integers or floats its header
// says; 24-bit ones widened first, as SDL has no 24-bit format.
Samples ReferenceWave(const std::vector<uint8_t>& wave) {
    const auto le = [&](size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = value << 8 | wave[at + static_cast<size_t>(i)];
        return value;
    };
    size_t data = 12;
    while (std::memcmp(&wave[data], "data", 4) != 0) data += 8 + le(data + 4, 4);
    const size_t size = le(data + 4, 4);
    data += 8;
    const int channels = static_cast<int>(le(sound_files::kWaveChannels, 2));
    const int rate = static_cast<int>(le(sound_files::kWaveRate, 4));
    const int bits = static_cast<int>(le(sound_files::kWaveBits, 2));
    const uint32_t encoding = le(sound_files::kWaveEncoding, 2);
    const bool floats = encoding == 3 || (encoding == 0xFFFE && wave[sound_files::kWaveSubFormat] == 3);
    std::vector<uint8_t> pcm(wave.begin() + static_cast<long>(data), wave.begin() + static_cast<long>(data + size));
    if (bits == 24) {
        std::vector<uint8_t> wide;
        for (size_t i = 0; i + 3 <= pcm.size(); i += 3) {
            const uint32_t sample = uint32_t{pcm[i]} << 8 | uint32_t{pcm[i + 1]} << 16 | uint32_t{pcm[i + 2]} << 24;
            sound_files::PutLE(wide, sample, 4);
        }
        pcm = wide;
    }
    const SDL_AudioFormat format = floats       ? AUDIO_F32LSB
                                   : bits == 8  ? AUDIO_U8
                                   : bits == 16 ? AUDIO_S16LSB
                                                : AUDIO_S32LSB;
    return ConvertedWhole(std::move(pcm), format, channels, rate);
}

// An MP3 read plainly by libmpg123, the whole file fed at once (its encoder's
// delay and padding trimmed where its tag states them), then converted whole.
Samples ReferenceMp3(const std::vector<uint8_t>& mp3) {
    mpg123_init();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    std::vector<uint8_t> pcm;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (handle && mpg123_open_feed(handle) == MPG123_OK && mpg123_feed(handle, mp3.data(), mp3.size()) == MPG123_OK) {
        uint8_t block[4096];
        for (;;) {
            size_t got = 0;
            const int result = mpg123_read(handle, block, sizeof block, &got);
            if (result == MPG123_NEW_FORMAT) mpg123_getformat(handle, &rate, &channels, &encoding);
            pcm.insert(pcm.end(), block, block + got);
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
        }
    }
    mpg123_delete(handle);
    if (rate == 0 || encoding != MPG123_ENC_SIGNED_16) return {};
    return ConvertedWhole(std::move(pcm), AUDIO_S16SYS, channels, static_cast<int>(rate));
}

// Whether a sound's samples are the reference's: as many, each the same.
void ExpectSameSamples(const Samples& mixed, const Samples& reference) {
    if (mixed.size() != reference.size()) {
        ADD_FAILURE() << mixed.size() / 2 << " sample frames, not " << reference.size() / 2;
        return;
    }
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < mixed.size(); ++i) {
        if (mixed[i] != reference[i] && differ++ == 0) first = i;
    }
    EXPECT_EQ(differ, 0u) << "the first of them sample " << first << " of " << mixed.size() << ": " << mixed[first]
                          << ", not " << reference[first];
}

}  // namespace

TEST(KitSound, WaveLengthIsExactInEveryFormat) {
    TempWorkingDirectory dir;
    StartHeadless();
    struct Case {
        int rate, channels, bits, frames;
        uint32_t ms;
    };
    const Case cases[] = {
        {44100, 2, 16, 22050, 500},
        {44100, 1, 16, 44100, 1000},
        {44100, 1, 8, 4410, 100},
        {44100, 2, 24, 4410, 100},
        {44100, 1, 32, 4410, 100},
        {22050, 2, 24, 2205, 100},
        {44100, 2, 16, 1, 0},     // shorter than a millisecond: never heard as playing
    };
    for (const Case& c : cases) {
        WriteBytes("tone.wav", Wave(c.rate, c.channels, c.bits, c.frames));
        const int sound = LoadSoundFile("tone.wav", 3, -1);
        ASSERT_GT(sound, 0);
        EXPECT_EQ(IsSoundPlaying(sound), 0) << "loaded, not played";
        SetVirtualClock(5000);
        PlaySoundHandle(sound, 1, 1);
        if (c.ms > 0) {
            EXPECT_EQ(PlayingAt(sound, 5000, {0, c.ms - 1, c.ms, c.ms + 1000}),
                      (std::vector<int>{1, 1, 0, 0}))
                << c.frames << " frames at " << c.channels << "x" << c.bits;
        } else {
            EXPECT_EQ(IsSoundPlaying(sound), 0);
        }
    }
}

TEST(KitSound, ResampledWaveKeepsItsDuration) {
    TempWorkingDirectory dir;
    StartHeadless();
    WriteBytes("tone.wav", Wave(22050, 1, 16, 11025));
    const int sound = LoadSoundFile("tone.wav", 3, -1);
    ASSERT_GT(sound, 0);
    PlaySoundHandle(sound, 1, 1);
    EXPECT_EQ(PlayingAt(sound, 1000, {490, 510}), (std::vector<int>{1, 0}));
}

TEST(KitSound, PlayingStateFollowsTheLastPlayAcrossTheClockWrap) {
    TempWorkingDirectory dir;
    StartHeadless(0xFFFFFF00u);
    WriteBytes("se/hit.wav", Wave(44100, 2, 16, 22050));  // 500 ms
    const int sound = LoadSoundFile("se\\hit.wav", 3, -1);
    ASSERT_GT(sound, 0);
    const uint32_t start = 0xFFFFFF00u;
    PlaySoundHandle(sound, 1, 1);
    EXPECT_EQ(PlayingAt(sound, start, {255, 256, 499}), (std::vector<int>{1, 1, 1}));
    // Played again 300 ms in: sounding until 800.
    SetVirtualClock(start + 300);
    PlaySoundHandle(sound, 1, 1);
    EXPECT_EQ(PlayingAt(sound, start, {500, 799, 800}), (std::vector<int>{1, 1, 0}));
    // A stop silences it at once, and a later play starts afresh.
    SetVirtualClock(start + 900);
    PlaySoundHandle(sound, 1, 1);
    SetVirtualClock(start + 950);
    EXPECT_EQ(StopSoundHandle(sound), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
    SetVirtualClock(start + 960);
    PlaySoundHandle(sound, 1, 1);
    EXPECT_EQ(PlayingAt(sound, start, {960, 1459, 1460}), (std::vector<int>{1, 1, 0}));
}

TEST(KitSound, ThreeCopiesSoundTogetherAndStopTogether) {
    TempWorkingDirectory dir;
    StartHeadless(1000, true);
    WriteBytes("long.wav", Wave(44100, 2, 16, 44100 * 5));  // 5 s: still sounding through the test
    const int sound = LoadSoundFile("long.wav", 3, -1);
    ASSERT_GT(sound, 0);
    for (int i = 0; i < 3; ++i) PlaySoundHandle(sound, 1, 1);
    EXPECT_EQ(Mix_Playing(-1), 3);
    PlaySoundHandle(sound, 1, 1);  // the first copy again, from its start
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_EQ(StopSoundHandle(sound), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 0);

    // Two handles of the same file are separate sounds.
    const int other = LoadSoundFile("long.wav", 3, -1);
    ASSERT_GT(other, sound);
    PlaySoundHandle(sound, 1, 1);
    PlaySoundHandle(other, 1, 1);
    StopSoundHandle(other);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    EXPECT_EQ(IsSoundPlaying(other), 0);
}

TEST(KitSound, BadAndReleasedHandlesAnswerMinusOne) {
    TempWorkingDirectory dir;
    StartHeadless(1000, true);
    for (int handle : {0, -1, 12345}) {
        EXPECT_EQ(IsSoundPlaying(handle), -1) << handle;
        PlaySoundHandle(handle, 1, 1);
        StopSoundHandle(handle);
        EXPECT_EQ(IsSoundPlaying(handle), -1) << handle;
    }
    WriteBytes("long.wav", Wave(44100, 2, 16, 44100 * 5));
    const int first = LoadSoundFile("long.wav", 3, -1);
    const int second = LoadSoundFile("long.wav", 3, -1);
    ASSERT_GT(first, 0);
    PlaySoundHandle(first, 1, 1);
    PlaySoundHandle(second, 1, 1);
    EXPECT_EQ(DeleteAllSounds(0), 0);
    EXPECT_EQ(Mix_Playing(-1), 0) << "released sounds stop";
    for (int handle : {first, second}) {
        EXPECT_EQ(IsSoundPlaying(handle), -1);
        PlaySoundHandle(handle, 1, 1);
        EXPECT_EQ(IsSoundPlaying(handle), -1);
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    const int third = LoadSoundFile("long.wav", 3, -1);
    EXPECT_GT(third, second) << "handles are never reused";
}

TEST(KitSound, Mp3DecodesToItsLength) {
    TempWorkingDirectory dir;
    // The encoder's delay and padding are trimmed exactly; resampled, the
    // samples make as many frames as they last at the mixer's rate.
    const struct {
        int rate, channels;
    } cases[] = {{44100, 2}, {44100, 1}, {22050, 1}, {48000, 2}, {32000, 1}, {8000, 2}};
    // Decoded for a device, and headless, where only those at the mixer's
    // rate are known by their tags and the others are counted.
    for (const bool heard : {true, false}) {
        ShutDownKit();
        StartHeadless(1000, heard);
        for (const auto& c : cases) {
            WriteBytes("voice.mp3", Mp3(c.rate, c.channels, 500));
            const int sound = LoadSoundFile("voice.mp3", 3, -1);
            ASSERT_GT(sound, 0) << c.rate;
            SetVirtualClock(1000);
            PlaySoundHandle(sound, 1, 1);
            EXPECT_EQ(PlayingAt(sound, 1000, {0, 499, 500}), (std::vector<int>{1, 1, 0}))
                << c.rate << " Hz, " << c.channels << " channels, " << (heard ? "mixed" : "headless");
        }
    }
}

TEST(KitSound, BrokenFilesLoadNothingAndSoundNothing) {
    TempWorkingDirectory dir;
    const std::vector<uint8_t> wave = Wave(44100, 2, 16, 22050);
    const std::vector<uint8_t> mp3 = Mp3(44100, 2, 500);
    ASSERT_GT(mp3.size(), 2000u);
    WriteBytes("good.mp3", mp3);
    WriteBytes("wave_cut.wav", std::vector<uint8_t>(wave.begin(), wave.begin() + wave.size() / 2));
    WriteBytes("wave_header.wav", std::vector<uint8_t>(wave.begin(), wave.begin() + 44));
    WriteBytes("wave_no_data.wav", std::vector<uint8_t>(wave.begin(), wave.begin() + 36));
    WriteBytes("mp3_cut.mp3", std::vector<uint8_t>(mp3.begin(), mp3.begin() + mp3.size() - 100));
    std::vector<uint8_t> mp3Holed = mp3;
    std::fill(mp3Holed.begin() + 1000, mp3Holed.begin() + 1200, 0x55);
    WriteBytes("mp3_damaged.mp3", mp3Holed);
    WriteBytes("empty.mp3", {});
    WriteBytes("text.mp3", {'h', 'e', 'l', 'l', 'o', '\n'});
    std::vector<uint8_t> noise(4000);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    WriteBytes("noise.mp3", noise);
    fs::create_directories("folder.mp3");

    // Decoded for a device, and known by the files' own words when no one hears.
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "mixed" : "bookkeeping only");
        ShutDownKit();
        StartHeadless(1000, sound);
        for (const char* file : {"missing.mp3", "wave_cut.wav", "wave_header.wav", "wave_no_data.wav",
                                 "mp3_cut.mp3", "mp3_damaged.mp3", "empty.mp3", "text.mp3",
                                 "noise.mp3", "folder.mp3"}) {
            EXPECT_EQ(LoadSoundFile(file, 3, -1), -1) << file;
            ASSERT_EQ(PlayMusicFile("good.mp3", 3), 0);
            EXPECT_EQ(PlayMusicFile(file, 3), -1) << file;
            EXPECT_EQ(IsMusicPlaying(), 0) << file;
            EXPECT_EQ(Mix_PlayingMusic(), 0) << "a failed file replaces the music with silence: " << file;
            if (sound) {
                EXPECT_EQ(Mix_Playing(-1), 0);   // the mixer's channels exist only while open
            }
        }
    }
}

// A headless run keeps every answer about sounds and music and opens no
// sound device, so its end waits for no device to drain.
TEST(KitSound, AHeadlessRunOpensNoSoundDevice) {
    TempWorkingDirectory dir;
    StartHeadless();
    EXPECT_FALSE(SoundDeviceOpen());
    WriteBytes("voice.mp3", Mp3(44100, 2, 500));
    WriteBytes("music.mp3", Mp3(44100, 2, 300));
    const int voice = LoadSoundFile("voice.mp3", 3, -1);
    ASSERT_GT(voice, 0);
    SetVirtualClock(1000);
    PlaySoundHandle(voice, 1, 1);
    EXPECT_EQ(PlayingAt(voice, 1000, {0, 499, 500}), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(PlayMusicFile("music.mp3", 3), 0);
    EXPECT_EQ(IsMusicPlaying(), 1);
    EXPECT_EQ(StopMusicPlayback(), 0);
    EXPECT_EQ(IsMusicPlaying(), 0);
    EXPECT_FALSE(SoundDeviceOpen()) << "files that state their length need no decoding";

    // A file that does not state its length is decoded for it, without a device.
    WriteBytes("tone.wav", Wave(44100, 2, 16, 22050));
    const int tone = LoadSoundFile("tone.wav", 3, -1);
    ASSERT_GT(tone, 0);
    SetVirtualClock(2000);
    PlaySoundHandle(tone, 1, 1);
    EXPECT_EQ(PlayingAt(tone, 2000, {499, 500}), (std::vector<int>{1, 0}));
    EXPECT_FALSE(SoundDeviceOpen());

    EXPECT_EQ(ShutDownKit(), 0);
    EXPECT_FALSE(SoundDeviceOpen());
    EXPECT_EQ(SDL_WasInit(0), 0u) << "nothing of SDL left running";
}

// A player's machine without a usable sound device: the game starts, says so
// in one line, and its sounds keep the lengths a device would give them.
TEST(KitSound, WithoutASoundDeviceTheGameStartsQuietly) {
    TempWorkingDirectory dir;
    WriteBytes("voice.mp3", Mp3(44100, 2, 500));
    const char* const kQuiet = "vantrel: no sound device; the game runs without sound\n";
    const struct {
        const char* driver;
        int opens;   // 1 a device, 0 none, -1 as the machine has it
    } cases[] = {
        {"dummy", 1},
        {"disk", 1},
        {"no-such-driver", 0},
        {"alsa", -1},   // without a sound card, SDL counts no device here
    };
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        ::setenv("SDL_DISKAUDIOFILE", "disk.raw", 1);
        ChangeWindowMode(1);
        ::testing::internal::CaptureStderr();
        const int started = StartUpKit();
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(started, 0);
        const bool opened = SoundDeviceOpen();
        if (c.opens >= 0) {
            EXPECT_EQ(opened, c.opens == 1);
        }
        if (opened) {
            Mix_Volume(-1, 0);   // a real card stays silent through the test
            Mix_VolumeMusic(0);
        }
        // Our line when there is no device; SDL's disk driver has its own to say.
        if (!opened) {
            EXPECT_EQ(said, kQuiet);
        } else if (std::string(c.driver) != "disk") {
            EXPECT_EQ(said, "");
        }
        const int sound = LoadSoundFile("voice.mp3", 3, -1);
        ASSERT_GT(sound, 0);
        PlaySoundHandle(sound, 1, 1);
        EXPECT_EQ(IsSoundPlaying(sound), 1);
        for (int i = 0; i < 30; ++i) PresentFrame();   // 510 ms of frames
        EXPECT_EQ(IsSoundPlaying(sound), 0);
        EXPECT_EQ(PlayMusicFile("voice.mp3", 3), 0);
        EXPECT_EQ(IsMusicPlaying(), 1);
        ShutDownKit();
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// A good file made larger than any sound of the game (trailing zeros are
// allowed padding) counts as missing, before a byte of it is read.
TEST(KitSound, FilesOverTheSizeLimitCountAsMissing) {
    TempWorkingDirectory dir;
    StartHeadless();
    constexpr uintmax_t kLimit = 16 * 1024 * 1024;
    const std::vector<uint8_t> mp3 = Mp3(44100, 2, 300);
    const struct {
        const char* name;
        uintmax_t size;
        bool loads;
    } cases[] = {{"at_the_limit.mp3", kLimit, true}, {"over_the_limit.mp3", kLimit + 1, false}};
    for (const auto& c : cases) {
        WriteBytes(c.name, mp3);
        fs::resize_file(c.name, c.size);   // sparse: no disk taken
        EXPECT_EQ(LoadSoundFile(c.name, 3, -1) > 0, c.loads) << c.name;
        EXPECT_EQ(PlayMusicFile(c.name, 3), c.loads ? 0 : -1) << c.name;
        StopMusicPlayback();
    }
}

TEST(KitSound, MusicIsReplacedLoopedAndStopped) {
    TempWorkingDirectory dir;
    StartHeadless(1000, true);
    WriteBytes("music/bgm/stage1.mp3", Mp3(44100, 2, 300));
    WriteBytes("music/bgm/stage2.mp3", Mp3(44100, 2, 300));
    EXPECT_EQ(IsMusicPlaying(), 0);
    EXPECT_EQ(PlayMusicFile("Music\\BGM\\Stage1.mp3", 3), 0);
    EXPECT_EQ(IsMusicPlaying(), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(PlayMusicFile("music\\bgm\\stage2.mp3", 3), 0);
    EXPECT_EQ(IsMusicPlaying(), 1);
    // Looped: the play position comes back round, where a piece played once
    // stops at its end. The mixer runs on the sound device's own clock, so the
    // test waits for either rather than for a stretch of time that a loaded
    // machine may not mix in full.
    double position = 0.0;
    bool cameRound = false;
    for (int poll = 0; poll < 6000 && !cameRound; ++poll) {   // a guard against a stalled device
        ASSERT_EQ(Mix_PlayingMusic(), 1) << "the piece ended instead of starting again";
        const double now = Mix_GetMusicPosition(nullptr);
        ASSERT_GE(now, 0.0) << "no play position: " << Mix_GetError();
        cameRound = now < position;
        position = now;
        SDL_Delay(5);
    }
    EXPECT_TRUE(cameRound) << "stalled at " << position << " s";
    EXPECT_EQ(IsMusicPlaying(), 1);
    EXPECT_EQ(StopMusicPlayback(), 0);
    EXPECT_EQ(IsMusicPlaying(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(StopMusicPlayback(), 0);
}

TEST(KitSound, LogNamesEachCallAsTheGameWroteIt) {
    TempWorkingDirectory dir;
    StartHeadless();
    HeadlessSettings().log = true;
    WriteBytes("music/se/shot.wav", Wave(44100, 2, 16, 441));
    WriteBytes("music/bgm/title.mp3", Mp3(44100, 2, 300));
    ClearHeadlessLog();
    const int sound = LoadSoundFile("music\\SE\\shot.wav", 3, -1);
    LoadSoundFile("music\\se\\none.wav", 3, -1);
    PlaySoundHandle(sound, 1, 1);
    StopSoundHandle(sound);
    DeleteAllSounds(0);
    PlayMusicFile("music\\bgm\\title.mp3", 3);
    PlayMusicFile("music\\bgm\\none.mp3", 3);
    StopMusicPlayback();
    const std::string h = std::to_string(sound);
    EXPECT_EQ(HeadlessLog(), (std::vector<std::string>{
                                 "load sound music\\SE\\shot.wav -> " + h,
                                 "load sound music\\se\\none.wav -> -1",
                                 "play sound " + h,
                                 "stop sound " + h,
                                 "delete all sounds",
                                 "music music\\bgm\\title.mp3",
                                 "music music\\bgm\\none.mp3 -> -1",
                                 "stop music",
                             }));
}

TEST(KitSound, HandlesAreSharedWithEveryOtherKind) {
    TempWorkingDirectory dir;
    StartHeadless();
    WriteBytes("a.wav", Wave(44100, 2, 16, 441));
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface, nullptr);
        SDL_SaveBMP(surface, "a.bmp");
        SDL_FreeSurface(surface);
    }
    const int sound = LoadSoundFile("a.wav", 3, -1);
    const int picture = LoadImageFile("a.bmp");
    const int again = LoadSoundFile("a.wav", 3, -1);
    EXPECT_GT(sound, 0);
    EXPECT_GT(picture, sound);
    EXPECT_GT(again, picture);
    EXPECT_EQ(IsSoundPlaying(picture), -1) << "a picture is not a sound";
}

// In a window too, a clip lasts its length in presented frames (17 ms each)
// and asked-for waits, however long the passes really take: a replay's draws
// that wait for a clip must not drift on a slow machine.
TEST(KitSound, InAWindowAClipIsTimedOnPresentedFramesNotTheWallClock) {
    TempWorkingDirectory dir;
    const ScopedVariable video("SDL_VIDEODRIVER", "dummy");
    ChangeWindowMode(1);
    ASSERT_EQ(StartUpKit(), 0);
    WriteBytes("tone.wav", Wave(44100, 2, 16, 22050));   // 500 ms
    const int sound = LoadSoundFile("tone.wav", 3, -1);
    ASSERT_GT(sound, 0);
    const auto slowPass = [] {
        ProcessMessage();
        ::usleep(25000);   // longer than a frame
        PresentFrame();
    };
    PlaySoundHandle(sound, 1, 1);
    for (int i = 0; i < 29; ++i) slowPass();   // 493 ms of frames, over 700 ms of wall time
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    slowPass();                                 // 510 ms
    EXPECT_EQ(IsSoundPlaying(sound), 0);

    PlaySoundHandle(sound, 1, 1);
    EXPECT_EQ(WaitMilliseconds(480), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    PresentFrame();                             // 497 ms
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    PresentFrame();                             // 514 ms
    EXPECT_EQ(IsSoundPlaying(sound), 0);
    ShutDownKit();
}

// A WAV converted to many times its size (eight 8-bit channels at 4 kHz
// become 16-bit stereo at 44.1 kHz: five and a half times) is converted in
// pieces: converted at once, SDL's converter wants room for its widest step
// over the whole file (918 MB for this 9.6 MB file) and the load failed
// under a limit the sound itself needs only a fraction of. The room is what
// the sound (53 MB), its file and the device take (78 MiB in all), with
// room to spare, but too little for a resampling block a thousand times the
// converter's (64 MB).
TEST(KitSound, ALongWaveLoadsWithoutRoomForItsWholeConversionAtOnce) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers map terabytes of shadow memory: no address-space limit can hold";
#endif
    TempWorkingDirectory dir;
    WriteBytes("long.wav", Wave(4000, 8, 8, 4000 * 299));
    constexpr size_t kRoom = 112u << 20;
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "mixed" : "bookkeeping only");
        const int answer = InChildWithRoom(kRoom, [sound] {
            StartHeadless(1000, sound);
            const int handle = LoadSoundFile("long.wav", 3, -1);
            if (handle <= 0) return 1;
            PlaySoundHandle(handle, 1, 1);
            SetVirtualClock(1000 + 298999);
            const bool playing = IsSoundPlaying(handle) == 1;
            SetVirtualClock(1000 + 299000);
            return playing && IsSoundPlaying(handle) == 0 ? 0 : 2;
        });
        EXPECT_EQ(answer, 0) << "1: refused, 2: of another length";
    }
}

// What a sound plays, sample by sample, for every kind of file the kit
// decodes, against a decode of the same file by the libraries alone: libmpg123
// over the whole MP3 fed at once, SDL's converter over the whole of the
// samples. The files are long enough to be converted in several blocks, and
// the MP3s to be fed to the decoder in several pieces (64 KiB each), whose
// reads then end between SDL's groups of four frames; those at other rates
// than the mixer's are resampled. Floats go past full scale, and lengths end
// between groups of four frames.
TEST(KitSound, DecodedSamplesAreTheLibrariesOwn) {
    using sound_files::FirstFrames;
    TempWorkingDirectory dir;
    StartHeadless(1000, true);
    Mix_Volume(-1, 0);
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        bool mpeg;
    } cases[] = {
        {"8-bit mono", Wave(44100, 1, 8, 44100 * 4), false},
        {"16-bit stereo", Wave(44100, 2, 16, 44100 * 7), false},
        {"24-bit stereo", Wave(44100, 2, 24, 44100 * 4), false},
        {"32-bit mono", Wave(44100, 1, 32, 44100 * 4), false},
        {"extensible 16-bit stereo", Wave(44100, 2, 16, 44100 * 7, true), false},
        {"extensible 24-bit stereo", Wave(44100, 2, 24, 44100 * 4, true), false},
        {"16-bit stereo at 22,050 Hz", Wave(22050, 2, 16, 22050 * 3), false},
        {"8-bit mono at 8,000 Hz", Wave(8000, 1, 8, 8000 * 3), false},
        {"eight 8-bit channels at 4,000 Hz", Wave(4000, 8, 8, 4000 * 3), false},
        {"six 16-bit channels at 48,000 Hz", Wave(48000, 6, 16, 48000 * 3 + 7), false},
        {"24-bit stereo at 96,000 Hz", Wave(96000, 2, 24, 96000 * 3 + 1), false},
        // A rate prime to the mixer's: a block starts only on a whole second.
        {"16-bit stereo at 44,101 Hz", Wave(44101, 2, 16, 44101 * 3 + 5), false},
        {"float mono", FloatWave(44100, 1, 44100 * 3 + 1), false},
        {"float stereo", FloatWave(44100, 2, 44100 * 3 + 2), false},
        {"six float channels", FloatWave(44100, 6, 44100 * 3 + 3), false},
        {"extensible float mono", FloatWave(44100, 1, 44100 * 3 + 3, true), false},
        {"extensible float stereo", FloatWave(44100, 2, 44100 * 3 + 1, true), false},
        {"extensible six float channels", FloatWave(44100, 6, 44100 * 3 + 2, true), false},
        {"float mono at 22,050 Hz", FloatWave(22050, 1, 22050 * 3 + 1), false},
        {"float stereo at 48,000 Hz", FloatWave(48000, 2, 48000 * 3 + 2), false},
        {"six float channels at 48,000 Hz", FloatWave(48000, 6, 48000 * 3 + 3), false},
        {"extensible float mono at 48,000 Hz", FloatWave(48000, 1, 48000 * 3 + 3, true), false},
        {"extensible float stereo at 22,050 Hz", FloatWave(22050, 2, 22050 * 3 + 1, true), false},
        {"extensible six float channels at 96,000 Hz", FloatWave(96000, 6, 96000 * 3 + 2, true), false},
        {"MP3 with its tag frame", Mp3(44100, 2, 2000), true},
        {"MP3 without a tag frame", FirstFrames(Mp3(44100, 1, 2000, 64, true, false), 64), true},
        {"stereo MP3 without a tag frame", FirstFrames(Mp3(44100, 2, 2000, 64, true, false), 56), true},
        {"MP3 of four feeds", Mp3(44100, 1, 12000, 160), true},
        {"stereo MP3 of four feeds", Mp3(44100, 2, 12000, 160), true},
        {"MP3 at 48,000 Hz", Mp3(48000, 2, 10000, 256), true},
        {"MP3 at 48,000 Hz without a tag frame", Mp3(48000, 2, 10000, 256, true, false), true},
        {"mono MP3 at 48,000 Hz", Mp3(48000, 1, 10000, 256), true},
        {"mono MP3 at 48,000 Hz without a tag frame", Mp3(48000, 1, 10000, 256, true, false), true},
        {"MP3 at 32,000 Hz", Mp3(32000, 2, 10000, 256), true},
        {"MP3 at 32,000 Hz without a tag frame", Mp3(32000, 2, 10000, 256, true, false), true},
        {"mono MP3 at 32,000 Hz", Mp3(32000, 1, 10000, 256), true},
        {"mono MP3 at 32,000 Hz without a tag frame", Mp3(32000, 1, 10000, 256, true, false), true},
        {"MP3 at 22,050 Hz", Mp3(22050, 2, 17000, 160), true},
        {"MP3 at 22,050 Hz without a tag frame", Mp3(22050, 2, 17000, 160, true, false), true},
        {"mono MP3 at 22,050 Hz", Mp3(22050, 1, 17000, 160), true},
        {"mono MP3 at 22,050 Hz without a tag frame", Mp3(22050, 1, 17000, 160, true, false), true},
        {"MP3 at 8,000 Hz", Mp3(8000, 2, 42000, 64), true},
        {"MP3 at 8,000 Hz without a tag frame", Mp3(8000, 2, 42000, 64, true, false), true},
        {"mono MP3 at 8,000 Hz", Mp3(8000, 1, 42000, 64), true},
        {"mono MP3 at 8,000 Hz without a tag frame", Mp3(8000, 1, 42000, 64, true, false), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty()) << "the encoder made nothing";
        const char* name = c.mpeg ? "sound.mp3" : "sound.wav";
        WriteBytes(name, c.file);
        const Samples reference = c.mpeg ? ReferenceMp3(c.file) : ReferenceWave(c.file);
        ASSERT_GT(reference.size(), 44100u);
        ASSERT_GT(*std::max_element(reference.begin(), reference.end()), 1000) << "a silent reference proves nothing";
        const Samples mixed = MixedSamples(name);
        DeleteAllSounds(0);
        ExpectSameSamples(mixed, reference);
    }
}

// Five minutes by the encoder's tag, the longest a sound may play, decode
// whole to the libraries' own samples, resampled a block at a time up to the
// decoding limit, though the walk over the frames counts the encoder's
// delay, padding and tag frame too (300.05 s at 48 kHz).
TEST(KitSound, FiveMinutesByTheEncodersTagDecodeWhole) {
    TempWorkingDirectory dir;
    StartHeadless(1000, true);
    Mix_Volume(-1, 0);
    const std::vector<uint8_t> file = sound_files::TaggedMonoMp3(48000, 300000);
    WriteBytes("five.mp3", file);
    const Samples reference = ReferenceMp3(file);
    ASSERT_EQ(reference.size(), size_t{300} * 44100 * 2) << "the tone encoded lasts five minutes";
    ExpectSameSamples(MixedSamples("five.mp3"), reference);
}

// Floats at the mixer's rate in stereo, which SDL's converter only makes
// 16-bit: clamped to full scale and rounded to the nearest level, halves to
// even, as it makes every group of four frames. (The last frames of a sound
// that make no whole group it truncates: the test above holds them to it.)
TEST(KitSound, FloatsAreClampedToFullScaleAndRounded) {
    TempWorkingDirectory dir;
    StartHeadless(1000, true);
    Mix_Volume(-1, 0);
    constexpr int kFrames = 4412;
    const std::vector<uint8_t> wave = FloatWave(44100, 2, kFrames);
    WriteBytes("float.wav", wave);
    const Samples mixed = MixedSamples("float.wav");
    ASSERT_EQ(mixed.size(), 2u * kFrames);
    const size_t data = wave.size() - mixed.size() * sizeof(float);
    size_t differ = 0;
    for (size_t i = 0; i < mixed.size(); ++i) {
        float sample;
        std::memcpy(&sample, &wave[data + 4 * i], sizeof sample);
        const long expected = std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        if (mixed[i] != expected && differ++ < 5) {
            ADD_FAILURE() << "sample " << i << " of " << sample << ": " << mixed[i] << ", not " << expected;
        }
    }
    EXPECT_EQ(differ, 0u);
}

// Resampled sounds whose lengths fall at the edges of the converter's work:
// shorter than its margins (16 frames either side of a block), and just
// short of, at and just past a block's end. A block of 64 KiB of SDL's room
// is resampled once it holds 2,080 frames at 22,050 Hz in stereo (4,128 in
// mono), 3,874 at 48,000 Hz (7,714 in mono), and each next one as many
// frames on, less its margins (2,048, 4,096, 3,840, 7,680). Each is as many
// frames as the whole converted at once makes, with the same samples.
TEST(KitSound, ResampledSoundsAtTheConvertersEdgesAreTheLibrariesOwn) {
    TempWorkingDirectory dir;
    StartHeadless(1000, true);
    Mix_Volume(-1, 0);
    const struct {
        int rate, channels, frames;
    } cases[] = {
        {22050, 2, 1},    {22050, 1, 2},    {22050, 2, 15},   {22050, 2, 33},   {22050, 2, 2079},
        {22050, 2, 2080}, {22050, 2, 2081}, {22050, 2, 4127}, {22050, 2, 4128}, {22050, 2, 4129},
        {22050, 1, 4127}, {22050, 1, 4128}, {22050, 1, 4129}, {22050, 1, 8223}, {22050, 1, 8224},
        {22050, 1, 8225}, {48000, 2, 2},    {48000, 2, 161},  {48000, 1, 300},  {48000, 2, 3873},
        {48000, 2, 3874}, {48000, 2, 3875}, {48000, 2, 7713}, {48000, 2, 7714}, {48000, 2, 7715},
        {48000, 1, 7713}, {48000, 1, 7714}, {48000, 1, 7715}, {48000, 1, 15393}, {48000, 1, 15394},
        {48000, 1, 15395},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.rate << " Hz, " << c.channels << " channels");
        const std::vector<uint8_t> wave = Wave(c.rate, c.channels, 16, c.frames);
        WriteBytes("edge.wav", wave);
        const Samples reference = ReferenceWave(wave);
        ASSERT_FALSE(reference.empty());
        ExpectSameSamples(MixedSamples("edge.wav"), reference);
        DeleteAllSounds(0);
    }
}
