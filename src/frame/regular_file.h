// Reading the game's own data files ("init.dat", the recorded plays).
#pragma once

#include <cstddef>

// Up to `capacity` bytes of the file at `path`; -1 when it is not a regular
// file that can be opened. Opened without blocking and asked what it is
// before a byte is read, so a named pipe in its place cannot hold up the game.
long ReadRegularFile(const char* path, unsigned char* bytes, size_t capacity);
