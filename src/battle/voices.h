// Battle voices: the in-stage chatter of the heroine and her fairy, and the
// heroine's event lines (damage, pinch, death, special, bomb, metamorphosis,
// fairy skills). Every clip is a kit sound handle loaded per stage.
#pragma once

#include <cstdint>

constexpr int SoloClipCount = 9;
constexpr int ClipTableSize = 20;     // 0..8 heroine party lines, 10..17 fairy answers
constexpr int PartyTalkEnd = 20;      // ends a party talk early
constexpr int PartyTalkCount = 7;
constexpr int PartyTalkLines = 4;
constexpr int SkillVoiceLines = 3;    // skills 0-2 use two entries, 3-4 three

// Clips (zero at program start: never loaded, which counts as sounding).
extern int StartVoice;
extern int SoloClips[SoloClipCount];
extern int ClipTable[ClipTableSize];
extern int DamageVoices[2];
extern int PinchVoice;
extern int DeathVoice;
extern int SpecialVoice;
extern int BombVoice;
extern int MetamorphosisVoices[2];
extern int SkillVoices[5][SkillVoiceLines];   // heroine line(s) first, the fairy's line last

// Per heroine and talk the ClipTable indices of its lines in playing order.
extern const int32_t PartyTalks[4][PartyTalkCount][PartyTalkLines];

// Chatter state: kept across stages and runs.
extern int ChatterWait;
extern uint8_t ChatterActive;
extern int ChatterPhase;      // 0 party lines, 1 party's last line, 2 solo to start, 3 solo playing
extern int ChatterPick;
extern int PartyLine;
extern int LastPartyTalk;
extern int LastSoloClip;
extern int LastDamageVoice;

void LoadVoiceSet();
extern void (*const VoiceLoaderTable[4])();
void LoadTukinoVoices();
void LoadMikotoVoices();
void LoadSayoVoices();
void LoadHikariVoices();
void LoadCitrineVoices();
void LoadRubyVoices();
void LoadAmethystVoices();
void LoadPeridotVoices();
void LoadLarimaeVoices();

void UpdateChatter();
void StopChatter();
void StopPinchVoice();
void PlayDamageVoice();
void PlayPinchVoice();
void PlayDeathVoice();
void PlaySpecialVoice();
void PlayBombVoice();
void PlayMetamorphosisVoice();
void PlaySkillVoice();

// The chatter and the last clips picked, as at program start.
void ResetVoicesToStart();
