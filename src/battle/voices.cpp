#include "battle/voices.h"

// Stand-ins: no voice is loaded or played until the voices are built.
void LoadVoiceSet() {}
void UpdateChatter() {}
void StopChatter() {}
void StopPinchVoice() {}
void PlayDamageVoice() {}
void PlayPinchVoice() {}
void PlayDeathVoice() {}
void PlaySpecialVoice() {}
void PlayBombVoice() {}
void PlayMetamorphosisVoice() {}
void PlaySkillVoice() {}
