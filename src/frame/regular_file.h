// Reading and writing the game's own data files ("init.dat", the recorded plays).
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <string>

// Up to `capacity` bytes of the file at `path`; -1 when it is not a regular
// file that can be read, with `why` (when given) saying so: empty when there
// is no file there at all. Opened without blocking and asked what it is
// before a byte is read, so a named pipe in its place cannot hold up the game.
// A read that fails midway refuses the whole file. `read` reads (tests replace it).
long ReadRegularFile(const char* path, unsigned char* bytes, size_t capacity, std::string* why = nullptr,
                     ssize_t (*read)(int descriptor, void* bytes, size_t count) = ::read);

// Writes `count` bytes as the file at `path`: into a fresh "PATH.tmp",
// flushed with `flush`, renamed over `path`, the folder flushed. 0 when all
// of it succeeded; otherwise -1, one line on stderr saying what could not be
// saved and why, FailedSaves counted, and the old file as it was (unless
// only the folder's flush failed, after the rename). The line goes under
// MessagePrefix (platform/kit.h).
int ReplaceRegularFile(const char* path, const unsigned char* bytes, size_t count, int (*flush)(int descriptor));

// Saves ReplaceRegularFile could not make since program start; the headless
// runner fails a run that lost one.
extern int FailedSaves;
