// What the sixty conversation scripts are made of: each conversation is a
// line layout, its texts and a step program, read by one filler and one step
// function.
//
// Layout: one token per line; a leading '/' starts a new page, 'h' is the
// heroine speaking (speaker 0), 'f' the other side (speaker 1), a trailing '2'
// a line of two rows.
//
// Program: one code per case, case 0 first:
//   s show the due line | hN fN portrait change, next case at once
//   d show, keep a line due, next case at once | c show, keep a line due, end
//   m1 m2 boss music, next case at once | a '+' joins codes into one case
//   o i both portraits out / in, then a line is due | x w right side withdraws, pause
//   ? branch to the casual (14) or polite (17) continuation
//   E both out and end | L left out and end | Z end at once
#pragma once

struct TalkText {
    const char* first;
    const char* second;
    // The polite wording (peridot, larimae) where it differs; nullptr: the same.
    const char* politeFirst;
    const char* politeSecond;
};

struct TalkScript {
    const char* layout;
    const TalkText* lines;          // one per layout token, then a {nullptr} end mark
    const char* program;
    // Conversations whose polite version has lines or a program of its own.
    const char* politeLayout;       // nullptr: `layout`
    const TalkText* politeLines;    // nullptr: `lines` with their polite wording
    const char* politeProgram;      // nullptr: `program`
};

// Polite texts go with FairyId 7 and 8.
bool TalkPolite();
void FillTalkFromScript(const TalkScript& script);
void StepTalkFromScript(const TalkScript& script);
// Runs the cases of `program` from TalkStep on, as the codes above say.
void RunTalkProgram(const char* program);

// Every heroine's fifteen conversations, heroine code 0-3.
extern const TalkScript* const TalkScripts[4];
