/*
 * Checks the 714-byte settings file against kLayout, a second reading of its format that gives
 * each field's offset, entry count, width, default, sample value and allowed range, and points at
 * the global the game loads it into. Each test either sets the globals and calls SaveSettings,
 * then reads the bytes back, or writes bytes as "init.dat", calls LoadSettings and reads the
 * globals. The globals, TutorialPending, FailedSaves and the SettingsFileSync hook persist from
 * test to test, so a test that changes a hook or counter puts it back. Every file is named
 * relative to the fixture's TempWorkingDirectory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include "frame/regular_file.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "support/temp_dir.h"

namespace {

// The file's layout as a second, independent reading: each field's offset,
// entry count and size, default, a valid sample value and its valid range.
struct FieldLayout {
    const char* name;
    size_t offset;
    int count;
    int size;
    // Points at the global behind the field: a uint8_t array when size is 1, otherwise an int32_t
    // array, with count entries.
    void* data;
    // Per-entry callbacks, so that arrays whose entries differ, such as KeyNumbers 2 to 5, can
    // have their own default, sample and range.
    int32_t (*fallback)(int entry);
    int32_t (*sample)(int entry);
    bool (*valid)(int entry, int32_t value);
};

// Both bounds are inclusive: In(4, 1, 4) holds, In(5, 1, 4) does not.
bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Entries must stay in file order with no gaps, because LayoutCoversTheWholeFile chains each
// offset to the previous field's end. Each sample differs from its default in at least one entry,
// so a load that kept the defaults cannot pass for one that read the file.
const FieldLayout kLayout[] = {
    {"HeroinesAvailable", 0, 1, 4, &HeroinesAvailable, [](int) { return 3; }, [](int) { return 4; },
     [](int, int32_t v) { return In(v, 1, 4); }},
    {"FairiesAvailable", 4, 1, 4, &FairiesAvailable, [](int) { return 3; }, [](int) { return 5; },
     [](int, int32_t v) { return In(v, 1, 5); }},
    {"FairyLevel", 8, 9, 4, FairyLevel, [](int e) { return e >= 4 && e <= 6 ? 1 : 0; }, [](int e) { return e % 5; },
     [](int, int32_t v) { return In(v, 0, 4); }},
    {"Difficulty", 44, 1, 4, &Difficulty, [](int) { return 1; }, [](int) { return 2; },
     [](int, int32_t v) { return In(v, 0, 2); }},
    {"VoiceOn", 48, 1, 1, &VoiceOn, [](int) { return 1; }, [](int) { return 0; },
     [](int, int32_t v) { return In(v, 0, 1); }},
    {"WindowMode", 49, 1, 1, &WindowMode, [](int) { return 1; }, [](int) { return 0; },
     [](int, int32_t v) { return In(v, 0, 1); }},
    {"KeyMasks", 50, 4, 4, KeyMasks, [](int e) { return 16 << e; }, [](int e) { return 0x800 >> e; },
     [](int, int32_t v) { return In(v, 0x10, 0x800); }},
    {"KeyNumbers", 66, 13, 4, KeyNumbers, [](int e) { return e >= 2 && e <= 5 ? e + 3 : 0; },
     [](int e) { return e >= 2 && e <= 5 ? 14 - e : e % 13; },
     [](int e, int32_t v) { return e >= 2 && e <= 5 ? In(v, 5, 12) : In(v, 0, 12); }},
    {"BestStage", 118, 1, 4, &BestStage, [](int) { return 0; }, [](int) { return 5; },
     [](int, int32_t v) { return In(v, 0, 5); }},
    {"ItemUnlocked", 122, 8, 4, ItemUnlocked, [](int) { return 0; }, [](int e) { return e % 2; },
     [](int, int32_t v) { return In(v, 0, 1); }},
    {"StoryScores", 154, 20, 4, StoryScores, [](int) { return 0; }, [](int e) { return 1000 * e + 7; },
     [](int, int32_t v) { return v >= 0; }},
    {"StoryFairy", 234, 20, 4, StoryFairy, [](int) { return 0; }, [](int e) { return e % 5; },
     [](int, int32_t v) { return In(v, 0, 4); }},
    {"StoryDifficulty", 314, 20, 4, StoryDifficulty, [](int) { return 1; }, [](int e) { return e % 3; },
     [](int, int32_t v) { return In(v, 0, 2); }},
    {"FreeScores", 394, 25, 4, FreeScores, [](int) { return 0; }, [](int e) { return 3000 + e; },
     [](int, int32_t v) { return v >= 0; }},
    {"FreeEntries", 494, 50, 4, FreeEntries, [](int) { return 0; },
     [](int e) { return e % 10 < 5 ? e % 4 : e % 5; },
     [](int e, int32_t v) { return e % 10 < 5 ? In(v, 0, 3) : In(v, 0, 4); }},
    {"ClearCount", 694, 1, 4, &ClearCount, [](int) { return 0; }, [](int) { return 123456; },
     [](int, int32_t v) { return v >= 0; }},
    {"HeroineCounters", 698, 4, 4, HeroineCounters, [](int) { return 0; }, [](int e) { return e + 2; },
     [](int, int32_t v) { return v >= 0; }},
};

// Byte fields are read as unsigned, so Get on them gives 0 to 255, never a negative value.
int32_t Get(const FieldLayout& f, int e) {
    if (f.size == 1) return static_cast<uint8_t*>(f.data)[e];
    return static_cast<int32_t*>(f.data)[e];
}

// A byte field keeps only the low 8 bits of v.
void Set(const FieldLayout& f, int e, int32_t v) {
    if (f.size == 1) {
        static_cast<uint8_t*>(f.data)[e] = static_cast<uint8_t>(v);
    } else {
        static_cast<int32_t*>(f.data)[e] = v;
    }
}

// Entry e lies at offset + e * size; for example KeyNumbers[3] is at 66 + 3 * 4 = 78.
int32_t FromBytes(const std::vector<unsigned char>& bytes, const FieldLayout& f, int e) {
    const size_t at = f.offset + static_cast<size_t>(e) * f.size;
    return f.size == 1 ? bytes[at] : Int32At(bytes, at);
}

// Writes the low byte first: 0x800 as a 4-byte value becomes 00 08 00 00.
void PutBytes(std::vector<unsigned char>& bytes, size_t at, int size, int32_t v) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}

// Gives a full 714-byte file holding every field's sample value, the shared starting point for the
// load tests.
std::vector<unsigned char> SampleFile() {
    std::vector<unsigned char> bytes(SettingsFileSize);
    for (const FieldLayout& f : kLayout) {
        for (int e = 0; e < f.count; ++e) PutBytes(bytes, f.offset + static_cast<size_t>(e) * f.size, f.size, f.sample(e));
    }
    return bytes;
}

// length is the number of bytes the file held before it was loaded.
void ExpectSamplesUpTo(size_t length) {
    for (const FieldLayout& f : kLayout) {
        // A field counts as reached only if all of its entries fit: with length 65 KeyMasks (bytes
        // 50 to 65) is not reached, so all four of its entries must be back at their defaults, not
        // only the cut one.
        const bool reached = f.offset + static_cast<size_t>(f.count) * f.size <= length;
        for (int e = 0; e < f.count; ++e) {
            EXPECT_EQ(Get(f, e), reached ? f.sample(e) : f.fallback(e))
                << f.name << "[" << e << "] with a file of " << length << " bytes";
        }
    }
}

class SettingsFile : public ::testing::Test {
protected:
    // Held for the whole test, so the relative names "init.dat" and "init.dat.tmp" never touch a
    // real settings file.
    TempWorkingDirectory dir_;
};

// The fields must tile the file exactly: each starts where the one before ended, and the last ends
// at SettingsFileSize.
TEST_F(SettingsFile, LayoutCoversTheWholeFile) {
    size_t end = 0;
    for (const FieldLayout& f : kLayout) {
        EXPECT_EQ(f.offset, end) << f.name;
        end = f.offset + static_cast<size_t>(f.count) * f.size;
    }
    EXPECT_EQ(end, static_cast<size_t>(SettingsFileSize));
}

// With no file the load must give every default and set TutorialPending to 1, the mark of a first
// start.
TEST_F(SettingsFile, MissingFileGivesDefaultsAndTheTutorial) {
    LoadSettings();
    EXPECT_EQ(TutorialPending, 1);
    for (const FieldLayout& f : kLayout) {
        for (int e = 0; e < f.count; ++e) EXPECT_EQ(Get(f, e), f.fallback(e)) << f.name << "[" << e << "]";
    }

    // Once the tutorial is over they are kept: the next start skips it.
    TutorialPending = 0;
    // With the tutorial over, this save has something a first start lacks, so it must write the
    // file.
    EXPECT_EQ(SaveSettings(), 0);
    const std::vector<unsigned char> bytes = ReadWholeFile("init.dat");
    // 714 is SettingsFileSize spelled out, so a change to that constant also fails here.
    ASSERT_EQ(bytes.size(), 714u);
    EXPECT_EQ(bytes[48], 1);
    EXPECT_EQ(bytes[49], 1);
    EXPECT_EQ(Int32At(bytes, 50), 16);
    EXPECT_EQ(Int32At(bytes, 54), 32);
    EXPECT_EQ(Int32At(bytes, 58), 64);
    EXPECT_EQ(Int32At(bytes, 62), 128);
    EXPECT_EQ(Int32At(bytes, 314), 1);   // the story tables' difficulty defaults to 1
}

// Stands in for SettingsFileSync; a count above zero shows that the save reached the point of
// writing a file.
int flushCalls = 0;
int CountFlush(int) {
    ++flushCalls;
    return 0;
}

// A save writes only what the next start would not read without it: a first
// start whose tutorial is still to come and whose settings are the defaults
// (the unlock rules may have opened items) leaves no file, so the next start
// is a first start again.
TEST_F(SettingsFile, ASaveWritesOnlyWhatTheNextStartWouldNotReadAnyway) {
    // kOtherFile holds SampleFile's bytes, which differ from the state being saved; kSameFile
    // holds exactly the bytes of that state.
    enum Before { kNoFile, kOtherFile, kSameFile };
    const struct {
        const char* what;
        Before before;
        uint8_t tutorialPending;
        void (*change)();
        bool written;
    } cases[] = {
        {"a first start that changed nothing", kNoFile, 1, [] {}, false},
        {"a first start after its reset opened an item", kNoFile, 1, [] { ItemUnlocked[6] = 1; }, false},
        {"a first start with every item open", kNoFile, 1,
         [] {
             for (int32_t& open : ItemUnlocked) open = 1;
         },
         false},
        {"a first start with the difficulty changed", kNoFile, 1, [] { Difficulty = 2; }, true},
        {"a first start with the keys changed", kNoFile, 1, [] { std::swap(KeyMasks[0], KeyMasks[1]); }, true},
        {"a first start with a score entered", kNoFile, 1, [] { StoryScores[2][0] = 1500; }, true},
        {"a first start with a heroine counted", kNoFile, 1, [] { HeroineCounters[3] = 1; }, true},
        {"the tutorial's end, nothing else changed", kNoFile, 0, [] {}, true},
        {"free mode's tutorial chosen, with a file", kOtherFile, 1, [] {}, true},
        {"the file holds these settings already", kSameFile, 0, [] { Difficulty = 0; }, false},
        {"the file holds these settings already, tutorial pending", kSameFile, 1, [] { Difficulty = 0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("init.dat");
        // Resets every global to its default and TutorialPending to 1, so each case starts from a
        // first start.
        LoadSettings();   // no file: the defaults
        c.change();
        // The expected file is encoded before TutorialPending is set below, so want holds the
        // settings alone.
        unsigned char now[SettingsFileSize];
        EncodeSettings(now);
        const std::vector<unsigned char> want(now, now + SettingsFileSize);
        if (c.before == kOtherFile) WriteWholeFile("init.dat", SampleFile());
        if (c.before == kSameFile) WriteWholeFile("init.dat", want);
        TutorialPending = c.tutorialPending;
        flushCalls = 0;
        SettingsFileSync = CountFlush;
        EXPECT_EQ(SaveSettings(), 0);
        SettingsFileSync = ::fsync;
        // A case that must not be written must not even flush, which rules out rewriting a file
        // with the bytes it already holds.
        EXPECT_EQ(flushCalls > 0, c.written);
        // If nothing was written and there was no file, there must still be none; in every other
        // case the file ends up holding want, either because it was written or because it held it
        // already.
        if (c.before == kNoFile && !c.written) {
            EXPECT_FALSE(std::filesystem::exists("init.dat"));
        } else {
            EXPECT_EQ(ReadWholeFile("init.dat"), want);
        }
        EXPECT_FALSE(std::filesystem::exists("init.dat.tmp"));
    }
    // Leaves TutorialPending at 0 for the tests that follow, since it persists between tests.
    TutorialPending = 0;
}

// Starts from whatever globals an earlier test left; every sample differs from its default in some
// entry, so the save writes whatever the tutorial flag says.
TEST_F(SettingsFile, SaveWritesEveryFieldAtItsOffset) {
    for (const FieldLayout& f : kLayout) {
        for (int e = 0; e < f.count; ++e) Set(f, e, f.sample(e));
    }
    EXPECT_EQ(SaveSettings(), 0);
    const std::vector<unsigned char> bytes = ReadWholeFile("init.dat");
    ASSERT_EQ(bytes.size(), 714u);
    for (const FieldLayout& f : kLayout) {
        for (int e = 0; e < f.count; ++e) EXPECT_EQ(FromBytes(bytes, f, e), f.sample(e)) << f.name << "[" << e << "]";
    }
    EXPECT_FALSE(std::filesystem::exists("init.dat.tmp"));
}

// The defaults are put back after the save, so the values checked afterwards can only have come
// from the file.
TEST_F(SettingsFile, LoadGivesBackWhatWasSaved) {
    for (const FieldLayout& f : kLayout) {
        for (int e = 0; e < f.count; ++e) Set(f, e, f.sample(e));
    }
    SaveSettings();
    for (const FieldLayout& f : kLayout) {
        for (int e = 0; e < f.count; ++e) Set(f, e, f.fallback(e));
    }
    LoadSettings();
    ExpectSamplesUpTo(SettingsFileSize);
    // Any file that was read, even an empty one, means the tutorial is not pending.
    EXPECT_EQ(TutorialPending, 0);
}

TEST_F(SettingsFile, ShortFileLeavesTheFieldsItDoesNotReachAtTheirDefaults) {
    // Cut inside and at the ends of fields, around the two single-byte fields.
    const size_t lengths[] = {0, 3, 4, 47, 48, 49, 50, 65, 66, 117, 153, 154, 693, 697, 713};
    // The lengths cut fields inside and at their ends: 47 falls inside Difficulty (44 to 47), 49
    // lies between VoiceOn and WindowMode, and 713 drops only the last byte of HeroineCounters.
    const std::vector<unsigned char> full = SampleFile();
    for (size_t length : lengths) {
        WriteWholeFile("init.dat", std::vector<unsigned char>(full.begin(), full.begin() + static_cast<long>(length)));
        LoadSettings();
        ExpectSamplesUpTo(length);
        EXPECT_EQ(TutorialPending, 0);
    }
}

// The 300 bytes of 0xff after the file would be out of range for every field, so any of them that
// was read would show up as a default.
TEST_F(SettingsFile, OversizedFileReadsItsFirst714Bytes) {
    std::vector<unsigned char> bytes = SampleFile();
    bytes.insert(bytes.end(), 300, 0xff);
    WriteWholeFile("init.dat", bytes);
    LoadSettings();
    ExpectSamplesUpTo(SettingsFileSize);
}

TEST_F(SettingsFile, ValuesOutsideTheirRangeTakeTheirDefaults) {
    struct Case {
        const char* what;
        size_t offset;
        int size;
        int32_t value;
        int32_t* global;   // nullptr for the byte fields
        uint8_t* byte;
        int32_t want;
    };
    // Each case changes one entry of an otherwise valid file. Two values are kept: fairy level 4,
    // and the mask 0x30, because a single entry is checked alone here. The arrays are laid out row
    // by row: StoryScores[1][1] is entry 6 (rows of 5), and FreeEntries[4][5] is entry 45 (rows of
    // 10).
    const Case cases[] = {
        {"no heroine", 0, 4, 0, &HeroinesAvailable, nullptr, 3},
        {"a fifth heroine", 0, 4, 5, &HeroinesAvailable, nullptr, 3},
        {"six fairies", 4, 4, 6, &FairiesAvailable, nullptr, 3},
        {"fairy level 4, the highest the select offers", 8 + 5 * 4, 4, 4, &FairyLevel[5], nullptr, 4},
        {"fairy level 5", 8 + 5 * 4, 4, 5, &FairyLevel[5], nullptr, 1},
        {"negative fairy level", 8, 4, -1, &FairyLevel[0], nullptr, 0},
        {"difficulty 3", 44, 4, 3, &Difficulty, nullptr, 1},
        {"voice 2", 48, 1, 2, nullptr, &VoiceOn, 1},
        {"window mode 7", 49, 1, 7, nullptr, &WindowMode, 1},
        {"no decide key", 50, 4, 0, &KeyMasks[0], nullptr, 0x10},
        {"a direction as cancel", 54, 4, 0x8, &KeyMasks[1], nullptr, 0x20},
        {"two buttons at once, as the key assignment may store", 58, 4, 0x30, &KeyMasks[2], nullptr, 0x30},
        {"pause as bomb", 62, 4, 0x1000, &KeyMasks[3], nullptr, 0x80},
        {"button picture 13", 66 + 2 * 4, 4, 13, &KeyNumbers[2], nullptr, 5},
        {"a row label as a button", 66 + 5 * 4, 4, 4, &KeyNumbers[5], nullptr, 8},
        {"unused row beyond the pictures", 66, 4, 13, &KeyNumbers[0], nullptr, 0},
        {"best stage 6", 118, 4, 6, &BestStage, nullptr, 0},
        {"item flag 2", 122 + 3 * 4, 4, 2, &ItemUnlocked[3], nullptr, 0},
        {"negative story score", 154 + 6 * 4, 4, -5, &StoryScores[1][1], nullptr, 0},
        {"story fairy 5", 234 + 19 * 4, 4, 5, &StoryFairy[3][4], nullptr, 0},
        {"story difficulty 3", 314, 4, 3, &StoryDifficulty[0][0], nullptr, 1},
        {"free-mode heroine 4", 494 + 4 * 4, 4, 4, &FreeEntries[0][4], nullptr, 0},
        {"free-mode fairy -1", 494 + 45 * 4, 4, -1, &FreeEntries[4][5], nullptr, 0},
        {"negative clear count", 694, 4, -1, &ClearCount, nullptr, 0},
        {"negative counter", 698 + 12, 4, INT32_MIN, &HeroineCounters[3], nullptr, 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = SampleFile();
        PutBytes(bytes, c.offset, c.size, c.value);
        WriteWholeFile("init.dat", bytes);
        LoadSettings();
        const int32_t got = c.global != nullptr ? *c.global : *c.byte;
        EXPECT_EQ(got, c.want) << c.what;
        // HeroineCounters[0] is the last field, with sample 0 + 2 = 2, so a bad value earlier must
        // not stop the load short.
        EXPECT_EQ(HeroineCounters[0], 2) << c.what << ": the rest of the file still loads";
    }
}

// A fixed seed gives the same 200 files on every run.
TEST_F(SettingsFile, RandomBytesLoadWithinRange) {
    std::mt19937 bytesSource(714);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 899, so both short files and files longer than 714 bytes are
        // loaded.
        std::vector<unsigned char> bytes(bytesSource() % 900);
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(bytesSource());
        // Small values make some fields valid, so both paths are taken.
        if (round % 2 == 0) {
            // Every field's four bytes include exactly one kept byte of at most 0x0f, so no 4-byte
            // value is negative and many of them land in range.
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] &= (i % 4 == 0) ? 0x0f : 0x00;
        }
        WriteWholeFile("init.dat", bytes);
        LoadSettings();
        for (const FieldLayout& f : kLayout) {
            for (int e = 0; e < f.count; ++e) {
                // After any load, every entry must satisfy its field's range, whether it came from
                // the file or fell back to its default.
                EXPECT_TRUE(f.valid(e, Get(f, e))) << f.name << "[" << e << "] = " << Get(f, e) << " in round " << round;
            }
        }
    }
}

// The directory at the temporary name stops the temporary file from being created, so the save
// fails before it can touch "init.dat".
TEST_F(SettingsFile, AFailedSaveLeavesTheOldFileWhole) {
    const std::vector<unsigned char> old = SampleFile();
    WriteWholeFile("init.dat", old);
    std::filesystem::create_directory("init.dat.tmp");   // the temporary file cannot be created
    Difficulty = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveSettings(), -1);
    testing::internal::GetCapturedStderr();
    // The failed save raised the global FailedSaves, so it is set back to 0 to keep that count
    // from reaching later tests.
    FailedSaves = 0;
    EXPECT_EQ(ReadWholeFile("init.dat"), old);
}

}  // namespace
