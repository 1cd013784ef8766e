// Mikoto's fifteen conversations: three per stage (start, boss, after the boss).
#include "talk/scripts/scripts.h"

namespace {

// 0: stage 1, start
const TalkText Lines00[] = {
    {"The shrine bell rang by itself tonight.", "And then the stars began to fade.", nullptr, nullptr},
    {"A bell ringing by itself? That's an omen!", "And I don't like omens one bit!",
     "A bell that rings alone is an omen.", "And I do not care for omens at all."},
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
    {"A star-eating imp. I can feel his hunger.", "", nullptr, nullptr},
    {"Imp of the clouds, hear me.", "Return the light you have eaten.", nullptr, nullptr},
    {"Rakka: Never! Stars are my favourite sweets.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 2: stage 1, after the boss
const TalkText Lines02[] = {
    {"The imp has fled into the clouds.", "", nullptr, nullptr},
    {"Hungry or not, he ate our stars!", "",
     "Hungry or not, he ate our stars.", ""},
    {"Yes. But he did not take the stars alone.", "", nullptr, nullptr},
    {"Someone is gathering the rest.", "", nullptr, nullptr},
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
    {"Listen. Do you hear that?", "Something is chiming up ahead.", nullptr, nullptr},
    {"Bells... on a cloud?", "",
     "Bells, upon a cloud?", ""},
    {"Purple lanterns, far ahead.", "Each one is full of moonlight.", nullptr, nullptr},
    {"Lantern thieves! Let's stop them!", "",
     "Lantern thieves. Let us stop them.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 4: stage 2, boss
const TalkText Lines04[] = {
    {"Lamplighter. I ask once: put them out.", "", nullptr, nullptr},
    {"He's not stopping! Get ready!", "",
     "He will not stop. Please get ready!", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 5: stage 2, after the boss
const TalkText Lines05[] = {
    {"His lanterns are going dark.", "", nullptr, nullptr},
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
    {"A storm in the sky...", "The rain has washed out every star.", nullptr, nullptr},
    {"Whee, what a ride! Hold on tight, Mikoto!", "Hear that? Even the thunder is laughing!",
     "My, how loud. Do hold on, Mikoto.", "That thunder sounds like laughter."},
    {"Something is hiding in the clouds.", "I can sense a spirit in the storm.", nullptr, nullptr},
    {"Don't fly into the lightning, okay?", "",
     "Please keep clear of the lightning.", ""},
    {"I won't. Not on purpose.", "", nullptr, nullptr},
    {"Ha! Not very reassuring, Mikoto!", "",
     "...That is hardly reassuring.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 7: stage 3, boss
const TalkText Lines07[] = {
    {"The clouds are twisting into a face!", "It's that imp again, only bigger!",
     "The clouds are twisting into a face.", "It is the imp again, grown larger!"},
    {"Rakka. He has swallowed the storm.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 8: stage 3, after the boss
const TalkText Lines08[] = {
    {"The storm is quiet now.", "The stars are shining through again.", nullptr, nullptr},
    {"So pretty! Like the sky got washed!", "",
     "How lovely. The sky looks washed clean.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 9: stage 4, start
const TalkText Lines09[] = {
    {"Whoa, Mikoto, do you hear cannons?", "",
     "Mikoto, do you hear cannons?", ""},
    {"An airship, heavy with stolen stars.", "I can hear them crying in its hold.", nullptr, nullptr},
    {"Crying? Stars can cry?", "I never knew that.",
     "Stars are able to cry?", "I did not know that."},
    {"Everything that shines has a voice.", "We just don't listen often.", nullptr, nullptr},
    {"Tonight we listen.", "", nullptr, nullptr},
    {"The captain carries them west.", "He must be working for the witch.", nullptr, nullptr},
    {"Then we stop the ship right here.", "And get every star back!",
     "Then we stop the ship right here", "and return every star to the sky."},
    {"Be careful. Those are real cannons.", "Louder than any thunder.", nullptr, nullptr},
    {"I'm not scared!", "",
     "I am not afraid.", ""},
    {"Good. Then neither am I.", "Let's go.", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 10: stage 4, boss
const TalkText Lines10[] = {
    {"Captain of the airship. Please, halt.", "", nullptr, nullptr},
    {"He's swinging the cannons round!", "Here it comes!",
     "He is turning the cannons on us!", "Here it comes!"},
    {nullptr, nullptr, nullptr, nullptr},
};

// 11: stage 4, after the boss
const TalkText Lines11[] = {
    {"The airship is falling...", "", nullptr, nullptr},
    {"The stars are free! Look at them fly!", "But the captain fled into the sunset!",
     "The stars are free. Look at them go.", "But the captain fled into the sunset."},
    {"Then we follow him.", "He will lead us to the witch.", nullptr, nullptr},
    {"Right!", "",
     "Indeed.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 12: stage 5, start
const TalkText Lines12[] = {
    {"The sunset. It never ends here.", "", nullptr, nullptr},
    {"So red! Like the whole sky is blushing.", "",
     "So red. As if the sky were blushing.", ""},
    {"There's a shrine here too.", "Old, and glowing in the evening light.", nullptr, nullptr},
    {"Look, paper wishes on every branch!", "Hundreds, all in the same hand!",
     "Paper wishes hang on every branch.", "Someone prayed here for a long time."},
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
    {"Witch of the evening.", "I heard your prayer at the old shrine.", nullptr, nullptr},
    {"She's not listening, Mikoto!", "",
     "She is not listening, Mikoto.", ""},
    {"Vesper: No one heard it for a thousand years.", "Why should I care now?", nullptr, nullptr},
    {"Because I'm here now.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 14: stage 5, after the boss
const TalkText Lines14[] = {
    {"It's over. Are you hurt?", "", nullptr, nullptr},
    {"Vesper: ...No. Just tired. So very tired.", "", nullptr, nullptr},
    {"Then rest. And let the stars go home.", "We'll come back and pray with you.", nullptr, nullptr},
    {"You won't be alone anymore. I swear it.", "", nullptr, nullptr},
    {"She's letting go! The stars are going home!", "",
     "She is letting go. The stars are going home.", ""},
    {"Thank you, little one.", "", nullptr, nullptr},
    {"Anytime! Let's go home now.", "",
     "Oh! I... you are most welcome. Let us go home.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// Each entry holds a layout string, a row table and a command string, then an alternate layout,
// alternate rows and alternate commands. A layout has one token per row, ending in 2 exactly where
// that row's second line is non-empty: entry 0's "/h2 /f2 /h h /f /h" covers Lines00's six rows,
// and only rows 0 and 1 have second lines. In each command string, the s and d tokens add up to
// the row count, as in entry 3's eight s plus one d for nine rows. Only entries 1 and 3 set an
// alternate layout, where one row's alternate wording runs two lines against one.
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

// There is one invocation for each conversation index from 0 through 14. Each passes the index
// twice: zero-padded, matching the LinesNN table names, and as a plain number. These are the same
// fifteen indices as the MikotoScripts initializer, so a new conversation needs a row table, an
// array entry and a line here.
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
