// The game kit: window, pictures, drawing, text, sound, input and clock.
// Game code reaches the outside world only through these calls (and the C/C++
// standard library). Every handle is a positive int that is never reused;
// -1 means failure, and a call with 0, -1 or a released handle does nothing.
#pragma once

#include <cstdint>

// --- start-up and shutdown ---------------------------------------------------
// The name the lines on stderr go under, the kit's and the game's alike:
// the game's, unless a tool that runs it sets its own ("vantrel-sim").
extern const char* MessagePrefix;
int SetLogFileOutput(int enabled);       // the kit never writes a log file
int SetArchiveLookup(int enabled);       // every game file is a plain file
int ChangeWindowMode(int windowed);      // 1 window, 0 full screen; read at start-up
// The player switches window / full screen at any time (F11, Alt+Enter):
// the new mode (1 window, 0 full screen) once after each switch, else -1.
int TakeWindowModeSwitch();
int SetWindowCaption(const char* caption);
int StartUpKit();                        // 0, or -1 when the kit cannot start
// The seed for the game's generator, fixed by the last StartUpKit: the clock
// then, or a headless run's configured seed.
uint32_t StartSeed();
int ShutDownKit();                       // harmless when called again
int ProcessMessage();                    // 0 while the program may go on
// 1 once the window was closed since the last StartUpKit (by the player, or
// by one of the signals below); 0 when the run ended otherwise: the kit shut
// down by the game's quit, or a headless run's pass limit.
int WindowClosed();
// SIGTERM, SIGINT and SIGHUP close the window while the kit runs (the run
// ends as a close ends it): the name of the one that did since the last
// StartUpKit, or nullptr.
const char* EndingSignalName();
// 1 when `file` (a game path, "img\\a.png") names a file the loaders would
// find, else 0, saying nothing either way. Needs no StartUpKit.
int GameFileExists(const char* file);

// --- clock ---------------------------------------------------------------------
// Milliseconds, 32 bits, wrapping. Keeps running after ShutDownKit.
int GetCurrentTimeMs(int unused);
int WaitMilliseconds(int ms);            // pumps events; returns early once closed
// Sleeps until shortly before the clock reads `deadline` (a window only; at
// once headless or when it has passed): the caller polls the last moment.
int SleepUntilShortlyBefore(int deadline);

// --- frame ---------------------------------------------------------------------
int SelectDrawTarget(int target);        // -2: the back buffer (the only target)
int ClearDrawTarget();
int PresentFrame();

// --- pictures ------------------------------------------------------------------
// A picture, sound or music file that cannot be used gives -1, and its path
// is named on stderr with the reason, once a run.
int LoadImageFile(const char* file);
int LoadDividedImageFile(const char* file, int total, int across, int down,
                         int width, int height, int* handles);
int DeriveImage(int x, int y, int width, int height, int source);
int QueryImageSize(int picture, int* width, int* height);
int DeleteImage(int picture, int logOnly);
int DeleteAllImages(int logOnly);
// Decodes a file ahead of its first load (behind a loading screen, so a later
// load costs nothing): no handle, nothing logged. -1 when it cannot be read.
int PrepareImageFile(const char* file);

// --- drawing (under the global tint and blend) ---------------------------------
int DrawImageAtPoint(int x, int y, int picture, int transparent);
int DrawImagePart(int x, int y, int srcX, int srcY, int width, int height,
                  int picture, int transparent, int turn);
int DrawImageFileOnce(int x, int y, const char* file, int transparent);
int DrawImageStretched(int x1, int y1, int x2, int y2, int picture, int transparent);
int DrawImageRotatedAboutPoint(int x, int y, int cx, int cy, double scale,
                               double radians, int picture, int transparent, int turn);
int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int colour, int fill);
unsigned int PackColour(int r, int g, int b);
int SetBlendMode(int mode, int value);   // 0 opaque, 1 alpha value/255
int SetDrawTint(int r, int g, int b);

// --- text ----------------------------------------------------------------------
int CreateFontToHandle(const char* name, int size, int thickness, int type,
                       int charSet, int edgeSize, int italic, int unused1, int unused2);
// Opens the face a later CreateFontToHandle of this size uses and renders its
// glyphs, ahead of time (behind a loading screen): no handle, nothing logged.
// -1 when there is none.
int PrepareFont(const char* name, int size);
// text is Shift-JIS (CP932)
int DrawTextWithFont(int x, int y, const char* text, unsigned int colour, int font,
                     unsigned int edgeColour, int vertical);

// --- sound and music -----------------------------------------------------------
int LoadSoundFile(const char* file, int copies, int unused);
int PlaySoundHandle(int sound, int playType, int fromStart);
int StopSoundHandle(int sound);
int IsSoundPlaying(int sound);           // 1 sounding, 0 silent, -1 not a loaded sound
int DeleteAllSounds(int logOnly);
int PlayMusicFile(const char* file, int playType);
int StopMusicPlayback();
int IsMusicPlaying();

// --- input ---------------------------------------------------------------------
// Pad bits: down 0x1, left 0x2, right 0x4, up 0x8, buttons 0x10..0x800,
// pause 0x1000, space 0x2000. 0x1001 = keyboard merged with the first pad.
int ReadPadState(int padKind);
int IsKeyDown(int keyCode);
int ReadAllKeys(char* keys256);
int FindFirstPressedKey();

// Key codes of ReadAllKeys / IsKeyDown (scan-code numbering).
enum KitKey : int {
    KIT_KEY_ESCAPE = 0x01, KIT_KEY_RETURN = 0x1C, KIT_KEY_SPACE = 0x39,
    KIT_KEY_Q = 0x10, KIT_KEY_W = 0x11, KIT_KEY_A = 0x1E, KIT_KEY_S = 0x1F,
    KIT_KEY_D = 0x20, KIT_KEY_Z = 0x2C, KIT_KEY_X = 0x2D, KIT_KEY_C = 0x2E,
    KIT_KEY_UP = 0xC8, KIT_KEY_LEFT = 0xCB, KIT_KEY_RIGHT = 0xCD, KIT_KEY_DOWN = 0xD0,
};
