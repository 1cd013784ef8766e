// Drives the kit's sound and music loading with one file's bytes, as the
// fuzz target and its corpus test do: loaded to be heard and (as a run
// without drawing loads it) for its length only, played, asked, stopped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>

#include "platform/headless.h"
#include "platform/kit.h"

namespace sounds_driver {

// What the kit made of the file: its handle's answers, -1 when it did not load.
struct Answer {
    int beforePlay = -1, afterPlay = -1, music = -1;
    bool operator==(const Answer&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Answer& a) {
        return out << "playing " << a.beforePlay << " before a play, " << a.afterPlay << " after; music " << a.music;
    }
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

// The bytes as a sound file in `folder`, with drawing and without.
inline std::pair<Answer, Answer> LoadAndPlay(const uint8_t* data, size_t size, const std::string& folder = ".") {
    const std::string name = folder + "/sound.mp3";
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) return {};
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    const Answer heard = LoadOneWay(name.c_str(), true);
    const Answer timed = LoadOneWay(name.c_str(), false);
    return {heard, timed};
}

}  // namespace sounds_driver
