// Tukino's fifteen conversations: three per stage (start, boss, after the boss).
#include "talk/scripts/scripts.h"

namespace {

// 0: stage 1, start
const TalkText Lines00[] = {
    {"Tukino, look up! The stars are going out!", "", nullptr, nullptr},
    {"Huh? ...You're right. Half the sky is dark.", "", nullptr, nullptr},
    {"Someone is pulling the starlight away.", "And it's heading straight for the moon!", nullptr, nullptr},
    {"Then we follow the light and stop them.", "", nullptr, nullptr},
    {"Just like that? You don't even know who!", "", nullptr, nullptr},
    {"I know where the light goes. That's enough.", "", nullptr, nullptr},
    {"Besides, I can't sleep under a dark sky.", "", nullptr, nullptr},
    {"Ha! Fine, I'm with you. Let's fly!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

const TalkText PoliteLines00[] = {
    {"Tukino, please look. The stars are dimming.", "", nullptr, nullptr},
    {"Huh? ...You're right. Half the sky is dark.", "", nullptr, nullptr},
    {"Someone is drawing the starlight away.", "I fear it is bound for the moon itself.", nullptr, nullptr},
    {"Then we follow the light and stop them.", "", nullptr, nullptr},
    {"So soon? We do not yet know who it is.", "", nullptr, nullptr},
    {"I know where the light goes. That's enough.", "", nullptr, nullptr},
    {"Besides, I can't sleep under a dark sky.", "", nullptr, nullptr},
    {"Very well. I shall fly at your side.", "", nullptr, nullptr},
    {"Do be careful, Tukino. Shall we go?", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 1: stage 1, boss
const TalkText Lines01[] = {
    {"Watch out, something big is coming!", "",
     "Please take care, something large nears.", ""},
    {"A storm cloud... with eyes?", "", nullptr, nullptr},
    {"It's soaked up the starlight like a sponge.", "Bet it won't give it back nicely.",
     "It has drunk the starlight like a sponge.", "I doubt it will return it willingly."},
    {"Then we'll wring it out.", "", nullptr, nullptr},
    {"Hang back a little, this could get rough.", "", nullptr, nullptr},
    {"Rumble... Little girl, the light is mine.", "", nullptr, nullptr},
    {"Come closer and I'll wash you from the sky!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 2: stage 1, after the boss
const TalkText Lines02[] = {
    {"Look, the light is drifting back up.", "The stars it swallowed are shining again.", nullptr, nullptr},
    {"That cloud was only holding it, though.", "The real thief is higher up, I bet.",
     "I believe the cloud was only a keeper.", "The true thief must be higher still."},
    {"Then we keep climbing.", "The night isn't over yet.", nullptr, nullptr},
    {"Right behind you!", "",
     "I shall follow you, Tukino.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 3: stage 2, start
const TalkText Lines03[] = {
    {"Brr... it's cold above the clouds.", "", nullptr, nullptr},
    {"Of course it is, we're near the moon's road.", "Stay close and keep your wings warm.",
     "We are near the road of the moon.", "Please stay close and keep warm."},
    {"I don't have wings.", "You're the one with wings.", nullptr, nullptr},
    {"Details, details.", "",
     "A small matter, surely.", ""},
    {"Hey, the moon looks thinner than before.", "",
     "Oh dear. The moon looks thinner now.", ""},
    {"Someone is shaving it like cheese...", "", nullptr, nullptr},
    {"Then let's catch them before dinner!", "",
     "Then let us hurry before it wanes more.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 4: stage 2, boss
const TalkText Lines04[] = {
    {"Who's there? Show yourself!", "", nullptr, nullptr},
    {"A sky pirate! Look at that ship!", "",
     "A sky pirate, on a ship of clouds!", ""},
    {"Give back the moonlight, you crook!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 5: stage 2, after the boss
const TalkText Lines05[] = {
    {"Phew. His ship is falling apart.", "", nullptr, nullptr},
    {"He was only a hired hand, though.", "He said a witch paid him in starlight.",
     "He was only hired, it seems.", "He spoke of a witch who paid in starlight."},
    {"A witch who hoards the night sky...", "I have a few words for her.", nullptr, nullptr},
    {"Then let's go find her!", "",
     "Then let us find her together.", "I will guide you as best I can."},
    {nullptr, nullptr, nullptr, nullptr},
};

// 6: stage 3, start
const TalkText Lines06[] = {
    {"What is this place? It's all mirrors.", "", nullptr, nullptr},
    {"The lake of the sky. It reflects the stars.", "",
     "The sky lake. It mirrors every star.", ""},
    {"But there are no stars in it.", "Only our faces, over and over.", nullptr, nullptr},
    {"Hey, that one isn't moving with me.", "That reflection is looking at me.", nullptr, nullptr},
    {"...And now it's smiling.", "", nullptr, nullptr},
    {"Don't stare at it! It's a trick!", "",
     "Please do not look at it, it is a trick!", ""},
    {"I'm not staring, it's staring at me!", "This place gives me the creeps.", nullptr, nullptr},
    {"Just keep flying and don't look down.", "",
     "Keep flying and do not look down.", ""},
    {"Easy for you to say.", "Your reflection looks normal.", nullptr, nullptr},
    {"Wait, do fairies even have reflections?", "", nullptr, nullptr},
    {"Never mind. I don't want to know.", "", nullptr, nullptr},
    {"Ahead! The mirrors are breaking apart!", "Something is crawling out of them!",
     "Ahead! The mirrors are shattering!", "Something is climbing out of them!"},
    {"Get ready, Tukino!", "Here it comes!",
     "Please be ready, Tukino.", "It is coming!"},
    {nullptr, nullptr, nullptr, nullptr},
};

// 7: stage 3, boss
const TalkText Lines07[] = {
    {"Hey! Where did my fairy go?", "", nullptr, nullptr},
    {"Your little friend is lost in the glass.", "", nullptr, nullptr},
    {"Then I'll break every mirror here.", "Starting with you!", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 8: stage 3, after the boss
const TalkText Lines08[] = {
    {"There you are! I thought I lost you.", "Don't wander into mirrors again.", nullptr, nullptr},
    {"It wasn't my fault! It pulled me in!", "",
     "Forgive me, the glass pulled me in.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 9: stage 4, start
const TalkText Lines09[] = {
    {"The sky is getting brighter up here.", "Is that the moon's glow?", nullptr, nullptr},
    {"No... it's coming from that tower.", "It's made of starlight!", nullptr, nullptr},
    {"She built a whole tower out of stars!", "",
     "She has built a tower of stolen stars.", ""},
    {"So that's where the light went.", "She's stacking it like bricks.", nullptr, nullptr},
    {"What kind of witch does that?", "",
     "What sort of witch would do such a thing?", ""},
    {"A lonely one, maybe.", "", nullptr, nullptr},
    {"Nobody builds a tower that tall", "unless they want to be seen.", nullptr, nullptr},
    {"Or unless they want to see", "something far away.", nullptr, nullptr},
    {"Like the moon.", "", nullptr, nullptr},
    {"Either way, it's not hers to take.", "Every star up there belongs to everyone.", nullptr, nullptr},
    {"Kids make wishes on them.", "Sailors find their way home by them.", nullptr, nullptr},
    {"Then let's take them all back!", "",
     "Then let us bring them all back.", ""},
    {"Can you carry that many stars?", "", nullptr, nullptr},
    {"Watch me! I'm stronger than I look!", "",
     "I am stronger than I appear, you know.", ""},
    {"Ha. Let's climb.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 10: stage 4, boss
const TalkText Lines10[] = {
    {"You're the witch of the tower?", "", nullptr, nullptr},
    {"Careful, she's pulling the light in!", "Keep moving and do not stop!", nullptr, nullptr},
    {"Got it. Here we go!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 11: stage 4, after the boss
const TalkText Lines11[] = {
    {"The tower is crumbling...", "The stars are flying home.", nullptr, nullptr},
    {"But the witch got away!", "",
     "But the witch has escaped.", ""},
    {"She went up. To the moon.", "", nullptr, nullptr},
    {"Then that's where we're going.", "One last climb, Tukino!",
     "Then that is our destination.", "One final climb, Tukino."},
    {"You can do it!", "",
     "I believe in you.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 12: stage 5, start
const TalkText Lines12[] = {
    {"So this is the moon up close.", "", nullptr, nullptr},
    {"It's so quiet here. And so cold.", "",
     "It is so quiet here, and very cold.", ""},
    {"Look, there's a garden.", "Flowers made of frost.", nullptr, nullptr},
    {"Someone has been living here alone.", "For a very long time.",
     "Someone has lived here all alone.", "For a very, very long time."},
    {"The witch...", "Maybe she just wanted company.", nullptr, nullptr},
    {"Then let's go and talk to her.", "",
     "Then let us go and speak with her.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 13: stage 5, boss
const TalkText Lines13[] = {
    {"There she is.", "Sitting on a throne of ice.", nullptr, nullptr},
    {"Hey! We came to take the stars back!", "", nullptr, nullptr},
    {"She doesn't even look at us...", "",
     "She does not even look at us...", ""},
    {"Say something!", "", nullptr, nullptr},
    {"The stars are mine. Every one of them.", "Without them, nobody looks up here.", nullptr, nullptr},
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
    {"...You looked at me. Nobody ever did.", "", nullptr, nullptr},
    {"She's smiling. I think she'll be fine.", "",
     "She is smiling. I think she will be well.", ""},
    {"We'll visit. Every full moon. Promise!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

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
