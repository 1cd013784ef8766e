// STUB: replaced by the keyboard and game controller input.
#include "platform/internal.h"
#include "platform/kit.h"

namespace kit {
void StartInput() {}
void StopInput() {}
void HandleInputEvent(const SDL_Event&) {}
void SampleInput() {}
}  // namespace kit

int ReadPadState(int) { return 0; }
int IsKeyDown(int) { return 0; }
int ReadAllKeys(char* keys) { for (int i = 0; i < 256; ++i) keys[i] = 0; return 0; }
int FindFirstPressedKey() { return 0; }
