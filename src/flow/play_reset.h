// A demo starts from a known state: everything play carries over between
// battles, back to its program-start value.
#pragma once

// Recording and playback alike call it at a demo's start, so a record
// replays whatever battles came before it. Makes no random draw; the loadout,
// the settings and the generator are left alone.
void ResetPlayToStart();
