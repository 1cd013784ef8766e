// STUB: replaced by pictures, drawing and the frame on SDL's software renderer.
#include "platform/internal.h"
#include "platform/kit.h"

namespace kit {
bool StartGraphics() { return true; }
void StopGraphics() {}
void ShowFrame() {}
bool WindowMinimised() { return false; }
}  // namespace kit

int SelectDrawTarget(int) { return 0; }
int ClearDrawTarget() { return 0; }
// In a headless run each presented frame moves the virtual clock on by 17 ms, about 59 frames a
// second; with a window the clock is left alone here.
int PresentFrame() { if (kit::S().headless) kit::AdvanceVirtualClock(17); return 0; }
int LoadImageFile(const char*) { return -1; }
// Every one of the `total` handle slots is set to -1 before the failure is returned, so `h` needs
// room for `total` entries; a total of zero or less writes nothing.
int LoadDividedImageFile(const char*, int total, int, int, int, int, int* h) { for (int i = 0; i < total; ++i) h[i] = -1; return -1; }
int DeriveImage(int, int, int, int, int) { return -1; }
int QueryImageSize(int, int* w, int* h) { *w = 0; *h = 0; return -1; }
int DeleteImage(int, int) { return 0; }
int DeleteAllImages(int) { return 0; }
int DrawImageAtPoint(int, int, int, int) { return -1; }
int DrawImagePart(int, int, int, int, int, int, int, int, int) { return -1; }
int DrawImageFileOnce(int, int, const char*, int) { return -1; }
int DrawImageStretched(int, int, int, int, int, int) { return -1; }
int DrawImageRotatedAboutPoint(int, int, int, int, double, double, int, int, int) { return -1; }
int DrawRectangle(int, int, int, int, unsigned int, int) { return 0; }
// Each channel is cut to its low 8 bits before shifting, so an out-of-range value wraps instead of
// spilling into its neighbour: (300, 0, 1) gives 300 & 255 = 44, so 0x2C0001.
unsigned int PackColour(int r, int g, int b) { return (unsigned(r & 255) << 16) | (unsigned(g & 255) << 8) | unsigned(b & 255); }
int SetBlendMode(int, int) { return 0; }
int SetDrawTint(int, int, int) { return 0; }
int CreateFontToHandle(const char*, int, int, int, int, int, int, int, int) { return -1; }
int DrawTextWithFont(int, int, const char*, unsigned int, int, unsigned int, int) { return -1; }
uint32_t ReadBackBufferPixel(int, int) { return 0; }
bool SaveBackBufferPng(const char*) { return false; }
