// Synthesized effects, tunes and voices, written as MP3 (44100 Hz mono).
#pragma once

#include <string>
#include <vector>

#include "manifest.h"

constexpr int kSampleRate = 44100;

// Exactly lengthMs worth of samples in -1..1.
bool SynthesizeSound(const AssetRow& row, std::vector<float>& samples, std::string& error);
// LAME keeps a few tables of its own that it fills on first use: fill them
// before several threads encode at once.
void PrepareEncoder();
bool WriteSound(const AssetRow& row, const std::string& file, std::string& error);
