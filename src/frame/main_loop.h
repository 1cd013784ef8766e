// Program start, the fixed-frame main loop and the top-level scene switch.
#pragma once

int WinMain(void* instance, void* previous, char* commandLine, int show);
int RunMainLoop();
