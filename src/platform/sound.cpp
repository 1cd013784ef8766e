// Sound effects and looped music on SDL_mixer.
//
// Whether a sound is playing is bookkeeping on the kit's frame clock, never a
// question to the mixer: recorded plays depend on the answer, so it must be
// the same with a real device, with SDL's dummy driver, in a headless run and
// however long the passes take.
#include <SDL_mixer.h>
#include <mpg123.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"

namespace kit {
namespace {

// Every sound is decoded to this one format, so a sound's length in bytes (and
// so in milliseconds) depends on the file alone, not on the device.
constexpr int kRate = 44100;
constexpr int kBytesPerFrame = 4;   // 16-bit stereo
constexpr int kMixChannels = 64;
constexpr int kMaxCopies = 16;

// Samples in the mixer's format, in memory from SDL's allocator: a block that
// is only reserved costs nothing until it is written, and a large one grows
// or shrinks in place.
struct Pcm {
    struct Free {
        void operator()(uint8_t* p) const { SDL_free(p); }
    };
    std::unique_ptr<uint8_t[], Free> bytes;
    size_t size = 0, room = 0;

    bool Reserve(size_t wanted) {
        if (wanted <= room) return true;
        auto* grown = static_cast<uint8_t*>(SDL_realloc(bytes.get(), wanted));
        if (!grown) return false;
        (void)bytes.release();
        bytes.reset(grown);
        room = wanted;
        return true;
    }
    void Fit() {
        if (size == room || size == 0) return;
        if (auto* fitted = static_cast<uint8_t*>(SDL_realloc(bytes.get(), size))) {
            (void)bytes.release();
            bytes.reset(fitted);
            room = size;
        }
    }
};

struct Sound {
    Mix_Chunk* chunk = nullptr;     // none when only its length was read (headless, no drawing)
    Pcm pcm;                        // what `chunk` plays: the mixer only borrows it
    std::vector<int> channels;      // the mixer channel each copy last played on, -1 none
    size_t next = 0;                // the copy the next play takes
    uint32_t lengthMs = 0;
    bool started = false;           // played and not stopped since
    uint32_t startedAt = 0;         // kit clock at the last play
};

bool mixerOpen = false;
bool audioStarted = false;
// A device plays what the game plays. Otherwise (headless, or no sound card)
// only the bookkeeping runs, and a device is opened at most to decode a file
// that does not state its length.
bool heard = false;
// Never destroyed: a run may end without ShutDownKit while the mixer still
// plays these chunks, so they stay reachable until the process is gone.
std::unordered_map<int, Sound>& sounds = *new std::unordered_map<int, Sound>;
Mix_Music* music = nullptr;
std::vector<uint8_t>& musicBytes = *new std::vector<uint8_t>;   // what `music` plays from; never destroyed, as above
bool musicPlaying = false;

// The game's longest music is a small fraction of this. A larger file in a
// sound's place would stall the game and take gigabytes; it counts as missing.
constexpr off_t kLargestSoundFile = 16 * 1024 * 1024;

// The longest a sound or music may play, read from the file's headers before
// a byte of it is decoded: five minutes, nine times the game's longest music
// (32 s). A sound is decoded whole to 44,100 Hz 16-bit stereo: five minutes
// make 53 MB. A file under the size limit could otherwise claim hours (an MP3
// at the lowest bit rate, a WAV at a few hertz) and take gigabytes. Music is
// held to the same limit, so a file is a sound or music alike, and the answer
// is the same with a device and without. The decoder is held to it as well,
// whatever the headers said: it stops there and the sound counts as missing.
constexpr double kLongestSoundSeconds = 300;
constexpr size_t kMostDecodedBytes = static_cast<size_t>(kLongestSoundSeconds) * kRate * kBytesPerFrame;
// Sample rates outside these are no recording's: a WAV that declares one is damaged.
constexpr uint32_t kLowestWaveRate = 4000, kHighestWaveRate = 384000;
constexpr uint32_t kMostWaveChannels = 8;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* why) {
    struct stat st {};
    if (!RegularFileAt(path, st, why)) return false;
    if (st.st_size > kLargestSoundFile) return Unusable(why, "over 16 MB");
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return Unusable(why, "cannot be read");
    bytes.resize(static_cast<size_t>(st.st_size));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    bytes.resize(got);
    return true;
}

uint32_t ReadLE16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutLE32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// What the sound library is given of a file, once the kit has checked it.
struct Audio {
    std::vector<uint8_t> bytes;
    bool mpeg = false;
    double seconds = 0;   // the most it can play, from its headers
    int rate = 0, channels = 0;
    int64_t mpegFrames = 0;
    int mpegFrameSamples = 0;   // per channel, in each frame
    int waveBits = 0;
    bool waveFloats = false;   // IEEE floats, not integers
    size_t waveData = 0;   // where the samples start in `bytes`
};

// What follows the encoding in each of WAVE_FORMAT_EXTENSIBLE's sub-formats
// that stands for a plain encoding (PCM's 1, IEEE float's 3).
constexpr uint8_t kSubFormatTail[12] = {0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};

// The encoding a WAV format chunk of `size` bytes at `p` states: an
// extensible one's sub-format decides, and one whose extension does not hold
// a sub-format, or more valid bits than it stores, is damaged (0).
uint32_t WaveEncoding(const uint8_t* p, size_t size) {
    constexpr uint32_t kExtensible = 0xFFFE;
    const uint32_t encoding = ReadLE16(p);
    if (encoding != kExtensible) return encoding;
    if (size < 40 || ReadLE16(p + 16) < 22 || ReadLE16(p + 18) > ReadLE16(p + 14)) return 0;
    const uint32_t subFormat = ReadLE32(p + 24);
    return std::memcmp(p + 28, kSubFormatTail, sizeof kSubFormatTail) == 0 ? subFormat : 0;
}

// A RIFF WAVE file of plain PCM samples or 32-bit IEEE floats whose format
// chunk is present and sensible and whose data chunk is whole, given to the
// library as those two chunks alone: no other chunk of the file (lists, cue
// points, loops) reaches it. Compressed encodings are refused: the kit
// decodes the samples itself, so what they play is exactly what their
// headers say. WAVE_FORMAT_EXTENSIBLE with the PCM or the float sub-format
// is the same as plain; its channel mask is ignored, as the mixer ignored it.
bool WaveAudio(const uint8_t* p, size_t n, Audio& audio, std::string* why) {
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return Unusable(why, "a RIFF file that is not a WAV");
    size_t format = 0, formatSize = 0;
    size_t pos = 12;
    while (n - pos >= 8) {
        const uint32_t size = ReadLE32(p + pos + 4);
        const size_t body = pos + 8;
        if (size > n - body) return Unusable(why, "cut short");
        if (std::memcmp(p + pos, "fmt ", 4) == 0) {
            format = body;
            formatSize = size;
        }
        if (std::memcmp(p + pos, "data", 4) == 0) {
            if (format == 0 || formatSize < 16) return Unusable(why, "no format chunk before its samples");
            const uint32_t encoding = WaveEncoding(p + format, formatSize), channels = ReadLE16(p + format + 2);
            const uint32_t rate = ReadLE32(p + format + 4);
            const uint32_t blockAlign = ReadLE16(p + format + 12), bits = ReadLE16(p + format + 14);
            constexpr uint32_t kPcm = 1, kFloat = 3;
            // SDL's converter has no floats but 32-bit ones: 64-bit floats
            // are refused, as SDL's own WAV loader refuses them.
            if (encoding == kFloat && bits != 32) return Unusable(why, std::to_string(bits) + "-bit float samples");
            if ((encoding != kPcm && encoding != kFloat) || channels < 1 || channels > kMostWaveChannels ||
                rate < kLowestWaveRate || rate > kHighestWaveRate ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32) || blockAlign != channels * bits / 8) {
                return Unusable(why, encoding != kPcm && encoding != kFloat ? "neither PCM nor 32-bit float samples"
                                     : channels < 1 || channels > kMostWaveChannels
                                         ? std::to_string(channels) + " channels"
                                     : rate < kLowestWaveRate || rate > kHighestWaveRate
                                         ? "a rate of " + std::to_string(rate) + " Hz"
                                     : bits != 8 && bits != 16 && bits != 24 && bits != 32
                                         ? std::to_string(bits) + "-bit samples"
                                         : "a block size that does not fit its samples");
            }
            audio.seconds = static_cast<double>(size / blockAlign) / rate;
            audio.mpeg = false;
            audio.rate = static_cast<int>(rate);
            audio.channels = static_cast<int>(channels);
            audio.waveBits = static_cast<int>(bits);
            audio.waveFloats = encoding == kFloat;
            std::vector<uint8_t>& out = audio.bytes;
            const size_t formatChunk = 8 + formatSize + (formatSize & 1);
            out.clear();
            out.reserve(12 + formatChunk + 8 + size);
            out.insert(out.end(), p, p + 4);
            PutLE32(out, static_cast<uint32_t>(4 + formatChunk + 8 + size));
            out.insert(out.end(), p + 8, p + 12);
            out.insert(out.end(), p + format - 8, p + format + formatSize);
            if (formatSize & 1) out.push_back(0);
            out.insert(out.end(), p + pos, p + body + size);
            audio.waveData = out.size() - size;
            return true;
        }
        pos = body + size + (size & 1);
        if (pos > n) return Unusable(why, "cut short");
    }
    return Unusable(why, "no data chunk");
}

// The shape of the MPEG audio frame whose header starts at p; bytes 0 if none.
struct MpegFrame {
    size_t bytes = 0;
    int samples = 0;   // per channel
    int rate = 0;
    int layer = 0;     // 1 to 3
    int version = 0;   // as the header codes it: 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
    bool mono = false;
};

MpegFrame ReadMpegFrame(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return {};
    const int version = (p[1] >> 3) & 3;   // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    const int layer = 4 - ((p[1] >> 1) & 3);   // coded 3 I, 2 II, 1 III, 0 reserved
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return {};
    }
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1, I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1, II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1, III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2, I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2, II, III
    };
    static const int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int row = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const int bitrate = kBitrates[row][bitrateIndex] * 1000;
    MpegFrame frame;
    frame.rate = kRates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    frame.layer = layer;
    frame.version = version;
    frame.mono = (p[3] >> 6) == 3;
    if (layer == 1) {
        frame.bytes = static_cast<size_t>((12 * bitrate / frame.rate + padding) * 4);
        frame.samples = 384;
    } else if (layer == 3 && !mpeg1) {
        frame.bytes = static_cast<size_t>(72 * bitrate / frame.rate + padding);
        frame.samples = 576;
    } else {
        frame.bytes = static_cast<size_t>(144 * bitrate / frame.rate + padding);
        frame.samples = 1152;
    }
    return frame;
}

bool StartsWith(const uint8_t* p, size_t n, const char* tag) {
    const size_t len = std::strlen(tag);
    return n >= len && std::memcmp(p, tag, len) == 0;
}

// Whether the sound library would take the end of these frames for a tag of
// its own (ID3v1, APE, Lyrics3, MusicMatch) and read it: frame data that only
// looks like one must not reach its tag reader either.
bool EndLooksLikeATag(const uint8_t* p, size_t n) {
    const auto at = [&](size_t back, const char* tag) { return n >= back && StartsWith(p + n - back, back, tag); };
    return at(128, "TAG") || at(32, "APETAGEX") || at(9, "LYRICS200") || at(9, "LYRICSEND") ||
           at(48, "Brava Software Inc.");
}

// An MP3 file made of whole frames: optional ID3v2 tags, at least one frame,
// and after the last frame nothing but trailing tags or zero padding. The
// decoder would play a cut-off file up to the cut, with a shorter length.
// Every frame is layer III of one MPEG version, rate and channel count, as an
// encoder writes them: the library hands other layers to its guessing
// decoders, and a decoder meeting a change of rate takes the frame before for
// noise and searches on inside the frames' data. Only the frames are given to
// the library: no byte of a tag reaches it, so a tag that does not add up
// inside is skipped whole, as players skip it.
bool MpegAudio(const uint8_t* p, size_t n, Audio& audio, std::string* why) {
    size_t pos = 0;
    while (n - pos >= 10 && std::memcmp(p + pos, "ID3", 3) == 0) {
        const uint8_t* s = p + pos + 6;
        if ((s[0] | s[1] | s[2] | s[3]) & 0x80) return Unusable(why, "a damaged ID3 tag");
        const size_t size = size_t(s[0]) << 21 | size_t(s[1]) << 14 | size_t(s[2]) << 7 | s[3];
        const size_t total = 10 + size + ((p[pos + 5] & 0x10) ? 10 : 0);
        if (total > n - pos) return Unusable(why, "cut short in its ID3 tag");
        pos += total;
    }
    const size_t begin = pos;
    double seconds = 0;
    int64_t frames = 0;
    MpegFrame first;
    while (pos < n) {
        const MpegFrame frame = n - pos >= 4 ? ReadMpegFrame(p + pos) : MpegFrame{};
        if (frame.bytes > 0) {
            if (frames == 0) first = frame;
            if (frame.layer != 3 || frame.version != first.version || frame.rate != first.rate ||
                frame.mono != first.mono || frame.bytes > n - pos) {
                return Unusable(why, frame.bytes > n - pos ? "cut short" : "not one MPEG layer III stream");
            }
            pos += frame.bytes;
            seconds += static_cast<double>(frame.samples) / frame.rate;
            ++frames;
            continue;
        }
        const size_t left = n - pos;
        if (StartsWith(p + pos, left, "TAG") || StartsWith(p + pos, left, "APETAGEX") ||
            StartsWith(p + pos, left, "LYRICSBEGIN")) {
            break;
        }
        for (size_t i = pos; i < n; ++i) {
            if (p[i] != 0)
                return Unusable(why, frames == 0 ? "not an MP3 or WAV sound"
                                                 : "bytes after its last frame that are no tag");
        }
        break;
    }
    if (pos == begin) return Unusable(why, "no MPEG audio frame");
    if (EndLooksLikeATag(p + begin, pos - begin)) return Unusable(why, "frames whose end reads as a tag");
    audio.bytes.assign(p + begin, p + pos);
    audio.mpeg = true;
    audio.seconds = seconds;
    audio.rate = first.rate;
    audio.channels = first.mono ? 1 : 2;
    audio.mpegFrames = frames;
    audio.mpegFrameSamples = first.samples;
    return true;
}

// libmpg123 opened on checked MP3 frames, fed from memory as it asks: 16-bit
// samples at the frames' own rate and channels, gapless (the encoder's delay
// and padding trimmed where its tag states them).
struct MpegDecoder {
    const Audio& audio;
    mpg123_handle* handle = nullptr;
    size_t fed = 0;

    explicit MpegDecoder(const Audio& frames) : audio(frames) {
        static const bool ready = mpg123_init() == MPG123_OK;
        int error = 0;
        handle = ready ? mpg123_new(nullptr, &error) : nullptr;
        const long flags = MPG123_GAPLESS | MPG123_QUIET | MPG123_NO_RESYNC | MPG123_NO_READAHEAD;
        if (handle && (mpg123_param(handle, MPG123_FLAGS, flags, 0) != MPG123_OK ||
                       mpg123_format_none(handle) != MPG123_OK ||
                       mpg123_format(handle, audio.rate, audio.channels == 1 ? MPG123_MONO : MPG123_STEREO,
                                     MPG123_ENC_SIGNED_16) != MPG123_OK ||
                       mpg123_open_feed(handle) != MPG123_OK)) {
            mpg123_delete(handle);
            handle = nullptr;
        }
    }
    ~MpegDecoder() { mpg123_delete(handle); }
    MpegDecoder(const MpegDecoder&) = delete;
    MpegDecoder& operator=(const MpegDecoder&) = delete;

    // The next piece of the frames; false when they are all fed.
    bool Feed() {
        if (fed == audio.bytes.size()) return false;
        const size_t piece = std::min<size_t>(audio.bytes.size() - fed, 65536);
        if (mpg123_feed(handle, audio.bytes.data() + fed, piece) != MPG123_OK) return false;
        fed += piece;
        return true;
    }
    // Whether the samples come as the header walk found the frames.
    bool FormatAsWalked() {
        long rate = 0;
        int channels = 0, encoding = 0;
        return mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate == audio.rate &&
               channels == audio.channels && encoding == MPG123_ENC_SIGNED_16;
    }
};

// The length in samples (per channel) MPEG audio frames decode to, from the
// encoder's tag in the first frame ("Xing"/"Info" with LAME's delay and
// padding), without decoding them; -1 when they do not state it exactly (no
// tag, no frame count) or the decoder reads it otherwise.
int64_t TaggedMpegSamples(const Audio& audio) {
    const uint8_t* p = audio.bytes.data();
    const size_t n = audio.bytes.size();
    const bool mpeg1 = ((p[1] >> 3) & 3) == 3, mono = (p[3] >> 6) == 3;
    // The tag follows the frame's side information, which is empty.
    const size_t tag = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    auto be32 = [&](size_t at) {
        return uint32_t(p[at]) << 24 | uint32_t(p[at + 1]) << 16 | uint32_t(p[at + 2]) << 8 | p[at + 3];
    };
    if (tag + 8 > n || (std::memcmp(p + tag, "Xing", 4) != 0 && std::memcmp(p + tag, "Info", 4) != 0)) return -1;
    const uint32_t flags = be32(tag + 4);
    if (!(flags & 1)) return -1;
    size_t at = tag + 8;
    if (at + 4 > n) return -1;
    const int64_t frames = be32(at);
    at += 4;
    if (flags & 2) at += 4;
    if (flags & 4) at += 100;
    if (flags & 8) at += 4;
    // LAME's extension: encoder name (9), revision, lowpass, replay gain (8), flags, bitrate, delay/padding.
    if (at + 24 > n || std::memcmp(p + at, "LAME", 4) != 0) return -1;
    const uint8_t* gap = p + at + 21;
    const int64_t delay = int64_t{gap[0]} << 4 | gap[1] >> 4;
    const int64_t padding = int64_t{gap[1] & 15} << 8 | gap[2];
    const int64_t samples = frames * audio.mpegFrameSamples - delay - padding;
    // The count leaves out the tag's own frame. One the file does not hold is
    // not its length: the decoder, which plays the frames there are, says it.
    if (frames + 1 != audio.mpegFrames || samples <= 0) return -1;
    // The decoder reads the tag too, and takes a frame that only looks like
    // one (its side information not empty, say) for sound and plays it: the
    // length stands only where it reads the same.
    MpegDecoder decoder(audio);
    if (!decoder.handle) return -1;
    for (;;) {
        long rate = 0;
        int channels = 0, encoding = 0;
        const int result = mpg123_getformat(decoder.handle, &rate, &channels, &encoding);
        if (result == MPG123_OK) break;
        if (result != MPG123_NEED_MORE || !decoder.Feed()) return -1;
    }
    return mpg123_length(decoder.handle) == samples ? samples : -1;
}

// The file at `path` as the library may see it: whole, sensible, and no
// longer than any sound the game could mean. `why` receives the reason for a refusal.
bool ReadAudio(const std::string& path, Audio& audio, std::string* why) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, why)) return false;
    const bool whole = StartsWith(bytes.data(), bytes.size(), "RIFF")
                           ? WaveAudio(bytes.data(), bytes.size(), audio, why)
                           : MpegAudio(bytes.data(), bytes.size(), audio, why);
    // The walk counts every frame, the encoder's delay, padding and tag frame
    // among them: a file of five minutes walks a little over. Where the tag
    // states what plays, the decoder plays that (never more than the walk),
    // so it is what the limit holds.
    if (whole && audio.mpeg && audio.seconds > kLongestSoundSeconds) {
        const int64_t tagged = TaggedMpegSamples(audio);
        if (tagged >= 0) audio.seconds = static_cast<double>(tagged) / audio.rate;
    }
    return whole && (audio.seconds <= kLongestSoundSeconds || Unusable(why, "longer than five minutes"));
}

// Where no one hears the run, a sound's length when its file states it
// exactly at the mixer's rate (then that is all the run needs); else -1.
// Other rates are decoded, or opened as a device would open them, with a
// device or without alike.
int64_t UnheardTaggedSamples(const Audio& audio) {
    return !heard && audio.mpeg && audio.rate == kRate ? TaggedMpegSamples(audio) : -1;
}

// The mixer's sample frames `frames` of a file at `rate` make. SDL's converter
// makes one for each whole 1/kRate s of the file, resampling or not.
int64_t MixerFrames(int64_t frames, int rate) { return frames * kRate / rate; }

size_t MixerBytes(int64_t frames) { return static_cast<size_t>(frames) * kBytesPerFrame; }

// SDL's resampler reads five frames either side of each frame it makes; a
// margin of this many covers them with room.
constexpr size_t kResamplerReach = 16;
// About what resampling one block takes, SDL's room for its output included.
constexpr size_t kBlockBytes = 64 * 1024;
// The most frames of a file converted at once at the mixer's rate, or made
// float at once to be resampled.
constexpr size_t kChunkFrames = 4096;
// SDL makes 16-bit samples of float ones four frames at a time from the
// start of what it is given, the last few one by one, which may round them
// otherwise: so the frames are given on four-frame boundaries of the whole sound's.
constexpr int64_t kFramesTogether = 4;
static_assert(kChunkFrames % kFramesTogether == 0);

int64_t RoundUp(int64_t n, int64_t multiple) { return (n + multiple - 1) / multiple * multiple; }

// Converts a sound's samples to the mixer's format as they come (a WAV's
// frames, a decoder's reads) and keeps them, or where no one hears them only
// counts them, up to the decoding limit. The samples are the same however
// they come: those SDL's converter makes from the whole sound at once, as the
// mixer converted WAVs.
//
// At the mixer's rate the frames are gathered and converted kChunkFrames at
// a time, the rest at the end, so each conversion starts on a four-frame
// boundary of the whole sound's, however the frames come. Otherwise the
// frames are made float, mono or stereo, as SDL's converter makes them,
// and resampled a block at a time (a mono sound is resampled before it is
// made stereo: the same samples, for half the work). SDL's resampler places
// the i-th frame it makes at i/kRate s from the start of the frames it is
// given and takes silence past either end. So a block starts on a step (a
// whole number of the file's frames that lasts a whole number of the
// mixer's), and gives the frames placed in its `piece`, which starts at
// least kResamplerReach frames into the block and ends as far from its end:
// they come out as from the whole sound. The next block starts `piece`
// frames on, a whole number of steps, and begins with the frames this one
// holds past its piece.
class Converter {
public:
    Converter(Pcm* keep, size_t expectedBytes) : keep_(keep) {
        if (keep_) keep_->Reserve(std::min(expectedBytes, kMostDecodedBytes));
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The format the samples come in; once, before the first of them.
    bool Start(SDL_AudioFormat format, int channels, int rate) {
        if (rate_ != 0 || rate <= 0 || channels <= 0) return false;
        rate_ = rate;
        frameBytes_ = static_cast<size_t>(channels) * SDL_AUDIO_BITSIZE(format) / 8;
        if (!keep_) return true;   // counting needs no converter
        const Uint8 in = static_cast<Uint8>(channels);
        if (!Resampled()) {
            return SDL_BuildAudioCVT(&toMixer_, format, in, rate, AUDIO_S16SYS, 2, kRate) >= 0 &&
                   chunk_.Reserve(kChunkFrames * frameBytes_ * static_cast<size_t>(toMixer_.len_mult));
        }
        const Uint8 resampled = channels == 1 ? 1 : 2;
        floatFrameBytes_ = resampled * sizeof(float);
        return SDL_BuildAudioCVT(&toFloat_, format, in, rate, AUDIO_F32SYS, resampled, rate) >= 0 &&
               SDL_BuildAudioCVT(&resampler_, AUDIO_F32SYS, resampled, rate, AUDIO_F32SYS, resampled, kRate) > 0 &&
               SDL_BuildAudioCVT(&toMixer_, AUDIO_F32SYS, resampled, kRate, AUDIO_S16SYS, 2, kRate) > 0 &&
               PlanBlocks();
    }

    // Whole sample frames in the format Start gave.
    bool Put(const uint8_t* samples, size_t bytes) {
        if (rate_ == 0 || bytes % frameBytes_ != 0) return false;
        const size_t frames = bytes / frameBytes_;
        taken_ += static_cast<int64_t>(frames);
        if (MixerBytes(MixerFrames(taken_, rate_)) > kMostDecodedBytes) return false;
        if (!keep_) return true;
        for (size_t done = 0; done < frames;) {
            const size_t chunk = std::min(frames - done, kChunkFrames);
            const uint8_t* from = samples + done * frameBytes_;
            if (!(Resampled() ? Gather(from, chunk) : PutAtMixerRate(from, chunk))) return false;
            done += chunk;
        }
        return true;
    }

    // The sound's length in the mixer's sample frames; -1 if it failed.
    int64_t Finish() {
        if (rate_ == 0) return -1;
        if (!keep_) return MixerFrames(taken_, rate_);
        const bool rest = Resampled() ? blockFrames_ == 0 || ResampleBlock(true) : chunkFrames_ == 0 || ConvertChunk();
        if (!rest) return -1;
        keep_->Fit();
        const int64_t made = static_cast<int64_t>(madeBytes_ / kBytesPerFrame);
        return made == MixerFrames(taken_, rate_) ? made : -1;
    }

private:
    bool Resampled() const { return rate_ != kRate; }

    // The blocks' shape for this rate: a piece of about kBlockBytes, never
    // less than one step (a whole second at a rate prime to the mixer's:
    // 6 MB of SDL's room for stereo at the highest rate a WAV may have).
    bool PlanBlocks() {
        const int64_t common = std::gcd(rate_, kRate);
        const int64_t step = rate_ / common, stepMade = kRate / common;
        const size_t blockFrameBytes = floatFrameBytes_ * static_cast<size_t>(resampler_.len_mult);
        const int64_t together = kFramesTogether / std::gcd(stepMade, kFramesTogether);
        const int64_t fit = static_cast<int64_t>(kBlockBytes / blockFrameBytes) / step;
        const int64_t steps = std::max(fit / together, int64_t{1}) * together;
        pieceFrames_ = steps * step;
        pieceMadeFrames_ = steps * stepMade;
        // The piece starts with the first frame made four-frame aligned at or
        // after kResamplerReach frames into the block.
        const int64_t reach = static_cast<int64_t>(kResamplerReach);
        leadMadeFrames_ = RoundUp(RoundUp(reach * kRate, rate_) / rate_, kFramesTogether);
        const int64_t leadFrames = RoundUp(leadMadeFrames_ * rate_, kRate) / kRate;
        fullFrames_ = static_cast<size_t>(pieceFrames_ + leadFrames + reach);
        const size_t carriedFrames = fullFrames_ - static_cast<size_t>(pieceFrames_);
        return block_.Reserve(fullFrames_ * blockFrameBytes) && carried_.Reserve(carriedFrames * floatFrameBytes_);
    }

    // Up to kChunkFrames frames made float and gathered in the block, each
    // full block resampled.
    bool Gather(const uint8_t* samples, size_t frames) {
        const size_t inBytes = frames * frameBytes_;
        if (!chunk_.Reserve(inBytes * static_cast<size_t>(toFloat_.len_mult))) return false;
        uint8_t* floats = chunk_.bytes.get();
        std::memcpy(floats, samples, inBytes);
        toFloat_.buf = floats;
        toFloat_.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&toFloat_) != 0) return false;
        return Fill(block_, blockFrames_, fullFrames_, floatFrameBytes_, floats, frames,
                    [this] { return ResampleBlock(false); });
    }

    // Frames of `frameBytes` each copied into `into`, which holds `held` and
    // is used (`use`) each time it holds `full`.
    template <typename Use>
    static bool Fill(Pcm& into, size_t& held, size_t full, size_t frameBytes, const uint8_t* frames, size_t count,
                     Use use) {
        while (count > 0) {
            const size_t taken = std::min(count, full - held);
            std::memcpy(into.bytes.get() + held * frameBytes, frames, taken * frameBytes);
            held += taken;
            frames += taken * frameBytes;
            count -= taken;
            if (held == full && !use()) return false;
        }
        return true;
    }

    // Resamples the block and keeps the frames placed in its piece, from the
    // start in the first block, to the end in the last. SDL's converter works
    // in place, so what the next block starts with is put aside first.
    bool ResampleBlock(bool last) {
        uint8_t* block = block_.bytes.get();
        const size_t carriedBytes = (fullFrames_ - static_cast<size_t>(pieceFrames_)) * floatFrameBytes_;
        const size_t blockBytes = blockFrames_ * floatFrameBytes_;
        if (!last) std::memcpy(carried_.bytes.get(), block + blockBytes - carriedBytes, carriedBytes);
        resampler_.buf = block;
        resampler_.len = static_cast<int>(blockBytes);
        if (SDL_ConvertAudio(&resampler_) != 0) return false;
        const int64_t madeFrames = resampler_.len_cvt / static_cast<int>(floatFrameBytes_);
        const int64_t firstKept = firstBlock_ ? 0 : leadMadeFrames_;
        const int64_t endKept = last ? madeFrames : leadMadeFrames_ + pieceMadeFrames_;
        if (firstKept > endKept || endKept > madeFrames) return false;
        const size_t keptBytes = static_cast<size_t>(endKept - firstKept) * floatFrameBytes_;
        // Moved to the block's start, where SDL lines up its four-frame steps
        // (a block has room for them made stereo: at least twice their bytes).
        std::memmove(block, block + static_cast<size_t>(firstKept) * floatFrameBytes_, keptBytes);
        if (!ConvertAndStore(block, keptBytes)) return false;
        std::memcpy(block, carried_.bytes.get(), carriedBytes);
        blockFrames_ = carriedBytes / floatFrameBytes_;
        firstBlock_ = false;
        return true;
    }

    // Frames at the mixer's rate gathered in the chunk, each full chunk
    // converted; those already in its format kept as they come.
    bool PutAtMixerRate(const uint8_t* samples, size_t frames) {
        if (!toMixer_.needed) return Store(samples, frames * frameBytes_);
        return Fill(chunk_, chunkFrames_, kChunkFrames, frameBytes_, samples, frames,
                    [this] { return ConvertChunk(); });
    }

    bool ConvertChunk() {
        const size_t bytes = chunkFrames_ * frameBytes_;
        chunkFrames_ = 0;
        return ConvertAndStore(chunk_.bytes.get(), bytes);
    }

    // Samples made 16-bit stereo where they are, SDL's room for it after them.
    bool ConvertAndStore(uint8_t* samples, size_t bytes) {
        toMixer_.buf = samples;
        toMixer_.len = static_cast<int>(bytes);
        return SDL_ConvertAudio(&toMixer_) == 0 && Store(samples, static_cast<size_t>(toMixer_.len_cvt));
    }

    // Samples in the mixer's format, kept where the sound is.
    bool Store(const uint8_t* samples, size_t bytes) {
        if (bytes == 0) return true;   // a short sound's block may make none: no room is needed
        const size_t total = madeBytes_ + bytes;
        if (total > kMostDecodedBytes) return false;
        if (total > keep_->room && !keep_->Reserve(std::min(std::max(total, 2 * keep_->room), kMostDecodedBytes))) {
            return false;
        }
        std::memcpy(keep_->bytes.get() + madeBytes_, samples, bytes);
        madeBytes_ = total;
        keep_->size = total;
        return true;
    }

    Pcm* keep_;
    int rate_ = 0;
    size_t frameBytes_ = 0;   // of the samples as they come
    int64_t taken_ = 0;       // sample frames put
    size_t madeBytes_ = 0;    // kept in the mixer's format
    SDL_AudioCVT toMixer_{};   // to 16-bit stereo, from the samples as they come or resampled
    SDL_AudioCVT toFloat_{}, resampler_{};
    size_t floatFrameBytes_ = 0;   // as resampled: float mono or stereo
    Pcm chunk_, block_, carried_;
    size_t chunkFrames_ = 0;   // gathered at the mixer's rate, not yet converted
    size_t blockFrames_ = 0, fullFrames_ = 0;   // in the block now, and when it is resampled
    bool firstBlock_ = true;
    int64_t pieceFrames_ = 0, pieceMadeFrames_ = 0, leadMadeFrames_ = 0;
};

// -1, the length of a sound the decode refuses, with the reason where `why` points.
int64_t Refused(std::string* why, const char* reason) {
    Unusable(why, reason);
    return -1;
}

// Why the converter refused a sound's `frames` frames at `rate`: too long, or no room.
const char* ConverterFault(int64_t frames, int rate) {
    return MixerBytes(MixerFrames(frames, rate)) > kMostDecodedBytes ? "longer than five minutes once decoded"
                                                                     : "samples that cannot be converted";
}

// The mixer's output bytes for `seconds` of sound: room for what a file's
// headers say it holds.
size_t ExpectedBytes(const Audio& audio) {
    return static_cast<size_t>(std::min(audio.seconds, kLongestSoundSeconds) * kRate + 4096) * kBytesPerFrame;
}

// MP3 frames decoded as the kit checked them: every frame read where the
// header walk found it, never searched for. libmpg123 takes the frames whole
// from memory, so it is told not to look ahead for a next frame to trust the
// first, and not to search on after a frame it cannot read: either would let
// it find frames hidden inside the data of others.
int64_t DecodeMpeg(const Audio& audio, Pcm* keep, std::string* why) {
    MpegDecoder decoder(audio);
    if (!decoder.handle) return Refused(why, "the MP3 decoder cannot start");
    Converter out(keep, ExpectedBytes(audio));
    // Whole sample frames, mono or stereo; the converter makes the same
    // samples whatever size they come in.
    uint8_t read[4096];
    // No more samples than the frames the walk found hold. (Where the decoder
    // stands is no bound: a read that ends a frame has already moved it on.)
    // A defensive bound, which no file the walk takes reaches: the decoder
    // reads only the frames the walk counted, each whole and of the layer
    // the walk found, and gives at most their samples (fewer where the
    // encoder's tag trims them).
    const int64_t most = audio.mpegFrames * audio.mpegFrameSamples;
    int64_t decoded = 0;
    for (;;) {
        size_t got = 0;
        const int result = mpg123_read(decoder.handle, read, sizeof read, &got);
        decoded += static_cast<int64_t>(got / (2 * static_cast<size_t>(audio.channels)));
        if (decoded > most) return Refused(why, "more samples than its frames hold");
        if (got > 0 && !out.Put(read, got)) return Refused(why, ConverterFault(decoded, audio.rate));
        if (result == MPG123_NEW_FORMAT) {
            if (!decoder.FormatAsWalked() || !out.Start(AUDIO_S16SYS, audio.channels, audio.rate))
                return Refused(why, "samples other than its frames' headers say");
        } else if (result == MPG123_NEED_MORE) {
            if (!decoder.Feed()) break;
        } else if (result == MPG123_DONE) {
            break;
        } else if (result != MPG123_OK) {
            return Refused(why, "a frame the MP3 decoder cannot read");
        }
        // Each frame is the layer the walk found.
        mpg123_frameinfo2 frame;
        if (mpg123_info2(decoder.handle, &frame) == MPG123_OK && frame.layer != 3)
            return Refused(why, "not one MPEG layer III stream");
    }
    return out.Finish();
}

// 24-bit samples widened to 32 bits, the low byte zero: SDL has no 24-bit format.
void WidenTo32Bits(const uint8_t* samples, size_t count, uint8_t* wide) {
    for (size_t i = 0; i < count; ++i) {
        wide[4 * i] = 0;
        std::memcpy(wide + 4 * i + 1, samples + 3 * i, 3);
    }
}

// A WAV's samples converted to the mixer's format by SDL's converter, as
// the mixer converted them when it loaded WAVs, so a resampled one keeps its
// length. The headers state the samples exactly, so their limit holds before
// any is converted.
int64_t DecodeWave(const Audio& audio, Pcm* keep, std::string* why) {
    const size_t bytesPerSample = static_cast<size_t>(audio.waveBits) / 8;
    const size_t frameBytes = static_cast<size_t>(audio.channels) * bytesPerSample;
    const uint8_t* data = audio.bytes.data() + audio.waveData;
    const size_t frames = (audio.bytes.size() - audio.waveData) / frameBytes;
    const int64_t madeFrames = MixerFrames(static_cast<int64_t>(frames), audio.rate);
    if (MixerBytes(madeFrames) > kMostDecodedBytes) return Refused(why, "longer than five minutes once decoded");
    const SDL_AudioFormat format = audio.waveFloats      ? AUDIO_F32LSB
                                   : audio.waveBits == 8  ? AUDIO_U8
                                   : audio.waveBits == 16 ? AUDIO_S16LSB
                                                          : AUDIO_S32LSB;
    Converter out(keep, MixerBytes(madeFrames));
    if (!out.Start(format, audio.channels, audio.rate)) return -1;
    if (bytesPerSample != 3) return out.Put(data, frames * frameBytes) ? out.Finish() : -1;
    const size_t wideFrameBytes = static_cast<size_t>(audio.channels) * 4;
    std::vector<uint8_t> wide(kChunkFrames * wideFrameBytes);
    for (size_t done = 0; done < frames;) {
        const size_t chunk = std::min(frames - done, kChunkFrames);
        WidenTo32Bits(data + done * frameBytes, chunk * static_cast<size_t>(audio.channels), wide.data());
        if (!out.Put(wide.data(), chunk * wideFrameBytes)) return -1;
        done += chunk;
    }
    return out.Finish();
}

// The sound's length in the mixer's sample frames, decoded by the kit; the
// samples themselves in `keep` when it is given. -1 when the decoder refuses
// the file or it would play longer than any sound may, with the reason in
// `why` where the refusal gives one.
int64_t Decode(const Audio& audio, Pcm* keep, std::string* why) {
    return audio.mpeg ? DecodeMpeg(audio, keep, why) : DecodeWave(audio, keep, why);
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audioStarted = true;
    // SDL counts no output device (a machine without a sound card): opening
    // the default one would only fail, after the sound library's complaints.
    if (SDL_GetNumAudioDevices(0) != 0 && Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) {
        mixerOpen = true;
        Mix_AllocateChannels(kMixChannels);
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted = false;
    return false;
}

// Music that does not state its length is opened on SDL's dummy device where
// no one hears the run, so the answer is the one a device would give; closing
// any device costs a wait for its thread to drain, which is why it is opened
// only for such a file.
bool OpenDecoder() {
    if (mixerOpen) return true;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return OpenMixer();
}

Sound* Find(int handle) {
    const auto it = sounds.find(handle);
    return it == sounds.end() ? nullptr : &it->second;
}

void HaltCopies(Sound& sound) {
    for (int& channel : sound.channels) {
        // The channel may have gone on to another sound since.
        if (channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == sound.chunk) {
            Mix_HaltChannel(channel);
        }
        channel = -1;
    }
}

void ReleaseAllSounds() {
    for (auto& [handle, sound] : sounds) {
        HaltCopies(sound);
        Mix_FreeChunk(sound.chunk);
    }
    sounds.clear();
}

void ReleaseMusic() {
    if (music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    music = nullptr;
    std::vector<uint8_t>().swap(musicBytes);
    musicPlaying = false;
}

// The library reads the music from memory as it plays.
bool OpenMusic(Audio&& audio) {
    musicBytes = std::move(audio.bytes);
    SDL_RWops* in = SDL_RWFromConstMem(musicBytes.data(), static_cast<int>(musicBytes.size()));
    music = Mix_LoadMUSType_RW(in, audio.mpeg ? MUS_MP3 : MUS_WAV, 1);
    return music != nullptr;
}

const char* Shown(const char* file) { return file ? file : ""; }

}  // namespace

bool StartSound() {
    // A file cut short is an error, not a shorter sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    Mix_Init(MIX_INIT_MP3);
    if (S().headless && !S().config.sound) return true;
    heard = OpenMixer();
    if (!heard && !S().headless) std::fprintf(stderr, "vantrel: no sound device; the game runs without sound\n");
    return heard;
}

void StopSound() {
    ReleaseAllSounds();
    ReleaseMusic();
    if (mixerOpen) Mix_CloseAudio();
    mixerOpen = false;
    heard = false;
    Mix_Quit();
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted = false;
}

}  // namespace kit

int LoadSoundFile(const char* file, int copies, int) {
    kit::Audio audio;
    kit::Pcm pcm;
    int64_t samples = -1;
    std::string why;
    if (kit::ReadAudio(kit::ResolvePath(file), audio, &why)) {
        samples = kit::UnheardTaggedSamples(audio);
        if (samples < 0) samples = kit::Decode(audio, kit::heard ? &pcm : nullptr, &why);
    }
    Mix_Chunk* chunk = nullptr;
    if (samples > 0 && kit::heard) {
        chunk = Mix_QuickLoad_RAW(pcm.bytes.get(), static_cast<Uint32>(pcm.size));
        if (!chunk) samples = kit::Refused(&why, "samples the mixer cannot take");
    }
    if (samples < 0) {
        kit::NameUnusableFile(file, why.empty() ? "samples that cannot be converted" : why);
        kit::Logf("load sound %s -> -1", kit::Shown(file));
        return -1;
    }
    const int handle = kit::NewHandle();
    kit::Sound& sound = kit::sounds[handle];
    sound.chunk = chunk;
    sound.pcm = std::move(pcm);
    sound.channels.assign(static_cast<size_t>(std::clamp(copies, 1, kit::kMaxCopies)), -1);
    sound.lengthMs = static_cast<uint32_t>(samples * 1000 / kit::kRate);
    kit::Logf("load sound %s -> %d", kit::Shown(file), handle);
    return handle;
}

int PlaySoundHandle(int handle, int, int) {
    kit::Sound* sound = kit::Find(handle);
    if (!sound) return -1;
    int& channel = sound->channels[sound->next];
    sound->next = (sound->next + 1) % sound->channels.size();
    if (channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == sound->chunk) {
        Mix_HaltChannel(channel);   // this copy starts again from the beginning
    }
    // No free channel only means this copy is not heard; the bookkeeping stands.
    channel = sound->chunk ? Mix_PlayChannel(-1, sound->chunk, 0) : -1;
    sound->started = true;
    sound->startedAt = kit::FrameClock();
    kit::Logf("play sound %d", handle);
    return 0;
}

int StopSoundHandle(int handle) {
    kit::Sound* sound = kit::Find(handle);
    if (!sound) return -1;
    kit::HaltCopies(*sound);
    sound->started = false;
    kit::Logf("stop sound %d", handle);
    return 0;
}

int IsSoundPlaying(int handle) {
    const kit::Sound* sound = kit::Find(handle);
    if (!sound) return -1;
    return sound->started && kit::FrameClock() - sound->startedAt < sound->lengthMs ? 1 : 0;
}

int DeleteAllSounds(int) {
    kit::ReleaseAllSounds();
    kit::Logf("delete all sounds");
    return 0;
}

int PlayMusicFile(const char* file, int) {
    kit::ReleaseMusic();
    kit::Audio audio;
    std::string why;
    if (kit::ReadAudio(kit::ResolvePath(file), audio, &why)) {
        // Any file whose length is not known so is opened as a device would
        // open it, and closed.
        if (kit::UnheardTaggedSamples(audio) >= 0) {
            kit::musicPlaying = true;
        } else if (kit::OpenDecoder() && kit::OpenMusic(std::move(audio))) {
            if (kit::heard) {
                kit::musicPlaying = Mix_PlayMusic(kit::music, -1) == 0;
            } else {
                kit::ReleaseMusic();
                kit::musicPlaying = true;
            }
        }
        if (!kit::musicPlaying) kit::ReleaseMusic();
    }
    if (!kit::musicPlaying) {
        kit::NameUnusableFile(file, why.empty() ? "music the mixer cannot play" : why);
        kit::Logf("music %s -> -1", kit::Shown(file));
        return -1;
    }
    kit::Logf("music %s", kit::Shown(file));
    return 0;
}

int StopMusicPlayback() {
    kit::ReleaseMusic();
    kit::Logf("stop music");
    return 0;
}

int IsMusicPlaying() { return kit::musicPlaying ? 1 : 0; }
