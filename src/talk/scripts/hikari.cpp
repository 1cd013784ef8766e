// Hikari's fifteen conversations: three per stage (start, boss, after the boss).
#include "talk/scripts/scripts.h"

namespace {

// 0: stage 1, start
const TalkText Lines00[] = {
    {"Hey, the sky's going dark!", "And it's not the clouds doing it!", nullptr, nullptr},
    {"Ha! We've got a star thief to catch!", "",
     "Someone is taking the stars, I think.", ""},
    {"Stolen? By who?", "", nullptr, nullptr},
    {"No idea! But the light is flowing away.", "Off to the west, see?",
     "I do not know. The light flows away.", "Off to the west. Can you feel it?"},
    {"If we follow it, we'll find them!", "Come on, come on!",
     "If we follow it, we shall find them.", "Shall we?"},
    {"Yes! Let's go, full speed!", "", nullptr, nullptr},
    {"That's the spirit!", "Don't fall behind, Hikari!",
     "That is the spirit.", "Please do not fall behind, Hikari."},
    {nullptr, nullptr, nullptr, nullptr},
};

// 1: stage 1, boss
const TalkText Lines01[] = {
    {"Hikari, look out! Up ahead!", "",
     "Hikari, take care! Up ahead!", ""},
    {"Rakka: Who dares to fly through my clouds?", "", nullptr, nullptr},
    {"Whoa, the clouds are talking!", "Hey! Do you have our stars up there?", nullptr, nullptr},
    {"Give them back, you big cloud bully!", "", nullptr, nullptr},
    {"Wait, is that rain? Is he drooling?! Eww!", "", nullptr, nullptr},
    {"Dodge! Dodge!", "",
     "Please dodge!", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 2: stage 1, after the boss
const TalkText Lines02[] = {
    {"We did it! The imp ran off!", "", nullptr, nullptr},
    {"Only a few stars came back, though...", "",
     "Only a few stars have returned, I fear.", ""},
    {"Most of the light kept going up.", "Somebody else has the rest!",
     "Most of the light went higher still.", "Someone else holds the rest."},
    {"Then we go higher too!", "", nullptr, nullptr},
    {"Can you fly that high?", "",
     "Can you fly so high?", ""},
    {"I can fly anywhere!", "", nullptr, nullptr},
    {"...Probably!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 3: stage 2, start
const TalkText Lines03[] = {
    {"Are those lanterns, way up ahead?", "That's so cool!", nullptr, nullptr},
    {"Cool? They are full of stolen moonlight.", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 4: stage 2, boss
const TalkText Lines04[] = {
    {"Hey, lantern man! Give back the moonlight!", "", nullptr, nullptr},
    {"Careful! The great lantern is swinging!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 5: stage 2, after the boss
const TalkText Lines05[] = {
    {"Ha! Your lanterns are all out!", "", nullptr, nullptr},
    {"He dropped something!", "A letter, with a witch's seal!",
     "He dropped something.", "A letter bearing a witch's seal."},
    {"A witch hired him?", "What does it say?", nullptr, nullptr},
    {"Bring the moonlight to the airship.", "", nullptr, nullptr},
    {"Payment: one star for every hundred.", "It sails west, above the storm.", nullptr, nullptr},
    {"An airship? Above a storm?", "Where is that?", nullptr, nullptr},
    {"Only one way to find out!", "", nullptr, nullptr},
    {"You always say that!", "",
     "You do always say that.", ""},
    {"And I'm always right!", "", nullptr, nullptr},
    {"...Sometimes.", "",
     "...On occasion.", ""},
    {"Let's go!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 6: stage 3, start
const TalkText Lines06[] = {
    {"Here's the storm!", "It's raining sideways!",
     "Here is the storm.", "The rain is falling sideways."},
    {"Wow, lightning everywhere!", "", nullptr, nullptr},
    {"I race lightning all the time!", "...Why is this one racing ME?", nullptr, nullptr},
    {"That's not normal lightning, Hikari!", "Something's living in the clouds!",
     "That is no normal lightning, Hikari.", "Something lives in the clouds."},
    {"Something that throws lightning?", "That's creepy.", nullptr, nullptr},
    {"But also kind of cool.", "Can it charge my game console?", nullptr, nullptr},
    {"Okay, not the time.", "", nullptr, nullptr},
    {"Definitely not the time!", "",
     "This is certainly not the time.", "Please concentrate."},
    {"Okay, okay! Eyes forward.", "Where did it go?", nullptr, nullptr},
    {"Above us!", "",
     "Up above us!", ""},
    {"Here it comes!", "Show it who's fastest, Hikari!",
     "Here it comes.", "Show it who is faster, Hikari."},
    {nullptr, nullptr, nullptr, nullptr},
};

// 7: stage 3, boss
const TalkText Lines07[] = {
    {"Whoa, it's that imp! A giant imp!", "", nullptr, nullptr},
    {"He's got the whole storm inside him now!", "",
     "He has the whole storm inside him now.", ""},
    {"Deep breath... Hey, horn-head! Remember me?", "", nullptr, nullptr},
    {"Rakka: I ate the storm. You're next!", "", nullptr, nullptr},
    {"Me, next? No way! You're going down!", "Let's go!", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 8: stage 3, after the boss
const TalkText Lines08[] = {
    {"The imp popped like a balloon.", "", nullptr, nullptr},
    {"And the sky has its stars back!", "That's what you get, imp!",
     "And the sky has its stars back.", "That is what you get, imp."},
    {"Then the airship is next.", "The letter said west, right?", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 9: stage 4, start
const TalkText Lines09[] = {
    {"The pirates' airship is up here somewhere!", "",
     "The pirates' airship is up here somewhere.", ""},
    {"Whoa, the moon is huge up here!", "", nullptr, nullptr},
    {"Their ship is full of the stolen stars.", "Every crate is glowing, they say!",
     "Their ship is full of the stolen stars.", "Every crate glows, they say."},
    {"They've been stealing for a long time", "to fill a ship that big.", nullptr, nullptr},
    {"Who would want a whole shipful of stars?", "", nullptr, nullptr},
    {"Maybe to make the night go away?", "",
     "Perhaps to keep the night away.", ""},
    {"No night? Why would anyone want that?", "Nighttime is the best.", nullptr, nullptr},
    {"...Right?", "", nullptr, nullptr},
    {"Don't look at me!", "",
     "Please do not look at me.", ""},
    {"I've never seen a ship fly!", "",
     "I have never seen a ship fly.", ""},
    {"Well, let's go and ask them.", "Let's board it!", nullptr, nullptr},
    {"Race you to the deck!", "", nullptr, nullptr},
    {"Hey, no fair, you have a head start!", "",
     "That is unfair, you started first!", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 10: stage 4, boss
const TalkText Lines10[] = {
    {"So you're the one hauling our stars west!", "", nullptr, nullptr},
    {"Hikari, the cannons are aimed at us!", "Keep your guard up!", nullptr, nullptr},
    {"Whoa, that's a lot of cannons!", "Doesn't matter! Here I come!", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 11: stage 4, after the boss
const TalkText Lines11[] = {
    {"The airship is falling apart!", "The stars are flying free!",
     "The airship is falling apart.", "The stars are flying free."},
    {"Phew, we did it! ...Wait, where's the captain?", "", nullptr, nullptr},
    {"He flew off! Over there!", "Into the sunset!", nullptr, nullptr},
    {"So the witch lives at the sunset!", "That's where the stars go!",
     "So the witch dwells at the sunset.", "That is where the stars go."},
    {"Let's go, this is the last stretch!", "",
     "Let us go. This is the last stretch.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

// 12: stage 5, start
const TalkText Lines12[] = {
    {"Whoa, the sunset! It's huge!", "", nullptr, nullptr},
    {"And it's not moving at all!", "The sun is stuck!",
     "And it does not move at all.", "The sun is stuck in place."},
    {"Look, footprints in the clouds!", "Just one pair, going round and round.", nullptr, nullptr},
    {"Whoa, round and round for ages?", "Somebody has been walking here alone.",
     "Someone has been walking here alone.", "For a very long time."},
    {"Grr! That has to be the witch!", "", nullptr, nullptr},
    {"Wait, Hikari! Don't just charge in!", "",
     "Wait, Hikari. Please do not rush in.", ""},
    {"Alone, with only stolen stars to look at...", "", nullptr, nullptr},
    {"", "Ha! Then she's in luck!", nullptr, nullptr},
    {"Well, now she's got us to look at!", "", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 13: stage 5, boss
const TalkText Lines13[] = {
    {"There she is! Hey, witch lady!", "", nullptr, nullptr},
    {"Hikari, be careful!", "",
     "Hikari, please be careful.", ""},
    {"Vesper: Leave. The sunset is mine.", "The stars are mine. Everything here is mine.", nullptr, nullptr},
    {"Ha! All yours, and nobody to share it with?", "", nullptr, nullptr},
    {"She's so strong!", "But her eyes look so sad.",
     "She is very strong.", "Yet her eyes look so sad."},
    {"Then we'll just have to cheer her up!", "The loud way!", nullptr, nullptr},
    {"Vesper: Cheer me up? No one has tried that", "in a thousand years.", nullptr, nullptr},
    {"Vesper: Very well. Show me how loud you are.", "", nullptr, nullptr},
    {"Really loud!", "Here I come!", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// 14: stage 5, after the boss
const TalkText Lines14[] = {
    {"", "", nullptr, nullptr},
    {"Vesper: That was the loudest evening", "I have ever had. Thank you.", nullptr, nullptr},
    {"You're welcome! Are you okay?", "", nullptr, nullptr},
    {"Hikari, the stars! They're going home!", "The whole sky is lighting up!",
     "Hikari, the stars are going home.", "The whole sky is lighting up."},
    {"Whoa... it's beautiful.", "", nullptr, nullptr},
    {"Wait! Is the witch all alone again?", "",
     "Oh... will the witch be alone again?", ""},
    {"No way! We'll visit her.", "", nullptr, nullptr},
    {"Every night, if we have to!", "", nullptr, nullptr},
    {"Then you need sleep first! Home, Hikari!", "",
     "Then you must rest first. Home, Hikari.", ""},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// Indexed by conversation number, where stage s's start, boss and after-the-boss talks sit at
// 3(s−1), 3(s−1)+1 and 3(s−1)+2; stage 4's boss is 3·3+1 = 10, which uses Lines10. In each of the
// fifteen entries the first string has one space-separated token per row of its lines array, in
// order (Lines05 has eleven rows and eleven tokens), so a row added or removed needs its token
// too. Each second string ends in "E". Only entry 6 sets the fifth field: it has as many tokens as
// its first string and differs from it only in the eighth.
const TalkScript HikariScripts[TalkConversationCount] = {
    {"/h2 /f /h /f2 f2 /h /f2", Lines00,
     "h3 s f2 s h0 s d s h3 s f6 s E",
     nullptr, nullptr, nullptr},
    {"/f /f /h2 h /h /f", Lines01,
     "m1+f1 s o s i h1 d s s s E",
     nullptr, nullptr, nullptr},
    {"/h /f /f2 /h /f /h /h", Lines02,
     "h1 s f1 s f3 s h0 s f0 s s h1 s E",
     nullptr, nullptr, nullptr},
    {"/h2 /f", Lines03,
     "h1 s f6 s E",
     nullptr, nullptr, nullptr},
    {"/h /f", Lines04,
     "m1+h1 s f4 s E",
     nullptr, nullptr, nullptr},
    {"/h /f2 /h2 /f f2 /h2 h /f /h /f /h", Lines05,
     "h3 s s h1 s s f3 s d s f6 s s s h0 s E",
     nullptr, nullptr, nullptr},
    {"/f2 /h /h2 /f2 /h2 /h2 h /f /h2 /f f2", Lines06,
     "s s h1 s f4 s s h2 d s f6 s h1 s f0 s f6 s E",
     "/f2 /h /h2 /f2 /h2 /h2 h /f2 /h2 /f f2", nullptr, nullptr},
    {"/h /f /h /f /h2", Lines07,
     "m1+h1 s f1 s h2 s o s i h1 s E",
     nullptr, nullptr, nullptr},
    {"/h /f2 /h2", Lines08,
     "h3 s f3 s s E",
     nullptr, nullptr, nullptr},
    {"/f /h /f2 /h2 h /f /h2 h /f /f /h2 h /f", Lines09,
     "s s s d s s h3 d s f6 s f0 s h0 d s f6 s E",
     nullptr, nullptr, nullptr},
    {"/h /f2 /h2", Lines10,
     "m2+h5 s f1 s h1 s E",
     nullptr, nullptr, nullptr},
    {"/f2 /h /h2 /f2 /f", Lines11,
     "f3 s h2 s h1 s f2 s s E",
     nullptr, nullptr, nullptr},
    {"/h /f2 /h2 /f2 /h /f /h h2 h", Lines12,
     "s s h1 s f4 s h5 s f3 s h2 s h0 s h1 s E",
     nullptr, nullptr, nullptr},
    {"/h /f /f2 /h /f2 /h2 /f2 f /h2", Lines13,
     "m2 s s o s i s f3 s s o s s i h1 s E",
     nullptr, nullptr, nullptr},
    {"/f /f2 /h /f2 /h /f /h h /f", Lines14,
     "d o s i s s s f4 s h3 s h1 s f3 s E",
     nullptr, nullptr, nullptr},
};

// One line per conversation. The second argument is the two-digit number of its Lines array and
// the third is its index in HikariScripts, so the two must name the same conversation; 09 goes
// with 9, not 09, which would read as an invalid octal literal. The fifteen lines run 0 to 14, the
// same order and count as the entries above, so a conversation added to the table needs a line
// here as well.
TALK_SCRIPT_FUNCTIONS(Hikari, 00, 0)
TALK_SCRIPT_FUNCTIONS(Hikari, 01, 1)
TALK_SCRIPT_FUNCTIONS(Hikari, 02, 2)
TALK_SCRIPT_FUNCTIONS(Hikari, 03, 3)
TALK_SCRIPT_FUNCTIONS(Hikari, 04, 4)
TALK_SCRIPT_FUNCTIONS(Hikari, 05, 5)
TALK_SCRIPT_FUNCTIONS(Hikari, 06, 6)
TALK_SCRIPT_FUNCTIONS(Hikari, 07, 7)
TALK_SCRIPT_FUNCTIONS(Hikari, 08, 8)
TALK_SCRIPT_FUNCTIONS(Hikari, 09, 9)
TALK_SCRIPT_FUNCTIONS(Hikari, 10, 10)
TALK_SCRIPT_FUNCTIONS(Hikari, 11, 11)
TALK_SCRIPT_FUNCTIONS(Hikari, 12, 12)
TALK_SCRIPT_FUNCTIONS(Hikari, 13, 13)
TALK_SCRIPT_FUNCTIONS(Hikari, 14, 14)
