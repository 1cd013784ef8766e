/*
 * Loads each stage's voice clips for the chosen heroine and fairy into global handle tables, and
 * runs the random in-stage chatter once per frame. LoadVoiceSet picks the heroine's loader through
 * VoiceLoaderTable. That loader fills her clips and her skill lines, then calls the fairy's
 * loader, which adds the fairy's answers and skill lines. UpdateChatter counts a wait down, lets
 * PickChatter choose a party talk, a solo or nothing, and drives StepChatter's phases until the
 * lines stop sounding. Most event lines call StopChatter first, while damage and pinch lines are
 * skipped during chatter.
 */
#include "battle/voices.h"

#include <cstdio>

#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

int StartVoice;
int SoloClips[SoloClipCount];
// Entries 0..8 hold the heroine's talkparty01..09 and 10 onward the fairy's numbered answers;
// these loaders never fill entry 9.
int ClipTable[ClipTableSize];
int DamageVoices[2];
int PinchVoice;
int DeathVoice;
int SpecialVoice;
int BombVoice;
int MetamorphosisVoices[2];
int SkillVoices[5][SkillVoiceLines];

// For example, heroine 0's talk 2, {2, 12, 3, 20}, plays her talkparty03, then the fairy's third
// answer, then her talkparty04, and stops at end mark 20; no pick reaches the all-zero rows.
const int32_t PartyTalks[4][PartyTalkCount][PartyTalkLines] = {
    {{0, 10, 20, 0}, {1, 11, 20, 0}, {2, 12, 3, 20}, {4, 13, 20, 0}, {5, 14, 6, 20}, {7, 15, 20, 0}, {16, 8, 17, 20}},
    {{0, 10, 20, 0}, {1, 11, 2, 20}, {3, 12, 20, 0}, {4, 13, 5, 14}, {6, 15, 20, 0}, {7, 16, 20, 0}, {0, 0, 0, 0}},
    {{0, 10, 20, 0}, {1, 11, 20, 0}, {2, 12, 3, 20}, {4, 13, 20, 0}, {14, 5, 15, 20}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{0, 10, 20, 0}, {1, 11, 20, 0}, {12, 2, 20, 0}, {3, 13, 20, 0}, {4, 14, 20, 0}, {5, 15, 20, 0}, {6, 16, 20, 0}},
};

// Counted down once per UpdateChatter call; a pick happens once it has gone below zero.
int ChatterWait;
uint8_t ChatterActive;
int ChatterPhase;
int ChatterPick;
int PartyLine;
// Repeat guards: a pick equal to one of these plays nothing that round, and since they start at 0,
// the first talk 0 or solo 0 after a reset is dropped as well.
int LastPartyTalk;
int LastSoloClip;
int LastDamageVoice;

namespace {

// The start line sets the wait to 400 at frame 220, and counting begins at 230, so the first pick
// comes on the 402nd counting call (400 down to -1).
constexpr int kStartFrame = 220;
constexpr int kStartWait = 400;
constexpr int kChatterFromFrame = 230;
constexpr int kStopChatterDelay = 300;

// The highest talk each heroine draws.
constexpr int kLastPartyTalk[4] = {6, 5, 4, 6};

// The heroine's skill lines by fairy (citrine .. larimae): skills 0, 1, 2, then
// the two of skill 3 and the two of skill 4. Some fairies borrow citrine's.
constexpr const char* kHeroineSkillFiles[5][7] = {
    {"sp_citr01.mp3", "sp_citr02.mp3", "sp_citr03.mp3", "sp_citr04_1.mp3", "sp_citr04_2.mp3", "sp_citr05_1.mp3",
     "sp_citr05_2.mp3"},
    {"sp_ruby01.mp3", "sp_citr03.mp3", "sp_ruby03.mp3", "sp_ruby04_1.mp3", "sp_ruby04_2.mp3", "sp_ruby05_1.mp3",
     "sp_ruby05_2.mp3"},
    {"sp_amet01.mp3", "sp_amet02.mp3", "sp_amet03.mp3", "sp_amet04_1.mp3", "sp_amet04_2.mp3", "sp_amet05_1.mp3",
     "sp_amet05_2.mp3"},
    {"sp_citr01.mp3", "sp_peri02.mp3", "sp_peri03.mp3", "sp_peri04_1.mp3", "sp_peri04_2.mp3", "sp_peri05_1.mp3",
     "sp_peri05_2.mp3"},
    {"sp_lari01.mp3", "sp_citr02.mp3", "sp_citr04_1.mp3", "sp_lari04_1.mp3", "sp_lari04_2.mp3", "sp_lari05_1.mp3",
     "sp_lari05_2.mp3"},
};

// The fairy's answers to each heroine: file stem and how many.
struct AnswerFiles {
    const char* stem;
    int count;
};
constexpr AnswerFiles kAnswerFiles[4] = {{"talk_tuki", 8}, {"talk_miko", 7}, {"talk_sayo", 6}, {"talk_hika", 7}};

// Indexed by FairyIndex, in the same order as the rows of kHeroineSkillFiles.
void (*const kFairyLoaders[5])() = {LoadCitrineVoices, LoadRubyVoices, LoadAmethystVoices, LoadPeridotVoices,
                                    LoadLarimaeVoices};

int LoadVoice(const char* folder, const char* file) {
    char path[96];
    std::snprintf(path, sizeof path, "music\\voic\\%s\\%s", folder, file);
    return LoadSoundFile(path, 3, -1);
}

int LoadNumberedVoice(const char* folder, const char* stem, int number) {
    char file[40];
    std::snprintf(file, sizeof file, "%s%02d.mp3", stem, number);
    return LoadVoice(folder, file);
}


// The one heroine loader; only the folder and the ninth solo line differ.
void LoadHeroineVoices(const char* folder, const char* ninthSolo) {
    StartVoice = LoadVoice(folder, "start01.mp3");
    for (int i = 0; i < 8; ++i) SoloClips[i] = LoadNumberedVoice(folder, "talksolo", i + 1);
    SoloClips[8] = LoadVoice(folder, ninthSolo);
    for (int i = 0; i < 9; ++i) ClipTable[i] = LoadNumberedVoice(folder, "talkparty", i + 1);
    DamageVoices[0] = LoadVoice(folder, "dmg01.mp3");
    DamageVoices[1] = LoadVoice(folder, "dmg02.mp3");
    PinchVoice = LoadVoice(folder, "pinch01.mp3");
    DeathVoice = LoadVoice(folder, "deat01.mp3");
    SpecialVoice = LoadVoice(folder, "sp01.mp3");
    BombVoice = LoadVoice(folder, "bom01.mp3");
    MetamorphosisVoices[0] = LoadVoice(folder, "metamor01.mp3");
    MetamorphosisVoices[1] = LoadVoice(folder, "metamor02.mp3");

    // An unknown fairy has no lines to load.
    if (!IsFairy(FairyId)) return;
    // The heroine's own line goes in slot 0 of each skill row, and skills 3 and 4 also take slot
    // 1; the fairy's loader, called last, fills the slot after them.
    const char* const* skill = kHeroineSkillFiles[FairyIndex(FairyId)];
    SkillVoices[0][0] = LoadVoice(folder, skill[0]);
    SkillVoices[1][0] = LoadVoice(folder, skill[1]);
    SkillVoices[2][0] = LoadVoice(folder, skill[2]);
    SkillVoices[3][0] = LoadVoice(folder, skill[3]);
    SkillVoices[3][1] = LoadVoice(folder, skill[4]);
    SkillVoices[4][0] = LoadVoice(folder, skill[5]);
    SkillVoices[4][1] = LoadVoice(folder, skill[6]);
    kFairyLoaders[FairyIndex(FairyId)]();
}

// The one fairy loader: her answers to this heroine, then her skill lines.
void LoadFairyVoices(const char* folder) {
    // Answer counts of 8, 7, 6 and 7 fill at most ClipTable 10..17, inside its 20 entries.
    const AnswerFiles& answers = kAnswerFiles[HeroineRow()];
    for (int i = 0; i < answers.count; ++i) ClipTable[10 + i] = LoadNumberedVoice(folder, answers.stem, i + 1);
    // The fairy's sp0N goes in slot 1 for skills 0-2 and slot 2 for skills 3-4, which is why
    // PlaySkillVoice draws from 0..1 or 0..2.
    for (int s = 0; s < 5; ++s) SkillVoices[s][s < 3 ? 1 : 2] = LoadNumberedVoice(folder, "sp", s + 1);
}

// Entry `line` of the running talk, or the end mark when the indices leave the
// table (a talk picked for another heroine in an earlier run).
int PartyEntry(int line) {
    if (ChatterPick < 0 || ChatterPick >= PartyTalkCount || line < 0 || line >= PartyTalkLines) return PartyTalkEnd;
    const int entry = PartyTalks[HeroineRow()][ChatterPick][line];
    return (entry >= 0 && entry < ClipTableSize) ? entry : PartyTalkEnd;
}

// The party line that played last (the first when none has yet).
int LastPartyLine() { return PartyLine - 1 < 0 ? 0 : PartyLine - 1; }

// A sound the kit does not know answers -1, which counts as sounding.
bool Sounding(int clip) { return IsSoundPlaying(clip) != 0; }

// The solo clip of the running pick; the pick is always 0..8 for a solo.
int SoloClip() { return (ChatterPick >= 0 && ChatterPick < SoloClipCount) ? SoloClips[ChatterPick] : 0; }

// Each draw is 0..n inclusive. The first wait, 900..1500, is kept when the pick plays nothing:
// kind 1, or a talk or solo equal to the last one. A new party talk waits 1500..2300 instead, and
// a new solo 900..1700.
void PickChatter() {
    ChatterWait = PickRandomNumber(6) * 100 + 900;
    ChatterActive = 1;
    ChatterPhase = 0;
    const int kind = PickRandomNumber(2);
    if (kind == 0) {
        PartyLine = 0;
        ChatterPick = PickRandomNumber(kLastPartyTalk[HeroineRow()]);
        if (ChatterPick == LastPartyTalk) {
            ChatterActive = 0;
        } else {
            ChatterWait = PickRandomNumber(9) * 100 + 1500;
            LastPartyTalk = ChatterPick;
        }
    } else if (kind == 1) {
        ChatterActive = 0;
    } else {
        ChatterPick = PickRandomNumber(8);
        if (ChatterPick == LastSoloClip) {
            ChatterActive = 0;
        } else {
            ChatterWait = PickRandomNumber(9) * 100 + 900;
            ChatterPhase = 2;
            LastSoloClip = ChatterPick;
        }
    }
}

void StepChatter() {
    switch (ChatterPhase) {
    case 0: {
        const int before = PartyEntry(LastPartyLine());
        if (before != PartyTalkEnd && Sounding(ClipTable[before])) break;
        const int line = PartyEntry(PartyLine);
        if (line != PartyTalkEnd) PlaySoundHandle(ClipTable[line], 1, 1);
        PartyLine += 1;
        if (line == PartyTalkEnd || PartyLine > 3 || PartyEntry(PartyLine) == PartyTalkEnd) ChatterPhase = 1;
        break;
    }
    case 1: {
        const int last = PartyEntry(LastPartyLine());
        if (last == PartyTalkEnd || !Sounding(ClipTable[last])) ChatterActive = 0;
        break;
    }
    case 2:
        PlaySoundHandle(SoloClip(), 1, 1);
        ChatterPhase = 3;
        break;
    case 3:
        if (!Sounding(SoloClip())) ChatterActive = 0;
        break;
    default:
        break;
    }
}

}  // namespace

void (*const VoiceLoaderTable[4])() = {LoadTukinoVoices, LoadMikotoVoices, LoadSayoVoices, LoadHikariVoices};

void LoadVoiceSet() {
    if (!VoiceOn) return;
    VoiceLoaderTable[HeroineRow()]();
}

// tukino has eight solo lines; her ninth pick replays the first.
void LoadTukinoVoices() { LoadHeroineVoices("tukino", "talksolo01.mp3"); }
void LoadMikotoVoices() { LoadHeroineVoices("mikoto", "talksolo09.mp3"); }
void LoadSayoVoices() { LoadHeroineVoices("sayo", "talksolo09.mp3"); }
void LoadHikariVoices() { LoadHeroineVoices("hikari", "talksolo09.mp3"); }

void LoadCitrineVoices() { LoadFairyVoices("citrine"); }
void LoadRubyVoices() { LoadFairyVoices("ruby"); }
void LoadAmethystVoices() { LoadFairyVoices("amethyst"); }
void LoadPeridotVoices() { LoadFairyVoices("peridot"); }
void LoadLarimaeVoices() { LoadFairyVoices("larimae"); }

void UpdateChatter() {
    if (StageFrame == kStartFrame) {
        PlaySoundHandle(StartVoice, 1, 1);
        ChatterWait = kStartWait;
    }
    // The wait does not run during a talk scene or while chatter plays, so the wait a pick sets is
    // the silence after its lines.
    if (StageFrame >= kChatterFromFrame && !TalkRequest && !ChatterActive) {
        const int old = ChatterWait;
        ChatterWait = old - 1;
        // The test uses the value from before the decrement, so a wait of 0 takes one more call; a
        // fresh pick's first line then starts in this same call through StepChatter.
        if (old < 0) PickChatter();
    }
    if (ChatterActive) StepChatter();
}

// Stops only the clip of the line last started (entry 0 when none has started yet). The next pick
// is pushed back 300 calls even when nothing was running.
void StopChatter() {
    if (ChatterActive) {
        if (ChatterPhase == 0 || ChatterPhase == 1) {
            const int line = PartyEntry(LastPartyLine());
            if (line != PartyTalkEnd) StopSoundHandle(ClipTable[line]);
        } else {
            StopSoundHandle(SoloClip());
        }
        ChatterActive = 0;
    }
    ChatterWait += kStopChatterDelay;
}

void StopPinchVoice() { StopSoundHandle(PinchVoice); }

void PlayDamageVoice() {
    // The & 1 keeps the index at 0 or 1 whatever the stored value is.
    if (ChatterActive || Sounding(DamageVoices[LastDamageVoice & 1])) return;
    LastDamageVoice = PickRandomNumber(1);
    PlaySoundHandle(DamageVoices[LastDamageVoice], 1, 1);
}

void PlayPinchVoice() {
    if (ChatterActive || Sounding(PinchVoice)) return;
    PlaySoundHandle(PinchVoice, 1, 1);
}

void PlayDeathVoice() {
    StopPinchVoice();
    StopChatter();
    PlaySoundHandle(DeathVoice, 1, 1);
}

void PlaySpecialVoice() {
    StopChatter();
    PlaySoundHandle(SpecialVoice, 1, 1);
}

void PlayBombVoice() {
    StopChatter();
    PlaySoundHandle(BombVoice, 1, 1);
}

void PlayMetamorphosisVoice() {
    StopChatter();
    const int line = PickRandomNumber(1);
    PlaySoundHandle(MetamorphosisVoices[line], 1, 1);
}

// A negative number means no slot is being cast, so nothing plays, but the chatter has already
// been stopped.
void PlaySkillVoice() {
    StopChatter();
    // Only a slot being cast names a skill.
    const int skill = SelectedSkillNumber();
    if (skill < 0) return;
    const int line = PickRandomNumber(skill < 3 ? 1 : 2);
    PlaySoundHandle(SkillVoices[skill][line], 1, 1);
}

// The clip handles are left untouched; only the chatter state and the repeat guards go back to
// zero.
void ResetVoicesToStart() {
    ChatterWait = 0;
    ChatterActive = 0;
    ChatterPhase = 0;
    ChatterPick = 0;
    PartyLine = 0;
    LastPartyTalk = 0;
    LastSoloClip = 0;
    LastDamageVoice = 0;
}
