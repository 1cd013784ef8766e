// Sound files made in memory for tests and benchmarks: WAV tones, MP3s
// encoded with LAME, and the ID3 tags players and taggers put around them.
#pragma once

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sound_files {

inline void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutBE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutText(std::vector<uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// A WAV file of `frames` sample frames of a quiet tone.
inline std::vector<uint8_t> Wave(int rate, int channels, int bits, int frames) {
    const uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
    const uint32_t dataSize = blockAlign * static_cast<uint32_t>(frames);
    std::vector<uint8_t> out;
    PutText(out, "RIFF");
    PutLE(out, 36 + dataSize, 4);
    PutText(out, "WAVEfmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, static_cast<uint32_t>(channels), 2);
    PutLE(out, static_cast<uint32_t>(rate), 4);
    PutLE(out, static_cast<uint32_t>(rate) * blockAlign, 4);
    PutLE(out, blockAlign, 2);
    PutLE(out, static_cast<uint32_t>(bits), 2);
    PutText(out, "data");
    PutLE(out, dataSize, 4);
    for (int f = 0; f < frames; ++f) {
        const double v = 0.2 * std::sin(f * 0.05);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                out.push_back(static_cast<uint8_t>(128 + static_cast<int>(v * 127)));
            } else {
                PutLE(out, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)), 2);
            }
        }
    }
    return out;
}

// Where a WAV file made by Wave() keeps its format fields.
constexpr size_t kWaveChannels = 22, kWaveRate = 24, kWaveBlockAlign = 32, kWaveBits = 34;

// An MP3 of a tone `ms` long, encoded with LAME at `kbps` (with its gapless
// header). Without the bit reservoir each frame stands alone, so frames can be
// repeated to make a longer file without encoding it. Empty if LAME refuses.
inline std::vector<uint8_t> Mp3(int rate, int channels, int ms, int kbps = 64, bool reservoir = true) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 7);
    lame_set_disable_reservoir(lame, reservoir ? 0 : 1);
    if (lame_init_params(lame) != 0) {
        lame_close(lame);
        return {};
    }
    const int frames = rate * ms / 1000;
    std::vector<short> left(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) left[static_cast<size_t>(f)] = static_cast<short>(8000 * std::sin(f * 0.05));
    std::vector<uint8_t> out(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
    int size = lame_encode_buffer(lame, left.data(), left.data(), frames, out.data(), static_cast<int>(out.size()));
    if (size >= 0) size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
    out.resize(size >= 0 ? static_cast<size_t>(size) : 0);
    std::vector<uint8_t> tag(2880);
    const size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag.data(), tagSize);
    lame_close(lame);
    return out;
}

// A layer III MP3 `seconds` long, at a rate and bit rate whose frames all have
// one size (16,000 Hz at 8 kbps: 36 bytes for 36 ms), made by repeating the
// frames of a one-second tone: quick to make at any length. No encoder's tag.
inline std::vector<uint8_t> LongMp3(int rate, int kbps, int seconds) {
    const std::vector<uint8_t> second = Mp3(rate, 1, 1000, kbps, false);
    const size_t frameBytes = static_cast<size_t>((rate >= 32000 ? 144 : 72) * kbps * 1000 / rate);
    const size_t frameSamples = rate >= 32000 ? 1152 : 576;
    if (second.size() < 4 * frameBytes) return {};
    // Past the encoder's tag frame and the first frames of the tone.
    const std::vector<uint8_t> frame(second.begin() + static_cast<long>(2 * frameBytes),
                                     second.begin() + static_cast<long>(3 * frameBytes));
    const size_t frames = (static_cast<size_t>(seconds) * static_cast<size_t>(rate) + frameSamples - 1) / frameSamples;
    std::vector<uint8_t> out;
    out.reserve(frames * frameBytes);
    for (size_t i = 0; i < frames; ++i) out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

inline std::vector<uint8_t> Synchsafe(uint32_t value) {
    return {static_cast<uint8_t>(value >> 21 & 0x7F), static_cast<uint8_t>(value >> 14 & 0x7F),
            static_cast<uint8_t>(value >> 7 & 0x7F), static_cast<uint8_t>(value & 0x7F)};
}

// One ID3v2 frame: its id, the size its header states (v2.4 writes it
// synchsafe, v2.3 plainly), and its body.
inline std::vector<uint8_t> Id3Frame(int version, const char* id, uint32_t statedSize, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    PutText(out, id);
    if (version == 4) {
        const std::vector<uint8_t> size = Synchsafe(statedSize);
        out.insert(out.end(), size.begin(), size.end());
    } else {
        PutBE(out, statedSize, 4);
    }
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<uint8_t> Id3Frame(int version, const char* id, const std::vector<uint8_t>& body) {
    return Id3Frame(version, id, static_cast<uint32_t>(body.size()), body);
}

// A Latin-1 text frame's body: the encoding byte, then the text.
inline std::vector<uint8_t> Id3Text(const std::string& text) {
    std::vector<uint8_t> out{0};
    PutText(out, text);
    return out;
}

// An ID3v2 tag around `frames`; its header states `statedSize` (by default
// what the frames take). `flags` 0x40 adds an extended header, 0x10 a footer.
inline std::vector<uint8_t> Id3Tag(int version, const std::vector<uint8_t>& frames, uint8_t flags = 0,
                                   int64_t statedSize = -1) {
    std::vector<uint8_t> body;
    if (flags & 0x40) {
        // v2.4 counts the extended header's size field in its size, v2.3 does not.
        const std::vector<uint8_t> size = version == 4 ? Synchsafe(6) : std::vector<uint8_t>{0, 0, 0, 6};
        body.insert(body.end(), size.begin(), size.end());
        body.insert(body.end(), {1, 0});
        if (version != 4) body.insert(body.end(), {0, 0, 0, 0});
    }
    body.insert(body.end(), frames.begin(), frames.end());
    const uint32_t size = statedSize >= 0 ? static_cast<uint32_t>(statedSize) : static_cast<uint32_t>(body.size());
    std::vector<uint8_t> out;
    const auto header = [&](const char* id) {
        PutText(out, id);
        out.insert(out.end(), {static_cast<uint8_t>(version), 0, flags});
        const std::vector<uint8_t> s = Synchsafe(size);
        out.insert(out.end(), s.begin(), s.end());
    };
    header("ID3");
    out.insert(out.end(), body.begin(), body.end());
    if (flags & 0x10) header("3DI");
    return out;
}

inline std::vector<uint8_t> Joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace sound_files
