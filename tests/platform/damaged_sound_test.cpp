// Damaged sound files through the kit, mixed on SDL's dummy device and timed
// headless, as sounds and as music: each gives -1, or a sound of its right
// length, in bounded time and without a fault.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "platform/kit.h"
#include "support/sound_files.h"
#include "support/stderr_capture.h"
#include "support/temp_dir.h"
#include "support/watchdog.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace sound_files;

// The longest sound or music the kit decodes, in seconds.
constexpr int kLongestSound = 300;

// A 300 ms tone at the mixer's own rate: its length is exact both ways.
const Bytes& Tone() {
    static const Bytes tone = Mp3(44100, 2, 300);
    return tone;
}
constexpr uint32_t kToneMs = 300;

// A file with one little-endian field changed.
Bytes With(Bytes file, size_t field, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[field + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return file;
}

// A WAV tone with one field of its format chunk changed.
Bytes WaveWith(size_t field, uint32_t value, int bytes) { return With(Wave(44100, 1, 16, 4410), field, value, bytes); }

// A 100 ms extensible WAV tone of 44.1 kHz stereo with one field changed.
Bytes ExtensibleWith(int bits, size_t field, uint32_t value, int bytes) {
    return With(Wave(44100, 2, bits, 4410, true), field, value, bytes);
}

// The first `frames` frames of a tone encoded without an encoder's tag
// frame: nothing states its length, so the decoder plays every frame whole.
template <int channels, int frames>
Bytes TaglessFrames() {
    static const Bytes tone = Mp3(44100, channels, 2000, 64, true, false);
    return FirstFrames(tone, frames);
}
constexpr int TaglessMs(int frames) { return frames * 1152 * 1000 / 44100; }

// A tone `ms` long with its encoder's tag, made once. The walk over its
// frames counts the encoder's delay, its padding and the tag's own frame as
// well: five minutes at 48 kHz walk 300.05 s.
template <int rate, int ms>
const Bytes& Tagged() {
    static const Bytes file = TaggedMonoMp3(rate, ms);
    return file;
}

// Where a field of the encoder's tag in the first frame lies: `back` bytes
// after `name` ("Info", whose frame count is 8 bytes on; "LAME", whose delay
// and padding are 21 bytes on); 0 if there is no such tag.
size_t TagField(const Bytes& file, const char* name, size_t back) {
    const auto end = file.begin() + static_cast<long>(std::min<size_t>(file.size(), 200));
    const auto at = std::search(file.begin(), end, name, name + 4);
    return at == end ? 0 : static_cast<size_t>(at - file.begin()) + back;
}

// A tagged file whose tag counts `frames` frames, not those it holds; empty without a tag.
Bytes CountingFrames(Bytes file, uint32_t frames) {
    const size_t at = TagField(file, "Info", 8);
    if (at == 0) return {};
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(frames >> (24 - 8 * i));
    return file;
}

// A tagged file whose tag states `more` samples of padding than the encoder
// wrote; empty without a tag.
Bytes PaddedMore(Bytes file, int more) {
    const size_t at = TagField(file, "LAME", 22);   // padding: the low 4 bits here, and the next byte
    if (at == 0) return {};
    const int padding = (file[at] & 15) << 8 | file[at + 1];
    file[at] = static_cast<uint8_t>((file[at] & 0xF0) | (padding + more) >> 8);
    file[at + 1] = static_cast<uint8_t>(padding + more);
    return file;
}

// A tone behind a tag whose one frame says it holds `statedSize` bytes: the
// tag's own size adds up, the frame runs far past it.
Bytes OverrunningFrame(int version, const char* id, uint32_t statedSize) {
    return Joined(Id3Tag(version, Id3Frame(version, id, statedSize, Id3Text("overrun!!!"))), Tone());
}

struct Case {
    const char* name;
    Bytes (*make)();
    int lengthMs;   // -1: refused
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"untagged", [] { return Tone(); }, kToneMs},
    {"v2_3_tag",
     [] {
         const Bytes frames = Joined(Joined(Id3Frame(3, "TIT2", Id3Text("Stage one")),
                                            Id3Frame(3, "COMM", Bytes{0, 'e', 'n', 'g', 0, 'h', 'i'})),
                                     Id3Frame(3, "APIC", Bytes(300, 0x55)));
         return Joined(Id3Tag(3, frames), Tone());
     },
     kToneMs},
    {"v2_4_tag_with_extended_header_and_footer",
     [] { return Joined(Id3Tag(4, Id3Frame(4, "TIT2", Id3Text("Stage one")), 0x50), Tone()); }, kToneMs},
    {"v2_3_tag_with_padding",
     [] { return Joined(Id3Tag(3, Joined(Id3Frame(3, "TIT2", Id3Text("Boss")), Bytes(500, 0))), Tone()); },
     kToneMs},
    {"trailing_id3v1_tag",
     [] {
         Bytes v1 = Joined(Bytes{'T', 'A', 'G'}, Bytes(125, 'x'));
         return Joined(Tone(), v1);
     },
     kToneMs},
    {"trailing_ape_tag_claiming_a_huge_size",
     [] {
         Bytes ape;
         PutText(ape, "APETAGEX");
         PutLE(ape, 2000, 4);
         PutLE(ape, 0x7FFFFFF0u, 4);   // size
         PutLE(ape, 5, 4);             // items
         PutLE(ape, 0x80000000u, 4);   // a header is said to come before
         PutLE(ape, 0, 4);
         PutLE(ape, 0, 4);
         return Joined(Tone(), ape);
     },
     kToneMs},
    // Frames that claim more than their tag holds.
    {"v2_3_TIT2_of_512_KB", [] { return OverrunningFrame(3, "TIT2", 512 * 1024); }, kToneMs},
    {"v2_3_TXXX_of_1_MB", [] { return OverrunningFrame(3, "TXXX", 1024 * 1024); }, kToneMs},
    {"v2_3_APIC_of_1_MB", [] { return OverrunningFrame(3, "APIC", 1024 * 1024); }, kToneMs},
    {"v2_3_COMM_of_1_MB", [] { return OverrunningFrame(3, "COMM", 1024 * 1024); }, kToneMs},
    {"v2_4_TIT2_of_1_MB", [] { return OverrunningFrame(4, "TIT2", 1024 * 1024); }, kToneMs},
    {"v2_4_TPE1_of_64_MB", [] { return OverrunningFrame(4, "TPE1", 64 * 1024 * 1024); }, kToneMs},
    {"v2_3_TIT2_of_4_GB", [] { return OverrunningFrame(3, "TIT2", 0xFFFFFFFFu); }, kToneMs},
    {"v2_4_footer_and_a_TALB_of_1_MB",
     [] { return Joined(Id3Tag(4, Id3Frame(4, "TALB", 1024 * 1024, Id3Text("overrun!!!")), 0x10), Tone()); },
     kToneMs},
    {"v2_3_extended_header_longer_than_the_tag",
     [] {
         Bytes tag = Id3Tag(3, Id3Frame(3, "TIT2", Id3Text("Title")), 0x40);
         tag[10] = 0x7F;   // the extended header's size
         return Joined(tag, Tone());
     },
     kToneMs},
    // Tags that do not fit the file.
    {"tag_longer_than_the_file", [] { return Joined(Id3Tag(3, Id3Frame(3, "TIT2", Id3Text("x")), 0, 4000000), Tone()); },
     -1},
    {"tag_size_not_synchsafe",
     [] {
         Bytes file = Joined(Id3Tag(3, Id3Frame(3, "TIT2", Id3Text("x"))), Tone());
         file[6] = 0xFF;
         return file;
     },
     -1},
    {"tag_and_no_audio", [] { return Id3Tag(3, Id3Frame(3, "TIT2", Id3Text("x"))); }, -1},
    // Files that would decode to more than any sound of the game.
    // 56 frames of 576 samples make 88,905.6 of the mixer's: 2,015.99 ms.
    {"low_rate_mp3", [] { return LongMp3(16000, 8, 2); }, 2015},
    {"low_rate_mp3_over_the_limit", [] { return LongMp3(16000, 8, kLongestSound + 10); }, -1},
    {"low_rate_wav_over_the_limit", [] { return Wave(8000, 1, 8, 8000 * (kLongestSound + 10)); }, -1},
    // Five minutes are what plays: where the encoder's tag states it, at any
    // rate; without the tag, every frame counts.
    {"tagged_5_00_at_48_kHz", [] { return Tagged<48000, 300000>(); }, 300000},
    {"tagged_5_01_at_48_kHz", [] { return Tagged<48000, 301000>(); }, -1},
    {"tagged_5_00_at_44_1_kHz", [] { return Tagged<44100, 300000>(); }, 300000},
    {"tagged_5_01_at_44_1_kHz", [] { return Tagged<44100, 301000>(); }, -1},
    {"tagged_5_00_at_8_kHz", [] { return Tagged<8000, 300000>(); }, 300000},   // MPEG 2.5
    {"tagged_5_00_and_1_ms_at_8_kHz", [] { return Tagged<8000, 300001>(); }, -1},
    {"5_00_at_48_kHz_without_its_tag_frame",
     [] {
         const Bytes& file = Tagged<48000, 300000>();
         return Bytes(file.begin() + 192, file.end());   // one frame of 64 kbit/s
     },
     -1},
    // A tag that counts fewer frames than there are (12,501: 299.99 s) states
    // nothing: the frames, 5:01, are what the decoder would play ...
    {"tag_counting_five_minutes_of_5_01", [] { return CountingFrames(Tagged<48000, 301000>(), 12501); }, -1},
    // ... and more padding than the encoder wrote trims that much more.
    {"tag_padding_5_00_and_1_ms_down_to_5_00", [] { return PaddedMore(Tagged<8000, 300001>(), 8); }, 300000},
    {"wav_of_64_KB_at_1_Hz", [] { return Wave(1, 2, 16, 16 * 1024); }, -1},
    {"low_rate_wav", [] { return Wave(8000, 1, 8, 4000); }, 500},
    {"wav_at_0_Hz", [] { return WaveWith(kWaveRate, 0, 4); }, -1},
    {"wav_at_4_GHz", [] { return WaveWith(kWaveRate, 0xFFFFFFFFu, 4); }, -1},
    {"wav_of_0_channels", [] { return WaveWith(kWaveChannels, 0, 2); }, -1},
    {"wav_of_200_channels", [] { return WaveWith(kWaveChannels, 200, 2); }, -1},
    {"wav_of_0_bits", [] { return WaveWith(kWaveBits, 0, 2); }, -1},
    {"wav_of_0_block_size", [] { return WaveWith(kWaveBlockAlign, 0, 2); }, -1},
    {"wav_of_ima_adpcm", [] { return WaveWith(kWaveEncoding, 0x11, 2); }, -1},
    // IEEE floats of 32 bits, whatever they hold; SDL converts no others.
    {"wav_of_float", [] { return With(Wave(44100, 1, 32, 4410), kWaveEncoding, 3, 2); }, 100},
    {"wav_of_64_bit_float", [] { return FloatWave(44100, 1, 4410, false, 64); }, -1},
    {"wav_of_16_bit_float", [] { return With(Wave(44100, 1, 16, 4410), kWaveEncoding, 3, 2); }, -1},
    // WAVE_FORMAT_EXTENSIBLE is plain PCM or float when its sub-format says
    // so, as tools write 24-bit, float and multichannel files; any other
    // sub-format is neither.
    {"extensible_16_bit_stereo", [] { return Wave(44100, 2, 16, 4410, true); }, 100},
    {"extensible_24_bit_stereo", [] { return Wave(44100, 2, 24, 4410, true); }, 100},
    {"extensible_24_valid_bits_of_32", [] { return ExtensibleWith(32, kWaveValidBits, 24, 2); }, 100},
    {"extensible_of_float", [] { return ExtensibleWith(32, kWaveSubFormat, 3, 1); }, 100},
    {"extensible_of_64_bit_float", [] { return FloatWave(44100, 2, 4410, true, 64); }, -1},
    {"extensible_of_ima_adpcm", [] { return ExtensibleWith(16, kWaveSubFormat, 0x11, 1); }, -1},
    {"extensible_sub_format_guid_changed", [] { return ExtensibleWith(16, kWaveSubFormat + 15, 0x72, 1); }, -1},
    {"extensible_sub_format_of_0x30001", [] { return ExtensibleWith(32, kWaveSubFormat + 2, 3, 1); }, -1},
    {"extensible_without_its_extension", [] { return WaveWith(kWaveEncoding, 0xFFFE, 2); }, -1},
    {"extensible_extension_of_10_bytes", [] { return ExtensibleWith(16, kWaveExtensionSize, 10, 2); }, -1},
    {"extensible_more_valid_bits_than_stored", [] { return ExtensibleWith(16, kWaveValidBits, 24, 2); }, -1},
    // MPEG audio that is not one layer III stream. The mixer hands other
    // layers to its module player, and its decoder meets a change of rate by
    // searching on inside the frames' data: each would play far longer than
    // the headers say, or for ever.
    {"layer_i_frames", [] { return MpegFrames(MpegHeader(3, 1, 14, 0), 484, 50); }, -1},   // 448 kbit/s
    {"layer_ii_frames", [] { return MpegFrames(MpegHeader(3, 2, 14, 2), 1728, 50); }, -1},
    {"module_in_layer_ii_frames", [] { return ModuleInLayerIIFrames(false); }, -1},
    {"never_ending_module_in_layer_ii_frames", [] { return ModuleInLayerIIFrames(true); }, -1},
    {"hidden_low_rate_frames_behind_a_rate_change", [] { return HiddenFramesBehindARateChange(500); }, -1},
    {"mpeg_1_then_mpeg_2", [] { return Joined(Mp3(44100, 1, 300), Mp3(22050, 1, 300)); }, -1},
    {"mpeg_2_then_mpeg_2_5", [] { return Joined(Mp3(16000, 1, 300), Mp3(8000, 1, 300)); }, -1},
    {"44_1_then_48_kHz", [] { return Joined(Mp3(44100, 1, 300), Mp3(48000, 1, 300)); }, -1},
    {"mono_then_stereo", [] { return Joined(Mp3(44100, 1, 300), Tone()); }, -1},
    // A tag frame whose side information is not empty is sound to the
    // decoder: it plays all 14 frames, trims nothing, and so does a run
    // without a device, where the tag would have said 300 ms.
    {"tag_frame_with_side_information",
     [] {
         Bytes file = Tone();
         file[10] = 1;
         return file;
     },
     14 * 1152 * 1000 / 44100},
    // One kind of frame throughout is one stream, however it was put
    // together: the decoder trims the first encoder's delay and padding and
    // plays all of the second's frames, its tag frame too (14 of 1,152 samples).
    {"one_stream_twice", [] { return Joined(Tone(), Tone()); }, kToneMs + 14 * 1152 * 1000 / 44100},
    // Without an encoder's tag frame every frame plays whole, the last one
    // too when it ends a read of the decoder's exactly (frames of 2,304
    // bytes a channel: a multiple of 16 mono, of 8 stereo).
    {"tagless_mono_8_frames", TaglessFrames<1, 8>, TaglessMs(8)},
    {"tagless_mono_16_frames", TaglessFrames<1, 16>, TaglessMs(16)},
    {"tagless_mono_24_frames", TaglessFrames<1, 24>, TaglessMs(24)},
    {"tagless_mono_32_frames", TaglessFrames<1, 32>, TaglessMs(32)},
    {"tagless_mono_48_frames", TaglessFrames<1, 48>, TaglessMs(48)},
    {"tagless_mono_64_frames", TaglessFrames<1, 64>, TaglessMs(64)},
    {"tagless_stereo_8_frames", TaglessFrames<2, 8>, TaglessMs(8)},
    {"tagless_stereo_16_frames", TaglessFrames<2, 16>, TaglessMs(16)},
    {"tagless_stereo_32_frames", TaglessFrames<2, 32>, TaglessMs(32)},
    {"tagless_stereo_40_frames", TaglessFrames<2, 40>, TaglessMs(40)},
    {"tagless_stereo_56_frames", TaglessFrames<2, 56>, TaglessMs(56)},
    {"tagless_stereo_64_frames", TaglessFrames<2, 64>, TaglessMs(64)},
    {"tagless_stereo_7_frames", TaglessFrames<2, 7>, TaglessMs(7)},
};

// What the kit made of one file, one way: whether the sound plays just before
// and at its length after a play, and the music's answers.
struct Answer {
    int sound = -1, before = -1, after = -1, music = -1, musicPlaying = -1;
    bool mixed = false;
    bool operator==(const Answer&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Answer& a) {
        return out << "sound " << a.sound << " (" << a.before << " just before its end, " << a.after
                   << " at its end), music " << a.music << " playing " << a.musicPlaying << " mixed " << a.mixed;
    }
};

Answer Expected(const Case& c, bool heard) {
    if (c.lengthMs < 0) return {-1, -1, -1, -1, 0, false};
    return {1, 1, 0, 0, 1, heard};
}

Answer LoadOneWay(const Case& c, const char* file) {
    Answer a;
    const int sound = LoadSoundFile(file, 3, -1);
    a.sound = sound > 0 ? 1 : sound;
    constexpr uint32_t kStart = 10000;
    SetVirtualClock(kStart);
    PlaySoundHandle(sound, 1, 1);
    SetVirtualClock(kStart + static_cast<uint32_t>(c.lengthMs - 1));
    a.before = IsSoundPlaying(sound);
    SetVirtualClock(kStart + static_cast<uint32_t>(c.lengthMs));
    a.after = IsSoundPlaying(sound);
    a.music = PlayMusicFile(file, 3);
    a.musicPlaying = IsMusicPlaying();
    a.mixed = Mix_PlayingMusic() != 0;
    StopMusicPlayback();
    DeleteAllSounds(0);
    return a;
}

class DamagedSounds : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { ShutDownKit(); }
    TempWorkingDirectory dir_;
};

}  // namespace

TEST_P(DamagedSounds, GiveMinusOneOrTheirLengthMixedAndHeadless) {
    const Case& c = GetParam();
    ASSERT_GT(Tone().size(), 1000u);
    const Bytes file = c.make();
    ASSERT_FALSE(file.empty()) << "the encoder made nothing";
    WriteWholeFile("sound.mp3", file);
    std::string said[2];   // headless, mixed
    for (const bool heard : {true, false}) {
        SCOPED_TRACE(heard ? "mixed on a device" : "headless");
        HeadlessConfig config;
        config.draw = false;
        config.sound = heard;
        EnableHeadless(config);
        ASSERT_EQ(StartUpKit(), 0);
        StderrCapture capture;
        const Answer answer = WithinSeconds(60, c.name, [&] { return LoadOneWay(c, "sound.mp3"); });
        // The kit's lines: the mixer's MP3 decoder has warnings of its own.
        said[heard] =
            LinesWhere(capture.Release(), [](const std::string& line) { return line.rfind("vantrel: ", 0) == 0; });
        EXPECT_EQ(answer, Expected(c, heard));
        ShutDownKit();
    }
    // A file refused is named once, for the same reason on a device and headless.
    const std::string head = "vantrel: cannot use sound.mp3: ";
    EXPECT_EQ(said[1], said[0]);
    if (c.lengthMs < 0) {
        EXPECT_EQ(said[0].rfind(head, 0), 0u) << said[0];
        EXPECT_EQ(said[0].find('\n'), said[0].size() - 1) << said[0];
    } else {
        EXPECT_EQ(said[0], "");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSounds, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
