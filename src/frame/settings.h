// "init.dat": the settings, progress and score tables kept between runs.
// 714 bytes, the seventeen fields packed in order, little-endian.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

constexpr int SettingsFileSize = 714;

// Settings
extern int32_t HeroinesAvailable;         // heroines offered: 0 .. n - 1
extern int32_t FairiesAvailable;          // fairies offered: FairyId 4 .. 3 + n
extern int32_t FairyLevel[9];             // by FairyId 4-8: the highest skill number a slot may take
extern int32_t Difficulty;                // 0-2
extern uint8_t VoiceOn;
extern uint8_t WindowMode;                // 1 windowed, 0 full screen
extern int32_t KeyMasks[4];               // pad bits of shot (decide), fairy skill (cancel), special, bomb
extern int32_t KeyNumbers[13];            // button picture number per key-assignment row
extern int32_t BestStage;                 // highest StageIndex reached by a clear
extern int32_t ItemUnlocked[8];
// ScoreTables
extern int32_t StoryScores[4][5];         // per heroine, ranks 1-5
extern int32_t StoryFairy[4][5];          // FairyIndex(FairyId) of each entry
extern int32_t StoryDifficulty[4][5];
extern int32_t FreeScores[5][5];          // per free-mode stage, ranks 1-5
extern int32_t FreeEntries[5][10];        // per stage: heroine of ranks 1-5, then FairyIndex(FairyId) of ranks 1-5
extern int32_t ClearCount;
extern int32_t HeroineCounters[4];

// Reads "init.dat". A missing file, or anything but a regular file, gives the
// defaults and sets TutorialPending; fields a short file does not reach and
// out-of-range values take their defaults. One that is there and cannot be
// read (a read that fails midway too) is named on stderr and kept.
void LoadSettings();
// Writes "init.dat" whole, through a temporary file flushed to the disk and a
// rename, unless the next start would read the same without it: the file
// holds these bytes already, or there is none and the settings are still a
// first start's, its tutorial pending (so a start in which the player changed
// nothing leaves the next one as it found it). Never when the file is kept.
// 0 when it was written or needed no writing; -1, with a line on stderr, when
// it could not be (the old file then stays as it was).
int SaveSettings();
// Whether this run leaves "init.dat" as the last LoadSettings found it: there
// and unreadable, so it may hold progress that the defaults this run plays on
// would replace. Every LoadSettings sets or clears it.
extern bool SettingsFileKept;

// The file's bytes to the settings and back (the first `length` bytes of a
// file; the rest of the fields keep their defaults).
void DecodeSettings(const unsigned char* bytes, size_t length);
void EncodeSettings(unsigned char* bytes);   // SettingsFileSize bytes
// How SaveSettings flushes a file or folder to the disk (fsync; tests replace it).
extern int (*SettingsFileSync)(int descriptor);
// How LoadSettings reads the file (read; tests replace it).
extern ssize_t (*SettingsFileRead)(int descriptor, void* bytes, size_t count);
