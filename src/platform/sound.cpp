// STUB: replaced by sounds and music on SDL_mixer.
#include "platform/internal.h"
#include "platform/kit.h"

namespace kit {
bool StartSound() { return true; }
void StopSound() {}
}  // namespace kit

int LoadSoundFile(const char*, int, int) { return -1; }
int PlaySoundHandle(int, int, int) { return -1; }
int StopSoundHandle(int) { return -1; }
int IsSoundPlaying(int) { return -1; }
int DeleteAllSounds(int) { return 0; }
int PlayMusicFile(const char*, int) { return -1; }
int StopMusicPlayback() { return 0; }
int IsMusicPlaying() { return 0; }
