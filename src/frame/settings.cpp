#include "frame/settings.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/regular_file.h"
#include "frame/scene.h"
#include "platform/kit.h"

int32_t HeroinesAvailable;
int32_t FairiesAvailable;
int32_t FairyLevel[9];
int32_t Difficulty;
uint8_t VoiceOn;
uint8_t WindowMode;
int32_t KeyMasks[4];
int32_t KeyNumbers[13];
int32_t BestStage;
int32_t ItemUnlocked[8];
int32_t StoryScores[4][5];
int32_t StoryFairy[4][5];
int32_t StoryDifficulty[4][5];
int32_t FreeScores[5][5];
int32_t FreeEntries[5][10];
int32_t ClearCount;
int32_t HeroineCounters[4];

namespace {

constexpr const char* kFileName = "init.dat";

// One saved field: `count` entries of `size` bytes (4: int32, 1: byte), each
// with its default and its valid range. A file's value outside the range
// takes the default, so nothing read can index past a table.
struct Field {
    void* data;
    int count;
    int size;
    int32_t (*fallback)(int entry);
    bool (*valid)(int entry, int32_t value);
};

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

const Field kFields[] = {
    {&HeroinesAvailable, 1, 4, [](int) { return 3; }, [](int, int32_t v) { return InRange(v, 1, 4); }},
    {&FairiesAvailable, 1, 4, [](int) { return 3; }, [](int, int32_t v) { return InRange(v, 1, 5); }},
    {FairyLevel, 9, 4, [](int e) { return (e >= 4 && e <= 6) ? 1 : 0; },
     [](int, int32_t v) { return InRange(v, 0, 4); }},
    {&Difficulty, 1, 4, [](int) { return 1; }, [](int, int32_t v) { return InRange(v, 0, 2); }},
    {&VoiceOn, 1, 1, [](int) { return 1; }, [](int, int32_t v) { return InRange(v, 0, 1); }},
    {&WindowMode, 1, 1, [](int) { return 1; }, [](int, int32_t v) { return InRange(v, 0, 1); }},
    // Taken as read: the set as a whole is judged once it is loaded.
    {KeyMasks, 4, 4, [](int e) { return 0x10 << e; }, [](int, int32_t) { return true; }},
    // Rows 2-5 name the buttons of the four roles, pictures 5 (0x10) to 12 (0x800).
    {KeyNumbers, 13, 4, [](int e) { return (e >= 2 && e <= 5) ? e + 3 : 0; },
     [](int e, int32_t v) { return (e >= 2 && e <= 5) ? InRange(v, 5, 12) : InRange(v, 0, 12); }},
    {&BestStage, 1, 4, [](int) { return 0; }, [](int, int32_t v) { return InRange(v, 0, 5); }},
    {ItemUnlocked, 8, 4, [](int) { return 0; }, [](int, int32_t v) { return InRange(v, 0, 1); }},
    {StoryScores, 20, 4, [](int) { return 0; }, [](int, int32_t v) { return v >= 0; }},
    {StoryFairy, 20, 4, [](int) { return 0; }, [](int, int32_t v) { return InRange(v, 0, 4); }},
    {StoryDifficulty, 20, 4, [](int) { return 1; }, [](int, int32_t v) { return InRange(v, 0, 2); }},
    {FreeScores, 25, 4, [](int) { return 0; }, [](int, int32_t v) { return v >= 0; }},
    // Each stage's row: the heroines (0-3) of ranks 1-5, then their fairies (0-4).
    {FreeEntries, 50, 4, [](int) { return 0; },
     [](int e, int32_t v) { return e % 10 < 5 ? InRange(v, 0, 3) : InRange(v, 0, 4); }},
    {&ClearCount, 1, 4, [](int) { return 0; }, [](int, int32_t v) { return v >= 0; }},
    {HeroineCounters, 4, 4, [](int) { return 0; }, [](int, int32_t v) { return v >= 0; }},
};

void Store(const Field& field, int entry, int32_t value) {
    if (field.size == 1) {
        static_cast<uint8_t*>(field.data)[entry] = static_cast<uint8_t>(value);
    } else {
        static_cast<int32_t*>(field.data)[entry] = value;
    }
}

int32_t Fetch(const Field& field, int entry) {
    if (field.size == 1) return static_cast<const uint8_t*>(field.data)[entry];
    return static_cast<const int32_t*>(field.data)[entry];
}

int32_t DecodeLittleEndian(const unsigned char* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

void EncodeLittleEndian(int32_t value, unsigned char* bytes) {
    const uint32_t v = static_cast<uint32_t>(value);
    bytes[0] = static_cast<unsigned char>(v);
    bytes[1] = static_cast<unsigned char>(v >> 8);
    bytes[2] = static_cast<unsigned char>(v >> 16);
    bytes[3] = static_cast<unsigned char>(v >> 24);
}

// Every field's entries in file order, each value as `valueOf`(field, entry) gives it.
template <typename ValueOf>
void EncodeEach(unsigned char* bytes, ValueOf valueOf) {
    size_t offset = 0;
    for (const Field& field : kFields) {
        for (int e = 0; e < field.count; ++e) {
            const int32_t value = valueOf(field, e);
            if (field.size == 1) {
                bytes[offset] = static_cast<unsigned char>(value);
            } else {
                EncodeLittleEndian(value, bytes + offset);
            }
            offset += static_cast<size_t>(field.size);
        }
    }
}

void SetDefaults() {
    for (const Field& field : kFields) {
        for (int e = 0; e < field.count; ++e) Store(field, e, field.fallback(e));
    }
}

// Shifts ranks `rank`..3 of a table row one down (rank 5 is lost) and frees `rank`.
// A set the key assignment could have made: each role's mask holds buttons
// only (no direction), between the first and last button (several held
// together included), and no two roles share a button.
bool KeySetAssignable() {
    const int32_t* masks = KeyMasks;
    for (int a = 0; a < 4; ++a) {
        if (!InRange(masks[a], 0x10, 0x800) || (masks[a] & ~0x0FF0) != 0) return false;
        for (int b = a + 1; b < 4; ++b) {
            if ((masks[a] & masks[b]) != 0) return false;
        }
    }
    return true;
}

// What the next start would read of "init.dat": 1 when it holds exactly
// `bytes`, 0 when it holds anything else, -1 when there is none to read (the
// next start takes the defaults and its tutorial).
int FileHolds(const unsigned char* bytes) {
    unsigned char held[SettingsFileSize + 1];
    const long length = ReadRegularFile(kFileName, held, sizeof held);
    if (length < 0) return -1;
    return length == SettingsFileSize && std::memcmp(held, bytes, SettingsFileSize) == 0 ? 1 : 0;
}

// Whether the next start reads `bytes` without a write: the file holds them
// already, or there is none, the tutorial is still to come and nothing but
// the item unlocks differs from the defaults. Until that tutorial no run has
// been played, so the unlock rules can only have opened what the defaults
// give; a file of them would only cost the next start its tutorial.
bool NextStartReadsAlready(const unsigned char* bytes) {
    const int held = FileHolds(bytes);
    if (held >= 0) return held == 1;
    if (TutorialPending == 0) return false;
    unsigned char fresh[SettingsFileSize];
    EncodeEach(fresh, [](const Field& field, int e) {
        return field.data == ItemUnlocked ? Fetch(field, e) : field.fallback(e);
    });
    return std::memcmp(bytes, fresh, SettingsFileSize) == 0;
}

}  // namespace

void DecodeSettings(const unsigned char* bytes, size_t length) {
    SetDefaults();
    size_t offset = 0;
    for (const Field& field : kFields) {
        const size_t fieldBytes = static_cast<size_t>(field.count) * static_cast<size_t>(field.size);
        if (offset + fieldBytes > length) break;   // a short file: the rest keep their defaults
        for (int e = 0; e < field.count; ++e) {
            const unsigned char* at = bytes + offset + static_cast<size_t>(e) * field.size;
            const int32_t value = field.size == 1 ? *at : DecodeLittleEndian(at);
            if (field.valid(e, value)) Store(field, e, value);
        }
        offset += fieldBytes;
    }
    // Two roles on one button fire together (decide and cancel in one press
    // bounce every menu back), and a direction in a role's mask fires it on
    // every move: such a set could not be mended from inside the game, so
    // the whole set goes back to the defaults, with its pictures.
    if (!KeySetAssignable()) {
        for (int role = 0; role < 4; ++role) {
            KeyMasks[role] = 0x10 << role;
            KeyNumbers[2 + role] = 5 + role;
        }
    }
}

void EncodeSettings(unsigned char* bytes) { EncodeEach(bytes, Fetch); }

int (*SettingsFileSync)(int descriptor) = ::fsync;
ssize_t (*SettingsFileRead)(int descriptor, void* bytes, size_t count) = ::read;
bool SettingsFileKept;

void LoadSettings() {
    unsigned char bytes[SettingsFileSize];
    std::string why;
    const long length = ReadRegularFile(kFileName, bytes, sizeof bytes, &why, SettingsFileRead);
    // No file is a first start; one that is there and cannot be read may be
    // the player's progress, which a save of the defaults would replace.
    SettingsFileKept = length < 0 && !why.empty();
    if (length < 0) {
        if (SettingsFileKept)
            std::fprintf(stderr,
                         "%s: %s not read: %s; the game starts on the default settings and leaves the file as it "
                         "is: nothing this run changes will be saved\n",
                         MessagePrefix, kFileName, why.c_str());
        SetDefaults();
        TutorialPending = 1;
        return;
    }
    DecodeSettings(bytes, static_cast<size_t>(length));
}

int SaveSettings() {
    if (SettingsFileKept) return 0;
    unsigned char bytes[SettingsFileSize];
    EncodeSettings(bytes);
    if (NextStartReadsAlready(bytes)) return 0;
    // Written aside, flushed to the disk and renamed over the old file, so
    // neither a failed write nor a power cut leaves a cut-off "init.dat".
    return ReplaceRegularFile(kFileName, bytes, sizeof bytes, SettingsFileSync);
}
