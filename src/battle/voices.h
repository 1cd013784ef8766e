// Battle voices: the in-stage chatter and the heroine's event lines.
#pragma once

void LoadVoiceSet();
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
