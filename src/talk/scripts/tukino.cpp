// Tukino's fifteen conversations: three per stage (start, boss, after the boss).
#include "talk/scripts/scripts.h"

namespace {

// 0: stage 1, start
const TalkText Lines00[] = {
    {"Tukino, look up. Some of the stars are gone.", "", nullptr, nullptr},
    {"...You're right. Half the sky is dark.", "", nullptr, nullptr},
    {"Someone is pulling the starlight away.", "And it's flowing away to the west!", nullptr, nullptr},
    {"Easy. We follow the light and stop them.", "", nullptr, nullptr},
    {"Just like that? You don't even know who!", "", nullptr, nullptr},
    {"I know where the light goes. That's enough.", "", nullptr, nullptr},
    {"Besides, I can't sleep under a dark sky.", "", nullptr, nullptr},
    {"Ha! Fine, I'm with you. Let's fly!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// Used in place of Lines00 when polite. It has nine texts to Lines00's eight, matching the polite
// layout's extra trailing "f". It also matches the program's polite branch (f4 s f1 s), which
// shows two lines where the casual branch shows one. Since this array replaces Lines00 whole, its
// own polite fields are never read.
const TalkText PoliteLines00[] = {
    {"Tukino, please look. The stars are dimming.", "", nullptr, nullptr},
    {"...You're right. Half the sky is dark.", "", nullptr, nullptr},
    {"Someone is drawing the starlight away.", "I fear it flows away to the west.", nullptr, nullptr},
    {"Easy. We follow the light and stop them.", "", nullptr, nullptr},
    {"So soon? We do not yet know who it is.", "", nullptr, nullptr},
    {"I know where the light goes. That's enough.", "", nullptr, nullptr},
    {"Besides, I can't sleep under a dark sky.", "", nullptr, nullptr},
    {"Oh my... Then I had best fly with you.", "", nullptr, nullptr},
    {"Do be careful, Tukino. Shall we go?", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 1: stage 1, boss
const TalkText Lines01[] = {
    {"Watch out, something big is coming!", "",
     "Please take care, something large nears.", ""},
    {"Shh... Something up there is laughing.", "", nullptr, nullptr},
    {"That's Rakka, the imp who eats stars!", "His belly is full of our starlight.",
     "That is Rakka, the imp who eats stars.", "His belly is full of our starlight."},
    {"Then we'll make him spit them out.", "", nullptr, nullptr},
    {"Hang back a little, this could get rough.", "", nullptr, nullptr},
    {"Rakka: Hee hee! The stars are my supper.", "", nullptr, nullptr},
    {"Rakka: Come closer and you're dessert!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 2: stage 1, after the boss
const TalkText Lines02[] = {
    {"Is it over? The light is drifting up.", "The stars he swallowed are shining again.", nullptr, nullptr},
    {"Rakka only ate what he could catch.", "The real thief is higher up, I bet.",
     "Rakka only ate what he could catch.", "The true thief must be higher still."},
    {"Then we keep climbing.", "The night isn't over yet.", nullptr, nullptr},
    {"Right behind you!", "",
     "Please wait for me, Tukino!", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 3: stage 2, start
const TalkText Lines03[] = {
    {"Ha! It's freezing above the clouds!", "", nullptr, nullptr},
    {"Of course it is, we're near the moon's road.", "Stay close and keep your wings warm.",
     "We are near the road of the moon.", "Please stay close and keep your wings warm."},
    {"I don't have wings.", "You're the one with wings.", nullptr, nullptr},
    {"Wh-what? Details, details!", "",
     "Oh! A small matter, surely.", ""},
    {"Hey, the moon looks thinner than before.", "",
     "Oh dear. The moon looks thinner now.", ""},
    {"Someone is scooping its light into jars...", "", nullptr, nullptr},
    {"Then let's catch them before dinner!", "",
     "Then let us hurry before it wanes more.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 4: stage 2, boss
const TalkText Lines04[] = {
    {"Who's there? Show yourself!", "", nullptr, nullptr},
    {"Lanterns! They're full of moonlight!", "",
     "Lanterns, brimming with moonlight!", ""},
    {"Ha! Bottled moonlight? Nice try, Lamplighter!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 5: stage 2, after the boss
const TalkText Lines05[] = {
    {"That's the last of his lanterns.", "", nullptr, nullptr},
    {"He was only a hired hand, though.", "He said a witch paid him in starlight.",
     "He was only hired, it seems.", "He spoke of a witch who paid in starlight."},
    {"A witch who hoards the night sky...", "I have a few words for her.", nullptr, nullptr},
    {"Then let's go find her!", "",
     "Then let us find her together.", "I will guide you as best I can."},
    {nullptr, nullptr, nullptr, nullptr},
};

// 6: stage 3, start
const TalkText Lines06[] = {
    {"What a storm! I'm soaked already.", "", nullptr, nullptr},
    {"The wind is howling up here!", "",
     "The wind is howling so!", ""},
    {"And the rain is coming in sideways.", "It's like the whole sky is crying.", nullptr, nullptr},
    {"Hey, that lightning isn't random.", "It keeps striking in the same place.", nullptr, nullptr},
    {"...Right where we're going.", "", nullptr, nullptr},
    {"Don't fly near it! You'll get zapped!", "",
     "Please keep away from it, Tukino!", ""},
    {"I'm not flying near it, it's following me!", "Fine. Let it. I'm not turning back.", nullptr, nullptr},
    {"Don't look back! Just keep flying!", "",
     "Keep flying, and do not look back.", ""},
    {"Easy for you to say.", "You can hide in my pocket.", nullptr, nullptr},
    {"Wait, do fairies even get wet?", "", nullptr, nullptr},
    {"Never mind. I don't want to know.", "", nullptr, nullptr},
    {"Ha, we got through the worst of it!", "...Wait, something is laughing up ahead!",
     "Well done, the worst is behind us.", "...But something is laughing up ahead."},
    {"Good, let it come, Tukino!", "We're ready for it!",
     "Then let it come, Tukino.", "We are ready for it."},
    {nullptr, nullptr, nullptr, nullptr},
};

// 7: stage 3, boss
const TalkText Lines07[] = {
    {"That laugh... Rakka? He's back!", "", nullptr, nullptr},
    {"Rakka: Your little friend blew off in my wind!", "", nullptr, nullptr},
    {"Hey! Where did my fairy go?", "Give her back, you overgrown imp!", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 8: stage 3, after the boss
const TalkText Lines08[] = {
    {"There you are! I thought I lost you.", "Don't get blown away again.", nullptr, nullptr},
    {"It wasn't my fault! The wind took me!", "",
     "Forgive me, the wind carried me off.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 9: stage 4, start
const TalkText Lines09[] = {
    {"We're above the weather now.", "Look how big the moon is up here.", nullptr, nullptr},
    {"Listen... is that cannon fire?", "Somewhere out past the moon.", nullptr, nullptr},
    {"Sky pirates! They sail grey airships!", "",
     "Sky pirates. They sail grey airships.", ""},
    {"So that's how the light gets carried.", "Crate after crate of stolen stars.", nullptr, nullptr},
    {"And they're sailing west right now!", "",
     "And they are sailing west even now!", ""},
    {"Pirates working for the witch, I bet.", "", nullptr, nullptr},
    {"Nobody steals that much starlight", "unless somebody pays for it.", nullptr, nullptr},
    {"Or unless somebody wants", "the night to never come.", nullptr, nullptr},
    {"No night, no stars.", "", nullptr, nullptr},
    {"Either way, they're not theirs to take.", "Every star up there belongs to everyone.", nullptr, nullptr},
    {"Kids make wishes on them.", "Sailors find their way home by them.", nullptr, nullptr},
    {"Then let's take them all back!", "",
     "Oh... Then we must bring every one back!", ""},
    {"Can you carry that many stars?", "", nullptr, nullptr},
    {"Watch me! I'm stronger than I look!", "",
     "Oh my... I shall certainly try.", ""},
    {"Ha. Let's board that ship.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 10: stage 4, boss
const TalkText Lines10[] = {
    {"So you're the captain! Nice ship. Land it!", "", nullptr, nullptr},
    {"Careful, the cannons are turning!", "Keep moving and do not stop!", nullptr, nullptr},
    {"That many cannons... All right, here goes.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 11: stage 4, after the boss
const TalkText Lines11[] = {
    {"The airship is going down...", "The stars are flying home.", nullptr, nullptr},
    {"But the captain got away!", "",
     "But the captain has escaped.", ""},
    {"He flew west. Into the sunset.", "", nullptr, nullptr},
    {"Then that's where we're going.", "One last flight, Tukino!",
     "Then that is our destination.", "One final flight, Tukino."},
    {"You can do it!", "",
     "I believe in you.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 12: stage 5, start
const TalkText Lines12[] = {
    {"Wow, a sunset that just stays put!", "", nullptr, nullptr},
    {"It's been sunset here for ages!", "",
     "It has been sunset here for ages.", ""},
    {"Look, the stolen stars are hanging", "in the clouds like lanterns.", nullptr, nullptr},
    {"Someone wants this evening", "to last forever.",
     "Someone wishes this evening", "to last forever."},
    {"Then let's go and ask her why.", "Nicely first. Then not so nicely.", nullptr, nullptr},
    {"Not so nicely? ...Okay, let's go!", "",
     "Not so nicely? ...Oh dear. Let us go, then.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 13: stage 5, boss
const TalkText Lines13[] = {
    {"There she is.", "Floating above the setting sun.", nullptr, nullptr},
    {"Hey! We came to take the stars back!", "", nullptr, nullptr},
    {"She doesn't even look at us...", "",
     "She does not even look at us...", ""},
    {"Say something!", "", nullptr, nullptr},
    {"Vesper: At sunset, everyone looks at me.", "At night, they only look at the stars.", nullptr, nullptr},
    {"So that's it. You wanted to be seen.", "", nullptr, nullptr},
    {"Tukino, she's gathering everything!", "This is going to be a big one!",
     "Tukino, she gathers all her power.", "This will be a hard fight."},
    {"Then I'll look at you. Right now!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 14: stage 5, after the boss
const TalkText Lines14[] = {
    {"The stars... they're going back up.", "", nullptr, nullptr},
    {"Hey. Are you all right?", "", nullptr, nullptr},
    {"Vesper: ...You looked at me. Nobody ever did.", "", nullptr, nullptr},
    {"She's smiling. I think she'll be fine.", "",
     "She is smiling. I think she will be well.", ""},
    {"We'll visit. Every sunset. Promise!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// Each layout has one token per text, and each program one showing code (s or c) per text. In
// entry 0, '?' at case 13 continues casually at case 14 (f2 s E), or politely at case 17 (f4 s f1
// s E). In entry 1, x and w withdraw the fairy before Rakka's two lines. Those lines are 'f'
// tokens, so the left portrait is dimmed while the right side is hidden. In entry 6, each 'c s'
// shows two lines after one press.
const TalkScript TukinoScripts[TalkConversationCount] = {
    {"/f /h /f2 /h /f /h h /f", Lines00,
     "s h3 s f1 s h5 s f0 s h3 s h4 s ? f2 s E f4 s f1 s E",
     "/f /h /f2 /h /f /h h /f f", PoliteLines00, nullptr},
    {"/f /h /f2 /h h /f f", Lines01,
     "m1+f1 s h2 s f0 s h0 s h4 s x w s s L",
     nullptr, nullptr, nullptr},
    {"/h2 /f2 /h2 /f", Lines02,
     "h1 s f3 s h0 s f4 s E",
     nullptr, nullptr, nullptr},
    {"/h /f2 /h2 /f f /h /f", Lines03,
     "h5 s s h4 s f4 s f1 s h1 s f4 s E",
     nullptr, nullptr, nullptr},
    {"/h /f /h", Lines04,
     "m1 s f1 s h5 s E",
     nullptr, nullptr, nullptr},
    {"/h /f2 /h2 /f", Lines05,
     "h3 s f3 s h0 s f2 s E",
     "/h /f2 /h2 /f2", nullptr, nullptr},
    {"/h /f /h2 /h2 h /f /h2 /f /h2 h h /f2 f2", Lines06,
     "h3 s s s c s f4 s s s h0 c s h4 s f2 c s E",
     nullptr, nullptr, nullptr},
    {"/h /f /h2", Lines07,
     "m1 h1 s x w s s L",
     nullptr, nullptr, nullptr},
    {"/h2 /f", Lines08,
     "h3 s f6 s E",
     nullptr, nullptr, nullptr},
    {"/h2 /h2 /f /h2 /f /h /h2 h2 h /h2 h2 /f /h /f /h", Lines09,
     "s h3 s f6 s h0 s f4 s s c c s s h3 s f4 s s s h0 s E",
     nullptr, nullptr, nullptr},
    {"/h /f2 /h", Lines10,
     "m2 h5 s f1 s h1 s E",
     nullptr, nullptr, nullptr},
    {"/h2 /f /h /f2 f", Lines11,
     "s s h1 s f3 c s E",
     nullptr, nullptr, nullptr},
    {"/h /f /h2 /f2 /h2 /f", Lines12,
     "h5 s f1 s s f0 s s f4 s E",
     nullptr, nullptr, nullptr},
    {"/h2 /h /f /h /f2 /h /f2 /h", Lines13,
     "m2 s h3 s f1 s h0 s o s i h2 s s h5 s E",
     nullptr, nullptr, nullptr},
    {"/h /h /f /f /h", Lines14,
     "h2 s h1 s o s i f2 s h5 s E",
     nullptr, nullptr, nullptr},
};

// One use per conversation index 0-14, each giving the two-digit form and the number, matching
// TukinoScripts' fifteen entries.
TALK_SCRIPT_FUNCTIONS(Tukino, 00, 0)
TALK_SCRIPT_FUNCTIONS(Tukino, 01, 1)
TALK_SCRIPT_FUNCTIONS(Tukino, 02, 2)
TALK_SCRIPT_FUNCTIONS(Tukino, 03, 3)
TALK_SCRIPT_FUNCTIONS(Tukino, 04, 4)
TALK_SCRIPT_FUNCTIONS(Tukino, 05, 5)
TALK_SCRIPT_FUNCTIONS(Tukino, 06, 6)
TALK_SCRIPT_FUNCTIONS(Tukino, 07, 7)
TALK_SCRIPT_FUNCTIONS(Tukino, 08, 8)
TALK_SCRIPT_FUNCTIONS(Tukino, 09, 9)
TALK_SCRIPT_FUNCTIONS(Tukino, 10, 10)
TALK_SCRIPT_FUNCTIONS(Tukino, 11, 11)
TALK_SCRIPT_FUNCTIONS(Tukino, 12, 12)
TALK_SCRIPT_FUNCTIONS(Tukino, 13, 13)
TALK_SCRIPT_FUNCTIONS(Tukino, 14, 14)
