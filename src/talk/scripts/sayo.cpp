// Sayo's fifteen conversations: three per stage (start, boss, after the boss).
#include "talk/scripts/scripts.h"

namespace {

// 0: stage 1, start
const TalkText Lines00[] = {
    {"I was reading by starlight,", "and the page went dark.", nullptr, nullptr},
    {"The stars are vanishing one by one!", "I watched three go out just now!",
     "The stars are vanishing one by one.", ""},
    {"Somebody is stealing them!", "",
     "I believe someone is taking them.", ""},
    {"Stealing stars. How rude.", "", nullptr, nullptr},
    {"I hadn't finished my chapter.", "I would like my light back.", nullptr, nullptr},
    {"That's your reason?!", "",
     "Is that truly your reason?", ""},
    {"It is a very good book.", "The detective was about to explain.", nullptr, nullptr},
    {"Also, the whole sky, I suppose.", "", nullptr, nullptr},
    {"Okay, okay. Let's go!", "",
     "Very well. Let us go, then.", ""},
    {"Lead on. I'll follow the darkness", "back to whoever is making it.", nullptr, nullptr},
    {"This way!", "",
     "This way, please.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 1: stage 1, boss
const TalkText Lines01[] = {
    {"Something is laughing in the clouds.", "", nullptr, nullptr},
    {"Careful! Stay behind me!", "", nullptr, nullptr},
    {"You are smaller than my hand.", "", nullptr, nullptr},
    {"Then stay beside me!", "", nullptr, nullptr},
    {"Stay close, then. Here he comes.", "", nullptr, nullptr},
    {"Rakka: Your little light ran away, girl.", "", nullptr, nullptr},
    {"Rakka: Now it's just you and my appetite!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 2: stage 1, after the boss
const TalkText Lines02[] = {
    {"Found you. Hiding in my hair, were you?", "", nullptr, nullptr},
    {"I wasn't hiding! I was... lying in wait!", "Okay, fine. I got scared of his teeth.", nullptr, nullptr},
    {"It's fine. Everyone has something.", "Mine is the dentist.", nullptr, nullptr},
    {"Anyway, the imp is gone.", "", nullptr, nullptr},
    {"And some stars came back!", "Look, over there!", nullptr, nullptr},
    {"Let's keep going!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// This is a three-row replacement for Lines02. Only entry 2's fifth field uses it, paired with its
// own layout "/h /f2 /h" and commands "s f3 s h5 s E". Each of those is sized to these three rows:
// three layout tokens and three s. Row 0 repeats Lines02's first row. Row 1 keeps a two-line
// shape, so the 2 suffix sits on the second token. No row here carries alternate wording, and the
// table ends with the same all-null row as the other tables.
const TalkText PoliteLines02[] = {
    {"Found you. Hiding in my hair, were you?", "", nullptr, nullptr},
    {"I was not hiding. I was keeping watch.", "...Very well. His teeth frightened me.", nullptr, nullptr},
    {"Noted. Let's go on.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 3: stage 2, start
const TalkText Lines03[] = {
    {"Brr! It's freezing up here!", "",
     "It is very cold up here.", "Please mind your fingers."},
    {"I brought a scarf.", "You may borrow one end.", nullptr, nullptr},
    {"Yay, thanks!", "",
     "Thank you kindly.", ""},
    {"Hey... what are those lights far ahead?", "",
     "What are those lights far ahead?", ""},
    {"Lanterns, floating over the clouds.", "", nullptr, nullptr},
    {"Purple ones, full of moonlight.", "I have read about this. A lamplighter.", nullptr, nullptr},
    {"Moonlight thieves! Let's get 'em!", "",
     "Moonlight thieves, it seems.", "Shall we stop them?"},
    {nullptr, nullptr, nullptr, nullptr},
};

// 4: stage 2, boss
const TalkText Lines04[] = {
    {"Excuse me. That moonlight is stolen.", "", nullptr, nullptr},
    {"He's swinging that big lantern at us!", "",
     "He is swinging his great lantern!", "Please be careful!"},
    {"How very rude.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 5: stage 2, after the boss
const TalkText Lines05[] = {
    {"There. He dropped his map.", "", nullptr, nullptr},
    {"Let me see! It points into a storm!", "",
     "May I see? It points into a storm.", "Far to the west, it seems."},
    {"A map to a storm. How ominous.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 6: stage 3, start
const TalkText Lines06[] = {
    {"The storm. It's very loud.", "", nullptr, nullptr},
    {"Loud? Ha, it's only thunder.", "",
     "It is only thunder. Stay near me.", ""},
    {"And there is no shelter at all.", "", nullptr, nullptr},
    {"And no stars anywhere!", "",
     "And no stars anywhere.", "Only rain and lightning."},
    {"That lightning just grinned at me.", "Lightning does not grin.", nullptr, nullptr},
    {"Stay away from the clouds!", "",
     "Please stay away from the clouds.", "Something is hiding in them."},
    {nullptr, nullptr, nullptr, nullptr},
};

// 7: stage 3, boss
const TalkText Lines07[] = {
    {"The clouds are folding into a face.", "", nullptr, nullptr},
    {"It's that imp again, Sayo! Bigger!", "",
     "It is the imp again, Sayo.", "He has grown much larger."},
    {"He ate the storm. That was rude too.", "", nullptr, nullptr},
    {"Rakka: I'm the storm now, bookworm!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 8: stage 3, after the boss
const TalkText Lines08[] = {
    {"The imp is gone. Good.", "", nullptr, nullptr},
    {"You were great!", "",
     "That was splendid, Sayo.", "You did not hesitate."},
    {"The sky has stars again!", "",
     "The sky shines with stars again.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 9: stage 4, start
const TalkText Lines09[] = {
    {"Cannon fire. Somewhere past the moon.", "", nullptr, nullptr},
    {"It's the airship with the stolen stars!", "",
     "It is the airship with the stolen stars.", ""},
    {"Its hold must be stacked full.", "Stars shelved like books.", nullptr, nullptr},
    {"Like books? Really?", "",
     "Like books, truly?", ""},
    {"Each star is a story.", "I can hear them from here.", nullptr, nullptr},
    {"This one is about a fisherman", "who followed a star to find home.", nullptr, nullptr},
    {"And this one is about a girl", "who wished to never be alone.", nullptr, nullptr},
    {"Someone ordered them all.", "Crate after crate, for years.", nullptr, nullptr},
    {"And all of them whisper", "the same name.", nullptr, nullptr},
    {"Vesper. The witch of the evening.", "She is collecting every star.", nullptr, nullptr},
    {"And the pirates deliver them.", "", nullptr, nullptr},
    {"That's still stealing, though.", "",
     "It is still theft, however.", ""},
    {"Yes. It is.", "Borrowed books must be returned.", nullptr, nullptr},
    {"But I understand wanting them.", "I like stories more than people too.", nullptr, nullptr},
    {"Still, these stories belong", "to everyone who looks up.", nullptr, nullptr},
    {"A library is for sharing.", "Hoarding is not reading.", nullptr, nullptr},
    {"We will return them to the sky.", "Every last one.", nullptr, nullptr},
    {"And then, perhaps,", "we can lend her something new.", nullptr, nullptr},
    {"Like my detective novel.", "It has a very good ending.", nullptr, nullptr},
    {"Let's stop that ship first!", "",
     "Oh dear... Let us stop that ship first.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 10: stage 4, boss
const TalkText Lines10[] = {
    {"Excuse me. Are you the captain?", "I've come to return some stars.", nullptr, nullptr},
    {"He looks really angry! Good luck!", "",
     "He looks rather cross. Good luck.", ""},
    {"Overdue, then.", "", nullptr, nullptr},
    {"Very overdue, I'm afraid.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 11: stage 4, after the boss
const TalkText Lines11[] = {
    {"The stars are flying home.", "And he fled into the sunset.", nullptr, nullptr},
    {"Then so do we!", "",
     "Then so shall we.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 12: stage 5, start
const TalkText Lines12[] = {
    {"The sunset. It smells like warm dust.", "", nullptr, nullptr},
    {"It's so quiet!", "The sun isn't moving at all.",
     "How very quiet.", "The sun does not move at all."},
    {"A perfect place to read.", "", nullptr, nullptr},
    {"Sayo, focus!", "We're here for the witch!",
     "Sayo, please focus.", "We came here for the witch."},
    {"I am focused.", "I'm just noting the reading conditions.", nullptr, nullptr},
    {"There's a light ahead!", "",
     "There is a light ahead.", ""},
    {"It's her! She's waiting for us!", "Ready for the last chapter, Sayo?",
     "It is her. She is waiting for us.", "Shall we begin the last chapter?"},
    {"Then let's finish this chapter.", "Properly.", nullptr, nullptr},
    {"And then go home.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 13: stage 5, boss
const TalkText Lines13[] = {
    {"Good evening. I read by the stars you took.", "", nullptr, nullptr},
    {"She's gathering light!", "",
     "She is gathering light!", ""},
    {"Wait. Let her speak first.", "", nullptr, nullptr},
    {"Vesper: You read them too? My stories?", "Then you know how it feels to be alone.", nullptr, nullptr},
    {"I do. But that's why I share them.", "", nullptr, nullptr},
    {"Here she comes!", "",
     "She is coming!", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 14: stage 5, after the boss
const TalkText Lines14[] = {
    {"It's over. Here. Take this.", "", nullptr, nullptr},
    {"Vesper: ...A book? For me?", "", nullptr, nullptr},
    {"She's smiling!", "",
     "She is smiling.", ""},
    {"Return it when you're finished.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// Each row table has four strings per row: two lines, then two alternate lines, with the
// alternates left nullptr where none exist. Every layout has one token per row, with 2 exactly
// where the second line is non-empty. The s and d tokens in each command string add up to the row
// count; entry 9 has fourteen s and six d for twenty rows. Alternate layouts appear in entries 0
// and 2 through 8. Entry 2's alternate layout describes PoliteLines02. In each of the others, some
// row's alternate line count differs from its primary. Entry 0 is the only one where the alternate
// is shorter, with two lines against one.
const TalkScript SayoScripts[TalkConversationCount] = {
    {"/h2 /f2 f /h /h2 /f /h2 h /f /h2 /f", Lines00,
     "s f3 d s s s f0 s d s s h5 s f2 s E",
     "/h2 /f f /h /h2 /f /h2 h /f /h2 /f", nullptr, nullptr},
    {"/h /f /h /f /h /f f", Lines01,
     "m1+h1 s f1 s h0 s f0 s h3 s x w s s L",
     nullptr, nullptr, nullptr},
    {"/h /f2 /h2 h /f2 /f", Lines02,
     "s f3 s h5 d s f6 s f3 s E",
     "/h /f2 /h", PoliteLines02, "s f3 s h5 s E"},
    {"/f /h2 /f f /h /h2 /f", Lines03,
     "s s f6 s f0 s s h3 s f2 s E",
     "/f2 /h2 /f f /h /h2 /f2", nullptr, nullptr},
    {"/h /f /h", Lines04,
     "m1 h3 s f1 s s E",
     "/h /f2 /h", nullptr, nullptr},
    {"/h /f /h", Lines05,
     "h5 s f6 s s E",
     "/h /f2 /h", nullptr, nullptr},
    {"/h /f /h /f /h2 /f", Lines06,
     "h5 s s s f1 s s f4 s E",
     "/h /f /h /f2 /h2 /f2", nullptr, nullptr},
    {"/h /f /h /f", Lines07,
     "m1 s f1 s h5 s o s Z",
     "/h /f2 /h /f", nullptr, nullptr},
    {"/h /f /f", Lines08,
     "h5 s f3 s f6 s E",
     "/h /f2 /f", nullptr, nullptr},
    {"/h /f /h2 /f /h2 /h2 h2 /h2 h2 /h2 h /f /h2 h2 /h2 h2 /h2 h2 /h2 /f", Lines09,
     "h5 s f4 s h0 s f0 s h3 s d s d s d s f6 s d s d s d s s f4 s E",
     nullptr, nullptr, nullptr},
    {"/h2 /f /h h", Lines10,
     "m2 s f6 s s h1 s E",
     nullptr, nullptr, nullptr},
    {"/h2 /f", Lines11,
     "h1 s f6 s E",
     nullptr, nullptr, nullptr},
    {"/h /f2 /h /f2 /h2 /f f2 /h2 h", Lines12,
     "s s s s s s f6 s h5 d s E",
     nullptr, nullptr, nullptr},
    {"/h /f /h /f2 /h /f", Lines13,
     "m2 s f1 s s o s i s s E",
     nullptr, nullptr, nullptr},
    {"/h /f /f /h", Lines14,
     "s o s i f6 s s E",
     nullptr, nullptr, nullptr},
};

// There is one invocation for each conversation index from 0 through 14. Each passes the index
// both zero-padded, matching the LinesNN names, and as a plain number. These are the same fifteen
// indices as the SayoScripts initializer, so adding a conversation means adding a table, an entry
// there and a line here.
TALK_SCRIPT_FUNCTIONS(Sayo, 00, 0)
TALK_SCRIPT_FUNCTIONS(Sayo, 01, 1)
TALK_SCRIPT_FUNCTIONS(Sayo, 02, 2)
TALK_SCRIPT_FUNCTIONS(Sayo, 03, 3)
TALK_SCRIPT_FUNCTIONS(Sayo, 04, 4)
TALK_SCRIPT_FUNCTIONS(Sayo, 05, 5)
TALK_SCRIPT_FUNCTIONS(Sayo, 06, 6)
TALK_SCRIPT_FUNCTIONS(Sayo, 07, 7)
TALK_SCRIPT_FUNCTIONS(Sayo, 08, 8)
TALK_SCRIPT_FUNCTIONS(Sayo, 09, 9)
TALK_SCRIPT_FUNCTIONS(Sayo, 10, 10)
TALK_SCRIPT_FUNCTIONS(Sayo, 11, 11)
TALK_SCRIPT_FUNCTIONS(Sayo, 12, 12)
TALK_SCRIPT_FUNCTIONS(Sayo, 13, 13)
TALK_SCRIPT_FUNCTIONS(Sayo, 14, 14)
