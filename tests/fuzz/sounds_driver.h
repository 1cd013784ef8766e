// Drives the kit's sound and music loading with one file's bytes, as the
// fuzz target and its corpus test do: loaded to be heard and (as a run
// without drawing loads it) for its length only, played, asked, stopped.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/headless.h"
#include "platform/kit.h"

namespace sounds_driver {

// What the kit made of the file: its handle's answers, -1 when it did not load.
struct Answer {
    int beforePlay = -1, afterPlay = -1, music = -1;
    bool operator==(const Answer&) const = default;
};

inline HeadlessConfig KitConfig() {
    HeadlessConfig config;
    config.log = false;
    return config;
}

inline Answer LoadOneWay(const char* name, bool draw) {
    HeadlessSettings().draw = draw;
    Answer answer;
    const int sound = LoadSoundFile(name, 3, -1);
    answer.beforePlay = IsSoundPlaying(sound);
    PlaySoundHandle(sound, 1, 1);
    PlaySoundHandle(sound, 1, 1);
    answer.afterPlay = IsSoundPlaying(sound);
    StopSoundHandle(sound);
    answer.music = PlayMusicFile(name, 3);
    StopMusicPlayback();
    DeleteAllSounds(0);
    HeadlessSettings().draw = true;
    return answer;
}

// The bytes as a sound file, with drawing and without.
inline std::pair<Answer, Answer> LoadAndPlay(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen("sound.mp3", "wb");
    if (!file) return {};
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    const Answer heard = LoadOneWay("sound.mp3", true);
    const Answer timed = LoadOneWay("sound.mp3", false);
    return {heard, timed};
}

}  // namespace sounds_driver
