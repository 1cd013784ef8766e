// Mikoto's fifteen conversations: three per stage (start, boss, after the boss).
#include "talk/scripts/scripts.h"

namespace {

// 0: stage 1, start
const TalkText Lines00[] = {
    {"The shrine bell rang by itself tonight.", "And then the stars began to fade.", nullptr, nullptr},
    {"That's a bad sign, right?", "Like, a really bad sign?",
     "That is an ill omen, is it not?", "A very ill omen indeed."},
    {"The worst kind.", "", nullptr, nullptr},
    {"Someone is stealing the night sky.", "", nullptr, nullptr},
    {"Then let's go get it back!", "",
     "Then let us go and recover it.", ""},
    {"Stay close. The wind is strong tonight.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 1: stage 1, boss
const TalkText Lines01[] = {
    {"Mikoto! The clouds are moving on their own!", "",
     "Mikoto, the clouds move by themselves.", "Something is hiding inside them."},
    {"A storm spirit. I can feel its anger.", "", nullptr, nullptr},
    {"Spirit of the storm, hear me.", "Return the light you have taken.", nullptr, nullptr},
    {"Never. The light keeps me warm.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 2: stage 1, after the boss
const TalkText Lines02[] = {
    {"The storm has calmed down.", "", nullptr, nullptr},
    {"It was only cold, wasn't it?", "",
     "It was only cold, I think.", ""},
    {"Yes. But it did not take the stars alone.", "", nullptr, nullptr},
    {"Someone gave them to it.", "", nullptr, nullptr},
    {"Then we look higher. Come on!", "",
     "Then we must search higher. Come.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 3: stage 2, start
const TalkText Lines03[] = {
    {"Above the clouds the air is thin.", "My prayers feel lighter up here.", nullptr, nullptr},
    {"Your breath is turning white!", "",
     "Your breath is turning white.", "Are you cold, Mikoto?"},
    {"I'm fine. A shrine maiden endures.", "Mostly.", nullptr, nullptr},
    {"Achoo!", "", nullptr, nullptr},
    {"Mostly, huh.", "",
     "Mostly, it seems.", ""},
    {"Listen. Do you hear that?", "Someone is singing up ahead.", nullptr, nullptr},
    {"A sailor's song... on a cloud?", "",
     "A sailor's song, upon a cloud?", ""},
    {"A ship made of cloud is sailing toward us.", "It's flying a black flag.", nullptr, nullptr},
    {"Pirates! Let's sink it!", "",
     "Pirates. Let us stop them.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 4: stage 2, boss
const TalkText Lines04[] = {
    {"Captain of the cloud ship! Halt!", "", nullptr, nullptr},
    {"He's not stopping! Get ready!", "",
     "He will not stop. Please get ready!", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 5: stage 2, after the boss
const TalkText Lines05[] = {
    {"His ship is sinking into the clouds.", "", nullptr, nullptr},
    {"Serves him right, the thief!", "",
     "That is what he deserves.", ""},
    {"He said a witch paid him.", "", nullptr, nullptr},
    {"A witch who pays in starlight...", "that means she has a lot of it.",
     "A witch who pays in starlight...", "she must have gathered a great deal."},
    {"Maybe she's behind everything!", "",
     "Perhaps she is behind all of this.", ""},
    {"Then we keep going up.", "", nullptr, nullptr},
    {"Lead the way, shrine maiden!", "",
     "Please lead the way, Mikoto.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 6: stage 3, start
const TalkText Lines06[] = {
    {"A lake in the sky...", "It reflects nothing but us.", nullptr, nullptr},
    {"Creepy! Where did all the stars go?", "They should be shining in the water.",
     "How strange. Where are the stars?", "They ought to shine on the water."},
    {"Something is hiding beneath.", "I can sense a spirit in the glass.", nullptr, nullptr},
    {"Don't touch the water, okay?", "",
     "Please do not touch the water.", ""},
    {"I won't. Not with my hands.", "", nullptr, nullptr},
    {"...Then with what?", "",
     "...With what, then?", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 7: stage 3, boss
const TalkText Lines07[] = {
    {"The mirror is cracking!", "Something is coming out of it!",
     "The mirror is cracking open.", "Something is emerging from it!"},
    {"A spirit of reflections. Stand back.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 8: stage 3, after the boss
const TalkText Lines08[] = {
    {"The mirrors are quiet now.", "The lake shows the stars again.", nullptr, nullptr},
    {"So pretty! Like a second sky!", "",
     "How lovely. Like a second sky.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 9: stage 4, start
const TalkText Lines09[] = {
    {"Whoa, Mikoto, what's that tower?", "",
     "Mikoto, what is that tower?", ""},
    {"It's built of stolen stars.", "I can hear them crying inside.", nullptr, nullptr},
    {"Crying? Stars can cry?", "That's so sad!",
     "Stars are able to cry?", "That is terribly sad."},
    {"Everything that shines has a voice.", "We just don't listen often.", nullptr, nullptr},
    {"Tonight we listen.", "", nullptr, nullptr},
    {"The witch lives at the top.", "She's the one who hired the pirate.", nullptr, nullptr},
    {"Then we climb to the very top.", "And get every star back!",
     "Then we climb to the very top", "and return every star to the sky."},
    {"Be careful. Her magic is strong.", "Stronger than the storm's.", nullptr, nullptr},
    {"I'm not scared!", "",
     "I am not afraid.", ""},
    {"Good. Then neither am I.", "Let's go.", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 10: stage 4, boss
const TalkText Lines10[] = {
    {"Witch of the tower! Face me!", "", nullptr, nullptr},
    {"She's drawing in the starlight!", "Here she comes!",
     "She is drawing in the starlight!", "Here she comes!"},
    {nullptr, nullptr, nullptr, nullptr},
};

// 11: stage 4, after the boss
const TalkText Lines11[] = {
    {"The tower is falling...", "", nullptr, nullptr},
    {"The stars are free! Look at them fly!", "But the witch ran off to the moon!",
     "The stars are free. Look at them go.", "But the witch has fled to the moon."},
    {"Then we follow her.", "This ends tonight.", nullptr, nullptr},
    {"Right!", "",
     "Indeed.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 12: stage 5, start
const TalkText Lines12[] = {
    {"The moon. I never thought I'd stand on it.", "", nullptr, nullptr},
    {"It's so bright! And so empty.", "",
     "It is bright, and so very empty.", ""},
    {"There's a shrine here too.", "Old, and covered in frost.", nullptr, nullptr},
    {"Somebody prayed here, long ago.", "But nobody answered.",
     "Someone prayed here, long ago.", "But no one answered."},
    {"I bet that's the witch!", "",
     "I believe it was the witch.", ""},
    {"Then it's a shrine maiden's duty", "to answer a prayer left unheard.", nullptr, nullptr},
    {"Even a witch's prayer?", "Even one who stole the stars?",
     "Even the prayer of a witch?", "Even one who stole the stars?"},
    {"Even hers.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 13: stage 5, boss
const TalkText Lines13[] = {
    {"Witch of the moon.", "I heard your prayer at the old shrine.", nullptr, nullptr},
    {"She's not listening, Mikoto!", "",
     "She is not listening, Mikoto.", ""},
    {"Nobody heard it for a thousand years.", "Why should I care now?", nullptr, nullptr},
    {"Because I'm here now.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 14: stage 5, after the boss
const TalkText Lines14[] = {
    {"It's over. Are you hurt?", "", nullptr, nullptr},
    {"...No. Just tired. So very tired.", "", nullptr, nullptr},
    {"Then rest. And let the stars go home.", "We'll come back and pray with you.", nullptr, nullptr},
    {"You won't be alone anymore.", "", nullptr, nullptr},
    {"She's letting go! The sky is lighting up!", "",
     "She is letting go. The sky is brightening.", ""},
    {"Thank you, little one.", "", nullptr, nullptr},
    {"Anytime! Let's go home now.", "",
     "It was my pleasure. Let us go home.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const TalkScript MikotoScripts[TalkConversationCount] = {
    {"/h2 /f2 /h h /f /h", Lines00,
     "h3 s f3 s h0 s h3 s f6 s s E",
     nullptr, nullptr, nullptr},
    {"/f /h h2 /f", Lines01,
     "m1+f1 s h3 s h0 s o s Z",
     "/f2 /h h2 /f", nullptr, nullptr},
    {"/h /f /h h /f", Lines02,
     "h2 s f3 s h0 s h1 s f6 s E",
     nullptr, nullptr, nullptr},
    {"/h2 /f /h2 h /f /h2 /f /h2 /f", Lines03,
     "h2 s f1 s d s f0 s h0 s s h3 s f6 s E",
     "/h2 /f2 /h2 h /f /h2 /f /h2 /f", nullptr, nullptr},
    {"/h /f", Lines04,
     "m1+h2 s f1 s E",
     nullptr, nullptr, nullptr},
    {"/h /f /h /f2 f /h /f", Lines05,
     "h2 s f3 s h0 s f0 d s s f2 s E",
     nullptr, nullptr, nullptr},
    {"/h2 /f2 /h2 /f /h /f", Lines06,
     "s f6 s h2 s f4 s h0 s f6 s E",
     nullptr, nullptr, nullptr},
    {"/f2 /h", Lines07,
     "m1+f1 s h1 s E",
     nullptr, nullptr, nullptr},
    {"/h2 /f", Lines08,
     "h2 s f6 s E",
     nullptr, nullptr, nullptr},
    {"/f /h2 /f2 /h2 h /h2 /f2 /h2 /f /h2", Lines09,
     "s s s h3 d s h1 s s h0 s f6 s h2 s E",
     nullptr, nullptr, nullptr},
    {"/h /f2", Lines10,
     "m2+h2 s f1 s E",
     nullptr, nullptr, nullptr},
    {"/h /f2 /h2 /f", Lines11,
     "h2 s f3 s h1 s f2 s E",
     nullptr, nullptr, nullptr},
    {"/h /f /h2 /f2 f /h2 /f2 /h", Lines12,
     "h1 s f6 s s f2 d s s f1 s s E",
     nullptr, nullptr, nullptr},
    {"/h2 /f /f2 /h", Lines13,
     "m2+h3 s f1 s o s i h0 s E",
     nullptr, nullptr, nullptr},
    {"/h /f /h2 h /f /h /f", Lines14,
     "h2 s o s i h3 d s f6 s h2 s f4 s E",
     nullptr, nullptr, nullptr},
};

TALK_SCRIPT_FUNCTIONS(Mikoto, 00, 0)
TALK_SCRIPT_FUNCTIONS(Mikoto, 01, 1)
TALK_SCRIPT_FUNCTIONS(Mikoto, 02, 2)
TALK_SCRIPT_FUNCTIONS(Mikoto, 03, 3)
TALK_SCRIPT_FUNCTIONS(Mikoto, 04, 4)
TALK_SCRIPT_FUNCTIONS(Mikoto, 05, 5)
TALK_SCRIPT_FUNCTIONS(Mikoto, 06, 6)
TALK_SCRIPT_FUNCTIONS(Mikoto, 07, 7)
TALK_SCRIPT_FUNCTIONS(Mikoto, 08, 8)
TALK_SCRIPT_FUNCTIONS(Mikoto, 09, 9)
TALK_SCRIPT_FUNCTIONS(Mikoto, 10, 10)
TALK_SCRIPT_FUNCTIONS(Mikoto, 11, 11)
TALK_SCRIPT_FUNCTIONS(Mikoto, 12, 12)
TALK_SCRIPT_FUNCTIONS(Mikoto, 13, 13)
TALK_SCRIPT_FUNCTIONS(Mikoto, 14, 14)
