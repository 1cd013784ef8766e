// The conversation engine: portraits, text window and the scripted steps.
#pragma once

#include <cstdint>

constexpr int TalkBegin = 0;
constexpr int TalkFadeIn = 1;
constexpr int TalkRunning = 2;
constexpr int TalkEnd = 3;

extern int TalkState;   // 0 begin, 1 portraits fade in, 2 running, 3 end

// One frame of conversation number `conversation` (the caller passes TalkIndex).
void RunTalk(int conversation);
