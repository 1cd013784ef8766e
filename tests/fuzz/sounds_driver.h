// Drives the kit's sound and music loading with one file's bytes, as the
// fuzz target and its corpus test do: loaded as a sound and as music, played,
// asked, stopped. Which way (mixed on SDL's dummy device, or headless where
// only the length is read) is the kit's configuration.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "platform/headless.h"
#include "platform/kit.h"

namespace sounds_driver {

// What the kit made of the file: its handle's answers, -1 when it did not load.
struct Answer {
    int beforePlay = -1, afterPlay = -1, music = -1;
    uint32_t lengthMs = 0;   // the first time after a play when the sound no longer plays
    bool operator==(const Answer&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Answer& a) {
        return out << "playing " << a.beforePlay << " before a play, " << a.afterPlay << " after, for "
                   << a.lengthMs << " ms; music " << a.music;
    }
};

// `heard`: sounds and music mixed on SDL's dummy device; otherwise headless.
inline HeadlessConfig KitConfig(bool heard) {
    HeadlessConfig config;
    config.log = false;
    config.draw = false;
    config.sound = heard;
    return config;
}

// How long `sound` plays once played, found on the kit's clock.
inline uint32_t LengthMs(int sound) {
    constexpr uint32_t kStart = 1000;
    SetVirtualClock(kStart);
    PlaySoundHandle(sound, 1, 1);
    if (IsSoundPlaying(sound) != 1) return 0;
    uint32_t playing = 0, silent = 1u << 30;   // a length the kit never gives
    while (silent - playing > 1) {
        const uint32_t mid = playing + (silent - playing) / 2;
        SetVirtualClock(kStart + mid);
        (IsSoundPlaying(sound) == 1 ? playing : silent) = mid;
    }
    return silent;
}

// The bytes as a sound file in `folder`, loaded every way the game loads one.
inline Answer LoadAndPlay(const uint8_t* data, size_t size, const std::string& folder = ".") {
    const std::string name = folder + "/sound.mp3";
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) return {};
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    Answer answer;
    const int sound = LoadSoundFile(name.c_str(), 3, -1);
    answer.beforePlay = IsSoundPlaying(sound);
    PlaySoundHandle(sound, 1, 1);
    PlaySoundHandle(sound, 1, 1);
    answer.afterPlay = IsSoundPlaying(sound);
    StopSoundHandle(sound);
    if (sound > 0) answer.lengthMs = LengthMs(sound);
    answer.music = PlayMusicFile(name.c_str(), 3);
    StopMusicPlayback();
    DeleteAllSounds(0);
    return answer;
}

}  // namespace sounds_driver
