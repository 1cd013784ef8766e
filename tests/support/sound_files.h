// Sound files made in memory for tests and benchmarks: WAV tones, MP3s
// encoded with LAME, and the ID3 tags players and taggers put around them.
#pragma once

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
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

// The sub-format of a WAVE_FORMAT_EXTENSIBLE file that is plain PCM; IEEE
// float's differs in its first byte (3).
constexpr uint8_t kPcmSubFormat[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};

// A WAV file's head up to its data chunk's size, of `encoding` 1 (PCM) or 3
// (IEEE float); `extensible`: its format chunk is WAVE_FORMAT_EXTENSIBLE's
// (40 bytes, the encoding's sub-format, every bit valid, the usual speakers),
// as tools write 24-bit, float and multichannel files.
inline std::vector<uint8_t> WaveHead(int encoding, int rate, int channels, int bits, int frames, bool extensible) {
    const uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
    const uint32_t dataSize = blockAlign * static_cast<uint32_t>(frames);
    const uint32_t formatSize = extensible ? 40 : 16;
    std::vector<uint8_t> out;
    PutText(out, "RIFF");
    PutLE(out, 20 + formatSize + dataSize, 4);
    PutText(out, "WAVEfmt ");
    PutLE(out, formatSize, 4);
    PutLE(out, extensible ? 0xFFFE : static_cast<uint32_t>(encoding), 2);
    PutLE(out, static_cast<uint32_t>(channels), 2);
    PutLE(out, static_cast<uint32_t>(rate), 4);
    PutLE(out, static_cast<uint32_t>(rate) * blockAlign, 4);
    PutLE(out, blockAlign, 2);
    PutLE(out, static_cast<uint32_t>(bits), 2);
    if (extensible) {
        PutLE(out, 22, 2);                                    // what follows
        PutLE(out, static_cast<uint32_t>(bits), 2);           // valid bits
        PutLE(out, (1u << channels) - 1, 4);                  // front left, right, ...
        out.insert(out.end(), kPcmSubFormat, kPcmSubFormat + 16);
        out[out.size() - 16] = static_cast<uint8_t>(encoding);
    }
    PutText(out, "data");
    PutLE(out, dataSize, 4);
    return out;
}

// A WAV file of `frames` sample frames of a quiet tone, of 8 to 32 bits.
inline std::vector<uint8_t> Wave(int rate, int channels, int bits, int frames, bool extensible = false) {
    std::vector<uint8_t> out = WaveHead(1, rate, channels, bits, frames, extensible);
    for (int f = 0; f < frames; ++f) {
        const double v = 0.2 * std::sin(f * 0.05);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                out.push_back(static_cast<uint8_t>(128 + static_cast<int>(v * 127)));
            } else {   // signed, little-endian, in the bytes its size takes
                const double top = std::ldexp(1.0, bits - 1) - 1;
                PutLE(out, static_cast<uint32_t>(static_cast<int32_t>(v * top)), bits / 8);
            }
        }
    }
    return out;
}

// Float samples at the edges of 16-bit ones: full scale and just inside it,
// past it, halfway between two levels (0.5 is 16,383.5 of them), and zeros.
constexpr float kFloatEdges[] = {1.0f, -1.0f, 0.99999994f, -0.99999994f, 1.5f, -1.5f, 4.0f,
                                 -4.0f, 0.5f, -0.5f, 0.0f, -0.0f, 1e-30f, 1.0000001f};

// A WAV file of `frames` sample frames of IEEE floats (`bits` 32 or 64): a
// tone louder than full scale, each channel in its own phase, with every
// seventh sample one of kFloatEdges.
inline std::vector<uint8_t> FloatWave(int rate, int channels, int frames, bool extensible = false, int bits = 32) {
    std::vector<uint8_t> out = WaveHead(3, rate, channels, bits, frames, extensible);
    size_t at = 0;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c, ++at) {
            const float v = at % 7 == 0 ? kFloatEdges[at / 7 % std::size(kFloatEdges)]
                                        : static_cast<float>(1.3 * std::sin(f * 0.05 + c));
            if (bits == 32) {
                uint32_t word;
                std::memcpy(&word, &v, 4);
                PutLE(out, word, 4);
            } else {
                const double wide = v;
                uint64_t word;
                std::memcpy(&word, &wide, 8);
                PutLE(out, static_cast<uint32_t>(word), 4);
                PutLE(out, static_cast<uint32_t>(word >> 32), 4);
            }
        }
    }
    return out;
}

// Where a WAV file made by Wave() keeps its format fields.
constexpr size_t kWaveEncoding = 20, kWaveChannels = 22, kWaveRate = 24, kWaveBlockAlign = 32, kWaveBits = 34;
// And an extensible one its extension.
constexpr size_t kWaveExtensionSize = 36, kWaveValidBits = 38, kWaveSubFormat = 44;

// An MP3 of a tone `ms` long, encoded with LAME at `kbps`, with its gapless
// header in a first frame of its own unless `tagFrame` is false. Without the
// bit reservoir each frame stands alone, so frames can be repeated to make a
// longer file without encoding it. Empty if LAME refuses.
inline std::vector<uint8_t> Mp3(int rate, int channels, int ms, int kbps = 64, bool reservoir = true,
                                bool tagFrame = true) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 7);
    lame_set_disable_reservoir(lame, reservoir ? 0 : 1);
    lame_set_bWriteVbrTag(lame, tagFrame ? 1 : 0);
    if (lame_init_params(lame) != 0) {
        lame_close(lame);
        return {};
    }
    const int frames = static_cast<int>(int64_t{rate} * ms / 1000);   // past 44 s at 48 kHz, rate * ms overflows an int
    std::vector<short> left(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) left[static_cast<size_t>(f)] = static_cast<short>(8000 * std::sin(f * 0.05));
    std::vector<uint8_t> out(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
    int size = lame_encode_buffer(lame, left.data(), left.data(), frames, out.data(), static_cast<int>(out.size()));
    if (size >= 0) size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
    out.resize(size >= 0 ? static_cast<size_t>(size) : 0);
    std::vector<uint8_t> tag(2880);
    const size_t tagSize = tagFrame ? lame_get_lametag_frame(lame, tag.data(), tag.size()) : 0;
    if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag.data(), tagSize);
    lame_close(lame);
    return out;
}

// A mono MP3 of a tone `ms` long with its encoder's tag, at 32 kHz and over
// or at 8 kHz, at a low bit rate whose frames have room for the tag (LAME
// leaves it out of smaller ones).
inline std::vector<uint8_t> TaggedMonoMp3(int rate, int ms) { return Mp3(rate, 1, ms, rate >= 32000 ? 64 : 24); }

// The first `count` frames of an MP3 of MPEG-1 layer III frames, as a cut
// that falls between two frames leaves it; empty if it has fewer.
inline std::vector<uint8_t> FirstFrames(const std::vector<uint8_t>& mp3, int count) {
    static const int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[4] = {44100, 48000, 32000, 0};
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (mp3.size() - at < 4 || mp3[at] != 0xFF || (mp3[at + 1] & 0xFE) != 0xFA) return {};
        const uint8_t h = mp3[at + 2];
        if (kKbps[h >> 4] == 0 || kRates[(h >> 2) & 3] == 0) return {};
        at += static_cast<size_t>(144 * kKbps[h >> 4] * 1000 / kRates[(h >> 2) & 3] + ((h >> 1) & 1));
        if (at > mp3.size()) return {};
    }
    return {mp3.begin(), mp3.begin() + static_cast<long>(at)};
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

// One MPEG audio frame header: `version` as coded (3 MPEG 1, 2 MPEG 2, 0
// MPEG 2.5), `layer` 1 to 3, the bit rate and sample rate by their indexes
// in the standard's tables, no CRC, mono or joint stereo.
inline std::vector<uint8_t> MpegHeader(int version, int layer, int bitrateIndex, int rateIndex, bool mono = true) {
    return {0xFF, static_cast<uint8_t>(0xE1 | version << 3 | (4 - layer) << 1),
            static_cast<uint8_t>(bitrateIndex << 4 | rateIndex << 2), static_cast<uint8_t>(mono ? 0xC0 : 0x40)};
}

// `count` frames of `frameBytes` each behind `header`, their data zeros.
inline std::vector<uint8_t> MpegFrames(const std::vector<uint8_t>& header, size_t frameBytes, int count) {
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), header.begin(), header.end());
        out.resize(out.size() + frameBytes - header.size(), 0);
    }
    return out;
}

// Two MPEG-1 layer II frames (384 kbit/s at 32 kHz, 1,728 bytes, 72 ms in
// all) whose bytes are also a four-channel tracker module ("M.K."): one
// pattern of a looped square wave at the slowest speed, which a module player
// renders for tens of seconds; `forever`: its last row jumps back to the
// first, so it never ends. The second frame's header falls on a note of the
// pattern that sounds nothing.
inline std::vector<uint8_t> ModuleInLayerIIFrames(bool forever) {
    constexpr size_t kFrame = 1728, kPatterns = 1084, kSamples = kPatterns + 64 * 16;
    std::vector<uint8_t> out(2 * kFrame, 0);
    std::memcpy(out.data(), "looping tune", 12);
    const uint32_t words = static_cast<uint32_t>(out.size() - kSamples) / 2;
    const uint8_t sample[8] = {static_cast<uint8_t>(words >> 8), static_cast<uint8_t>(words), 0, 64, 0, 0,
                               static_cast<uint8_t>(words >> 8), static_cast<uint8_t>(words)};
    std::memcpy(&out[20 + 22], sample, sizeof sample);   // sample 1, looped whole
    for (size_t i = 1; i < 31; ++i) out[20 + 30 * i + 29] = 1;   // the others empty
    out[950] = 1;   // one position: pattern 0
    std::memcpy(&out[1080], "M.K.", 4);
    const auto cell = [&](int row, int channel, std::vector<uint8_t> bytes) {
        std::memcpy(&out[kPatterns + static_cast<size_t>(row * 16 + channel * 4)], bytes.data(), 4);
    };
    cell(0, 0, {0x00, 0xD6, 0x1F, 0x1F});   // C-3 on sample 1; 31 ticks a row
    cell(0, 1, {0x00, 0x00, 0x0F, 0x20});   // 32 beats a minute
    if (forever) cell(63, 0, {0x00, 0x00, 0x0B, 0x00});   // back to position 0
    for (size_t i = kSamples; i < out.size(); ++i) out[i] = (i / 8) % 2 ? 0x40 : 0xC0;
    const std::vector<uint8_t> header = MpegHeader(3, 2, 14, 2);
    for (size_t at : {size_t{0}, kFrame}) std::copy(header.begin(), header.end(), out.begin() + static_cast<long>(at));
    return out;
}

// A layer III stream whose first frame (320 kbit/s at 48 kHz) is followed by
// `frames` at 44.1 kHz: a decoder that checks a first frame against the next
// takes it for noise and searches on, and finds a stream of 8 kbit/s frames
// (16 kHz, 36 bytes for 36 ms) that runs through the data of all of them, and
// never meets a header of the outer ones. The headers count 26 ms a frame; the
// hidden stream plays 29 times longer.
inline std::vector<uint8_t> HiddenFramesBehindARateChange(int frames) {
    const std::vector<uint8_t> low = LongMp3(16000, 8, 1);
    constexpr size_t kHidden = 36, kFirst = 960, kOuter = 1044;
    if (low.size() < kHidden) return {};
    std::vector<uint8_t> out(kFirst + static_cast<size_t>(frames) * kOuter);
    // From byte 4 on, hidden headers fall 20 bytes after each outer header.
    for (size_t at = 4; at < out.size(); at += kHidden) {
        std::copy_n(low.begin(), std::min(kHidden, out.size() - at), out.begin() + static_cast<long>(at));
    }
    const std::vector<uint8_t> first = MpegHeader(3, 3, 14, 1), outer = MpegHeader(3, 3, 14, 0);
    std::copy(first.begin(), first.end(), out.begin());
    for (size_t at = kFirst; at < out.size(); at += kOuter) {
        std::copy(outer.begin(), outer.end(), out.begin() + static_cast<long>(at));
    }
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
