/*
 * Turns a conversation's script into talk-engine calls. FillTalkFromScript reads the layout token
 * by token and adds one line per token from the texts. StepTalkFromScript then runs the step
 * program through RunTalkProgram every frame. RunTalkProgram picks the space-separated case
 * numbered TalkStep and runs its '+'-joined codes; it then either stops for the frame or moves
 * TalkStep on and runs the next case at once. Progress lives in the shared Talk globals, which
 * RunTalk also changes when a press is accepted.
 */
#include "talk/scripts/script_kit.h"

#include "frame/scene.h"
#include "platform/kit.h"
#include "talk/talk.h"

// FairyId above FairyAmethyst means polite; the '?' code in RunCode makes the same comparison, so
// its branch matches the texts chosen here.
bool TalkPolite() { return FairyId > FairyAmethyst; }

void FillTalkFromScript(const TalkScript& script) {
    const bool polite = TalkPolite();
    const bool ownLines = polite && script.politeLines != nullptr;
    const char* layout = polite && script.politeLayout != nullptr ? script.politeLayout : script.layout;
    const TalkText* lines = ownLines ? script.politeLines : script.lines;
    int line = 0;
    for (const char* p = layout; *p != '\0';) {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        uint8_t newPage = 0;
        if (*p == '/') {
            newPage = 1;
            ++p;
        }
        // Any character but 'f' counts as the heroine (speaker 0). A '2' after it is skipped: a
        // line's row count comes from whether its second text is empty.
        const int speaker = *p == 'f' ? 1 : 0;
        ++p;
        if (*p == '2') ++p;
        const TalkText& text = lines[line];
        if (text.first == nullptr) break;   // fewer texts than the layout asks
        // With the polite pair in use, a nullptr politeSecond gives an empty second row even when
        // the casual text had one.
        const bool reworded = polite && !ownLines && text.politeFirst != nullptr;
        const char* first = reworded ? text.politeFirst : text.first;
        const char* second = reworded ? text.politeSecond : text.second;
        AddTalkLine(first, second != nullptr ? second : "", speaker, newPage);
        ++line;
    }
    TalkLineIndex = 0;
}

void StepTalkFromScript(const TalkScript& script) {
    const char* program =
        TalkPolite() && script.politeProgram != nullptr ? script.politeProgram : script.program;
    RunTalkProgram(program);
}

namespace {

// The code of case `step` in `program`, with its length; nullptr when the
// program has no such case.
const char* FindCase(const char* program, int step, int* length) {
    if (step < 0) return nullptr;
    const char* p = program;
    int index = 0;
    while (*p != '\0') {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        const char* start = p;
        while (*p != '\0' && *p != ' ') ++p;
        if (index == step) {
            *length = static_cast<int>(p - start);
            return start;
        }
        ++index;
    }
    return nullptr;
}

enum class After { NextCase, End };

After RunCode(const char* code, int length) {
    // The second character minus '0' gives the expression or music number; a one-letter code gets
    // 0.
    const int digit = length > 1 ? code[1] - '0' : 0;
    switch (code[0]) {
    // Shows a line only if one is due, and holds the program on this case until RunTalk accepts a
    // press, which makes a line due and moves TalkStep on.
    case 's':
        ShowNextTalkLine();
        return After::End;
    case 'h':
        SetTalkPortrait(HeroineId, digit, 0);
        return After::NextCase;
    case 'f':
        SetTalkPortrait(TalkFairyPortrait, digit, 1);
        return After::NextCase;
    case 'm':
        PlayMusicFile(digit == 2 ? "music\\bgm\\bos2.mp3" : "music\\bgm\\bos1.mp3", 3);
        return After::NextCase;
    case 'd':
        ShowNextTalkLine();
        TalkAdvance = 1;
        return After::NextCase;
    // Leaves a line due while moving to the next case, so that case's 's' shows a second line next
    // frame without a press.
    case 'c':
        ShowNextTalkLine();
        TalkAdvance = 1;
        TalkStep += 1;
        return After::End;
    case 'o':
        TalkLineShown = 0;
        if (FadeOutTalkPortraits(2) != 0) {
            TalkAdvance = 1;
            TalkLineShown = 1;
            TalkStep += 1;
        }
        return After::End;
    case 'i':
        TalkLineShown = 0;
        if (FadeInTalkPortraits(2) != 0) {
            TalkAdvance = 1;
            TalkLineShown = 1;
            TalkPortraitLeft.visible = 1;
            TalkPortraitRight.visible = 1;
            TalkStep += 1;
        }
        return After::End;
    // x sets the counter to 30 once the right side has faded out. w moves on only when the value
    // before its decrement is below 0 (30, 29 ... 0, -1), so the 32nd call passes. TalkLineShown
    // stays 0 until then, so presses are ignored.
    case 'x':
        TalkLineShown = 0;
        if (FadeOutTalkPortraits(1) != 0) {
            TalkStep += 1;
            TalkPauseCounter = 30;
        }
        return After::End;
    case 'w': {
        const int old = TalkPauseCounter;
        TalkPauseCounter = old - 1;
        if (old < 0) {
            TalkStep += 1;
            TalkLineShown = 1;
        }
        return After::End;
    }
    case '?':
        TalkStep = FairyId <= FairyAmethyst ? 14 : 17;
        return After::End;
    case 'E':
        TalkLineShown = 0;
        if (FadeOutTalkPortraits(2) != 0) TalkState = TalkEnd;
        return After::End;
    case 'L':
        TalkLineShown = 0;
        if (FadeOutTalkPortraits(0) != 0) TalkState = TalkEnd;
        return After::End;
    case 'Z':
        TalkLineShown = 0;
        TalkState = TalkEnd;
        return After::End;
    // An unknown code does nothing and leaves TalkStep where it is.
    default:
        return After::End;
    }
}

}  // namespace

void RunTalkProgram(const char* program) {
    for (;;) {
        int length = 0;
        const char* code = FindCase(program, TalkStep, &length);
        if (code == nullptr) return;   // a step with no case does nothing
        After after = After::End;
        // Joined codes ("m1+h1") run in order within one case.
        for (const char* part = code; part < code + length;) {
            const char* end = part;
            while (end < code + length && *end != '+') ++end;
            // Only the last part's result counts: in "m1+f1" both parts return NextCase, so the
            // following 's' runs in the same frame.
            after = RunCode(part, static_cast<int>(end - part));
            part = end + 1;
        }
        if (after == After::End) return;
        TalkStep += 1;
    }
}
