#include "talk/talk.h"

#include "frame/scene.h"

int TalkState;

// Stand-in: every conversation ends at once, so the battle never waits on one.
void RunTalk(int) {
    TalkRequest = 0;
    TalkIndex += 1;
    TalkState = TalkBegin;
}
