// Battle voices: which files land in which clip, the chatter's picks and
// phases, and the event lines.
#include "battle/voices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine_kit.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

// The bounds passed to PickRandomNumber, collected while RecordBound is installed as
// RandomNumberTrace. Comparing this vector shows which draws a call made and in what order. The
// fixture constructor empties it for each test.
std::vector<int> Bounds;
void RecordBound(int max) { Bounds.push_back(max); }

// Every clip by a readable name.
std::map<std::string, int*> Clips() {
    // Keys are readable names, so set comparisons and failure messages name each clip. Because
    // std::map sorts them, iterating visits clips in name order, not declaration order.
    std::map<std::string, int*> clips;
    auto add = [&](const std::string& name, int* clip) { clips[name] = clip; };
    add("StartVoice", &StartVoice);
    for (int i = 0; i < SoloClipCount; ++i) add("SoloClips[" + std::to_string(i) + "]", &SoloClips[i]);
    for (int i = 0; i < ClipTableSize; ++i) add("ClipTable[" + std::to_string(i) + "]", &ClipTable[i]);
    for (int i = 0; i < 2; ++i) add("DamageVoices[" + std::to_string(i) + "]", &DamageVoices[i]);
    for (int i = 0; i < 2; ++i) add("MetamorphosisVoices[" + std::to_string(i) + "]", &MetamorphosisVoices[i]);
    add("PinchVoice", &PinchVoice);
    add("DeathVoice", &DeathVoice);
    add("SpecialVoice", &SpecialVoice);
    add("BombVoice", &BombVoice);
    // Five skills, each with SkillVoiceLines entries.
    for (int s = 0; s < 5; ++s)
        for (int e = 0; e < SkillVoiceLines; ++e)
            add("SkillVoices[" + std::to_string(s) + "][" + std::to_string(e) + "]", &SkillVoices[s][e]);
    return clips;
}

// Each test starts with voices on and no recorded bounds. The destructor removes the trace hook,
// so a test that stops early on a failed ASSERT cannot leave RecordBound running into the next
// test.
class Voices : public HeroineKit {
protected:
    Voices() {
        VoiceOn = 1;
        Bounds.clear();
    }
    ~Voices() override { RandomNumberTrace = nullptr; }

    // Every clip a tone of its own, so plays and stops show by handle.
    void LoadAllTones() {
        WriteTone("tone.mp3");
        // Every clip loads the same file, but each LoadSoundFile call gives its own handle, so
        // plays and stops in the log identify the clip. The log is then cleared so these loads
        // don't show in later Lines checks.
        for (auto& [name, clip] : Clips()) *clip = LoadSoundFile("tone.mp3", 3, -1);
        ClearHeadlessLog();
    }

    // Long past the end of every tone.
    void LetClipsEnd() {
        // clock_ only ever moves forward, 5000 at a time. That is treated as enough for every tone
        // to have ended.
        clock_ += 5000;
        SetVirtualClock(clock_);
    }

    // The loads of the voice set with only `files` present: the clips that got a sound.
    std::set<std::string> LoadedClipsWith(int heroine, int fairy, const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            // WriteTone writes only the file, so its folders must exist first.
            std::filesystem::create_directories(std::filesystem::path(file).parent_path());
            WriteTone(file.c_str());
        }
        HeroineId = heroine;
        FairyId = fairy;
        LoadVoiceSet();
        std::set<std::string> loaded;
        for (auto& [name, clip] : Clips())
            if (*clip > 0) loaded.insert(name);
        return loaded;
    }

    // The values the generator gives for `bounds` after `seed`.
    static std::vector<int> DrawsAfter(uint32_t seed, const std::vector<int>& bounds) {
        // Reseeding reproduces the exact values the code under test will draw after
        // SeedRandomNumbers(seed), so tests can predict or search for an outcome.
        SeedRandomNumbers(seed);
        std::vector<int> values;
        for (int bound : bounds) values.push_back(PickRandomNumber(bound));
        return values;
    }

    // Running chatter as a pick would leave it.
    static void RunParty(int talk, int line = 0) {
        // The state is that of a party talk just picked, in phase 0 with `line` as the next line
        // to play.
        ChatterActive = 1;
        ChatterPhase = 0;
        ChatterPick = talk;
        PartyLine = line;
    }

    uint32_t clock_ = 100000;
};

// Collects the third word of each "load sound" log entry, in log order, so tests can compare the
// exact load sequence.
std::vector<std::string> LoadedPaths() {
    std::vector<std::string> paths;
    for (const std::string& line : HeadlessLog()) {
        std::istringstream in(line);
        std::string load, sound, path;
        in >> load >> sound >> path;
        if (load == "load" && sound == "sound") paths.push_back(path);
    }
    return paths;
}

}  // namespace

// --- loading --------------------------------------------------------------------

TEST_F(Voices, VoiceOffLoadsNothingAndKeepsTheOldHandles) {
    VoiceOn = 0;
    // 41 is a marker handle. It must still be there, because turning voices off skips loading
    // without clearing the old handles.
    PinchVoice = 41;
    LoadVoiceSet();
    EXPECT_EQ(LoadedPaths(), std::vector<std::string>{});
    EXPECT_EQ(PinchVoice, 41);
}

TEST_F(Voices, LoadsTheHeroinesLinesThenHerSkillLinesThenTheFairys) {
    HeroineId = 2;   // sayo with ruby
    FairyId = 5;
    LoadVoiceSet();
    std::vector<std::string> expected = {"music\\voic\\sayo\\start01.mp3"};
    for (int i = 1; i <= 9; ++i) expected.push_back("music\\voic\\sayo\\talksolo0" + std::to_string(i) + ".mp3");
    for (int i = 1; i <= 9; ++i) expected.push_back("music\\voic\\sayo\\talkparty0" + std::to_string(i) + ".mp3");
    // The whole vector is compared, so the order of loads matters here. The 45 paths are the
    // heroine's own 27 (1 start, 9 solo, 9 party, 8 event), her 7 skill lines, ruby's 6 talk lines
    // for sayo and ruby's 5 sp lines.
    for (const char* f : {"dmg01", "dmg02", "pinch01", "deat01", "sp01", "bom01", "metamor01", "metamor02",
                          "sp_ruby01", "sp_citr03", "sp_ruby03", "sp_ruby04_1", "sp_ruby04_2", "sp_ruby05_1",
                          "sp_ruby05_2"})
        expected.push_back(std::string("music\\voic\\sayo\\") + f + ".mp3");
    for (int i = 1; i <= 6; ++i) expected.push_back("music\\voic\\ruby\\talk_sayo0" + std::to_string(i) + ".mp3");
    for (int i = 1; i <= 5; ++i) expected.push_back("music\\voic\\ruby\\sp0" + std::to_string(i) + ".mp3");
    EXPECT_EQ(LoadedPaths(), expected);
}

// Each file lands in its own clip; some files serve two clips.
TEST_F(Voices, EachFileLandsInItsClip) {
    struct Case {
        int heroine, fairy;
        std::vector<std::string> files;
        std::set<std::string> clips;
    };
    // One file can fill two clips: tukino's talksolo01 fills SoloClips[0] and SoloClips[8]. Cases
    // with two files check two clips at once.
    const std::vector<Case> cases = {
        {2, 5, {"music/voic/ruby/talk_sayo03.mp3"}, {"ClipTable[12]"}},
        {0, 4, {"music/voic/tukino/talksolo01.mp3"}, {"SoloClips[0]", "SoloClips[8]"}},
        {1, 4, {"music/voic/mikoto/talksolo09.mp3"}, {"SoloClips[8]"}},
        {0, 4, {"music/voic/tukino/talkparty09.mp3"}, {"ClipTable[8]"}},
        {0, 4, {"music/voic/citrine/talk_tuki08.mp3"}, {"ClipTable[17]"}},
        {3, 6, {"music/voic/amethyst/sp03.mp3", "music/voic/amethyst/sp04.mp3"},
         {"SkillVoices[2][1]", "SkillVoices[3][2]"}},
        {3, 8, {"music/voic/hikari/sp_citr04_1.mp3", "music/voic/hikari/sp_lari04_2.mp3"},
         {"SkillVoices[2][0]", "SkillVoices[3][1]"}},
        {1, 7, {"music/voic/mikoto/sp_citr01.mp3"}, {"SkillVoices[0][0]"}},
        {1, 7, {"music/voic/mikoto/sp01.mp3", "music/voic/mikoto/metamor02.mp3"},
         {"SpecialVoice", "MetamorphosisVoices[1]"}},
    };
    for (const Case& c : cases) {
        // Handles are zeroed and the music folder deleted, so only this case's files exist and
        // only its clips can come out loaded.
        for (auto& [name, clip] : Clips()) *clip = 0;
        std::filesystem::remove_all("music");
        EXPECT_EQ(LoadedClipsWith(c.heroine, c.fairy, c.files), c.clips) << c.files[0];
    }
}

// Every file of every heroine and fairy pair is one the data set writes.
TEST_F(Voices, EveryPairLoadsOnlyFilesOfTheDataSet) {
    std::set<std::string> listed;
    std::ifstream manifest(std::string(VANTREL_SOURCE_DIR) + "/tools/assets/manifest.tsv");
    // Only the text before the first tab, the path, is kept from each manifest line.
    for (std::string line; std::getline(manifest, line);) listed.insert(line.substr(0, line.find('\t')));
    // The heroine's own lines, her skill lines and the fairy's sp lines come to 39 for every pair.
    // The number of fairy talk lines depends only on the heroine: 39 + answers[2] gives the 45
    // checked above for sayo.
    const int answers[4] = {8, 7, 6, 7};
    for (int heroine = 0; heroine < 4; ++heroine) {
        for (int fairy = 4; fairy <= 8; ++fairy) {
            ClearHeadlessLog();
            HeroineId = heroine;
            FairyId = fairy;
            LoadVoiceSet();
            const std::vector<std::string> paths = LoadedPaths();
            EXPECT_EQ(paths.size(), 39u + answers[heroine]) << heroine << " " << fairy;
            for (const std::string& path : paths) EXPECT_TRUE(listed.count(path)) << path;
        }
    }
}

TEST_F(Voices, UnknownFairyLoadsOnlyTheHeroinesOwnLines) {
    HeroineId = 0;
    FairyId = 0;
    LoadVoiceSet();
    // A fairy id outside 4 to 8 adds no fairy or skill lines, leaving the heroine's own 27.
    EXPECT_EQ(LoadedPaths().size(), 27u);
}

// --- chatter --------------------------------------------------------------------

TEST_F(Voices, StartLinePlaysAtFrame220WithoutStoppingARunningTalk) {
    LoadAllTones();
    RunParty(3, 1);
    // A talk line is kept sounding so the test can check that the start voice plays over it
    // without stopping it. The wait is then reset to 400 and the chatter stays active.
    PlaySoundHandle(ClipTable[4], 1, 1);   // line 0 of tukino's talk 3 still sounding
    ChatterWait = 77;
    StageFrame = 220;
    UpdateChatter();
    EXPECT_TRUE(Logged(Played(StartVoice)));
    EXPECT_EQ(Lines("stop sound"), std::vector<std::string>{});
    EXPECT_EQ(ChatterWait, 400);
    EXPECT_EQ(ChatterActive, 1);
}

// Silent clips would let talks end at once; with nothing loaded none ever ends,
// so the first pick is the only one until an event voice stops it.
TEST_F(Voices, FirstPickComesAtFrame631AndWithoutVoicesNeverEnds) {
    // With nothing loaded, the frame of the first draw shows when picking begins: 631.
    RandomNumberTrace = RecordBound;
    int firstDrawFrame = -1;
    for (StageFrame = 0; StageFrame <= 3000; ++StageFrame) {
        UpdateChatter();
        if (firstDrawFrame < 0 && !Bounds.empty()) firstDrawFrame = StageFrame;
    }
    EXPECT_EQ(firstDrawFrame, 631);
    // Any pick that played stays running; picks that played nothing draw again.
    ASSERT_EQ(ChatterActive, 1);
    const size_t draws = Bounds.size();
    for (int i = 0; i < 5000; ++i) UpdateChatter();
    // No further draws during 5000 calls shows that the running pick never ends.
    EXPECT_EQ(Bounds.size(), draws);
    const int wait = ChatterWait;
    StopChatter();
    EXPECT_EQ(ChatterActive, 0);
    // Stopping the chatter pushes the wait back by 300.
    EXPECT_EQ(ChatterWait, wait + 300);
}

// Each pick draws in order: wait, kind, then the talk or clip, then a longer
// wait only when the pick is new. Seeds are searched for each outcome.
TEST_F(Voices, PicksDrawInOrderAndSkipRepeats) {
    LoadAllTones();
    struct Case {
        const char* what;
        int heroine;
        int kind;        // 0 party, 1 nothing, 2 solo
        bool repeat;
        int pickBound;   // -1: no third draw
    };
    const std::vector<Case> cases = {
        {"tukino party", 0, 0, false, 6}, {"mikoto party", 1, 0, false, 5}, {"sayo party", 2, 0, false, 4},
        {"hikari party", 3, 0, false, 6}, {"party repeat", 0, 0, true, 6},   {"nothing", 1, 1, false, -1},
        {"solo", 2, 2, false, 8},         {"solo repeat", 3, 2, true, 8},
    };
    for (const Case& c : cases) {
        // LastPartyTalk and LastSoloClip are set to this value below, so a pick that draws 3 is a
        // repeat.
        const int last = 3;
        // PickRandomNumber(n) returns a value from 0 to n inclusive, so bound 2 gives the three
        // kinds. The talk or clip draw and the longer wait (bound 9) follow only as the case
        // requires.
        std::vector<int> bounds = {6, 2};
        if (c.pickBound >= 0) bounds.push_back(c.pickBound);
        if (c.pickBound >= 0 && !c.repeat) bounds.push_back(9);
        uint32_t seed = 1;
        std::vector<int> v;
        for (;; ++seed) {
            ASSERT_LT(seed, 5000u) << c.what;
            v = DrawsAfter(seed, bounds);
            if (v[1] != c.kind) continue;
            if (c.pickBound >= 0 && (v[2] == last) != c.repeat) continue;
            break;
        }
        HeroineId = c.heroine;
        ChatterActive = 0;
        // A wait of -1 with StageFrame past 631 lets this one UpdateChatter call make the pick.
        ChatterWait = -1;
        PartyLine = 3;
        LastPartyTalk = last;
        LastSoloClip = last;
        StageFrame = 5000;
        LetClipsEnd();
        ClearHeadlessLog();
        SeedRandomNumbers(seed);
        Bounds.clear();
        RandomNumberTrace = RecordBound;
        UpdateChatter();
        RandomNumberTrace = nullptr;

        EXPECT_EQ(Bounds, bounds) << c.what;
        const bool plays = c.kind != 1 && !c.repeat;
        EXPECT_EQ(ChatterActive, plays ? 1 : 0) << c.what;
        if (!plays) {
            // A pick that plays nothing waits v[0]*100 + 900; for example, v[0] = 2 gives 1100.
            EXPECT_EQ(ChatterWait, v[0] * 100 + 900) << c.what;
            EXPECT_EQ(Lines("play sound"), std::vector<std::string>{}) << c.what;
        } else if (c.kind == 0) {
            // A new party talk waits v[3]*100 + 1500, and a new solo clip waits v[3]*100 + 900.
            // For v[3] = 4 that is 1900 or 1300.
            EXPECT_EQ(ChatterWait, v[3] * 100 + 1500) << c.what;
            EXPECT_EQ(LastPartyTalk, v[2]) << c.what;
            EXPECT_EQ(PartyLine, 1) << c.what;   // the first line plays in the picking call
            EXPECT_EQ(Lines("play sound"),
                      std::vector<std::string>{Played(ClipTable[PartyTalks[c.heroine][v[2]][0]])})
                << c.what;
        } else {
            EXPECT_EQ(ChatterWait, v[3] * 100 + 900) << c.what;
            EXPECT_EQ(LastSoloClip, v[2]) << c.what;
            // Phase 3 is the one in which a picked solo clip runs.
            EXPECT_EQ(ChatterPhase, 3) << c.what;
            EXPECT_EQ(Lines("play sound"), std::vector<std::string>{Played(SoloClips[v[2]])}) << c.what;
        }
    }
}

// Each line waits for the one before; the talk ends when its last line has.
TEST_F(Voices, PartyTalkPlaysItsLinesOneAfterTheOther) {
    struct Case {
        int heroine, talk;
        std::vector<int> lines;
    };
    // Each list holds the ClipTable indices of that talk in order. For example, tukino's talk 2
    // plays ClipTable[2], then [12], then [3].
    for (const Case& c : {Case{0, 2, {2, 12, 3}}, Case{1, 3, {4, 13, 5, 14}}, Case{2, 4, {14, 5, 15}}}) {
        LoadAllTones();
        LetClipsEnd();
        HeroineId = c.heroine;
        StageFrame = 5000;
        RunParty(c.talk);
        ChatterWait = 1000;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            ClearHeadlessLog();
            UpdateChatter();
            // The line is still sounding, so this second call must play nothing.
            UpdateChatter();   // the line still sounds: nothing new
            EXPECT_EQ(Lines("play sound"), std::vector<std::string>{Played(ClipTable[c.lines[i]])}) << i;
            // After the last line, the phase becomes 1. Only the next call after the clips end
            // finishes the talk.
            EXPECT_EQ(ChatterPhase, i + 1 == c.lines.size() ? 1 : 0) << i;
            LetClipsEnd();
        }
        EXPECT_EQ(ChatterActive, 1);
        UpdateChatter();
        EXPECT_EQ(ChatterActive, 0);
        EXPECT_EQ(ChatterWait, 1000) << "the wait counts only while nothing runs";
    }
}

TEST_F(Voices, ConversationHoldsTheWaitButNotARunningTalk) {
    LoadAllTones();
    LetClipsEnd();
    StageFrame = 5000;
    TalkRequest = 1;
    ChatterWait = 10;
    // A pending talk request keeps the wait from counting down, but the party talk started next
    // still plays its line.
    UpdateChatter();
    EXPECT_EQ(ChatterWait, 10);
    RunParty(0);
    UpdateChatter();
    EXPECT_TRUE(Logged(Played(ClipTable[0])));
}

TEST_F(Voices, SoloRunsUntilItsClipEnds) {
    LoadAllTones();
    LetClipsEnd();
    StageFrame = 5000;
    ChatterActive = 1;
    // Phase 2 with pick 8 plays SoloClips[8] on the first call. The chatter stays active until
    // that clip has ended.
    ChatterPhase = 2;
    ChatterPick = 8;
    UpdateChatter();
    EXPECT_EQ(Lines("play sound"), std::vector<std::string>{Played(SoloClips[8])});
    UpdateChatter();
    EXPECT_EQ(ChatterActive, 1);
    LetClipsEnd();
    UpdateChatter();
    EXPECT_EQ(ChatterActive, 0);
}

// A talk picked for another heroine in an earlier run may point past her
// talk's end mark; it ends instead of reading past the clip table.
TEST_F(Voices, TalkCarriedIntoAnotherHeroinesRunEndsAtTheMark) {
    LoadAllTones();
    LetClipsEnd();
    StageFrame = 5000;
    HeroineId = 1;   // tukino's talk 2 stood at its third line: mikoto's talk 2 is (3, 12)
    // Mikoto's talk 2 has only two lines, so PartyLine 2 is its end mark. The call plays nothing
    // and moves straight to phase 1.
    RunParty(2, 2);
    UpdateChatter();
    EXPECT_EQ(Lines("play sound"), std::vector<std::string>{});
    EXPECT_EQ(ChatterPhase, 1);
    UpdateChatter();
    EXPECT_EQ(ChatterActive, 0);
}

// --- event voices ---------------------------------------------------------------

TEST_F(Voices, SpecialStopsTheRunningLineAndPushesTheWaitBack) {
    LoadAllTones();
    LetClipsEnd();
    StageFrame = 5000;
    RunParty(2);
    UpdateChatter();   // line 0: ClipTable[2]
    ChatterWait = 50;
    ClearHeadlessLog();
    // The special voice stops the running line before playing. It turns the chatter off, leaves
    // PartyLine at 1 and adds 300 to the wait (50 to 350).
    PlaySpecialVoice();
    EXPECT_EQ(HeadlessLog(), (std::vector<std::string>{"stop sound " + std::to_string(ClipTable[2]),
                                                       Played(SpecialVoice)}));
    EXPECT_EQ(ChatterActive, 0);
    EXPECT_EQ(PartyLine, 1);
    EXPECT_EQ(ChatterWait, 350);
    // Nothing running: only the wait moves.
    ClearHeadlessLog();
    // The bomb voice adds the same 300, from 350 to 650.
    PlayBombVoice();
    EXPECT_EQ(HeadlessLog(), std::vector<std::string>{Played(BombVoice)});
    EXPECT_EQ(ChatterWait, 650);
}

TEST_F(Voices, DeathStopsPinchAndChatterThenSpeaks) {
    LoadAllTones();
    ChatterActive = 1;
    ChatterPhase = 3;
    ChatterPick = 4;
    // The expected order is the pinch stop, then the stop of the running solo clip (phase 3, pick
    // 4), then the death line.
    PlayDeathVoice();
    EXPECT_EQ(HeadlessLog(),
              (std::vector<std::string>{"stop sound " + std::to_string(PinchVoice),
                                        "stop sound " + std::to_string(SoloClips[4]), Played(DeathVoice)}));
}

TEST_F(Voices, SkillCastPlaysOneOfTheSkillsLines) {
    struct Case {
        int skill, bound;
    };
    // Skills 0 and 2 draw with bound 1 (two lines); skills 3 and 4 draw with bound 2 (three
    // lines). SelectedSkillSlot 2 reads SkillSlots[1], and slot 0 means nothing is being cast.
    for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}}) {
        LoadAllTones();
        LetClipsEnd();
        StageFrame = 5000;
        RunParty(0);
        UpdateChatter();
        ChatterWait = 0;
        SkillSlots[1] = c.skill;
        SelectedSkillSlot = 2;
        ClearHeadlessLog();
        Bounds.clear();
        RandomNumberTrace = RecordBound;
        PlaySkillVoice();
        RandomNumberTrace = nullptr;
        EXPECT_EQ(Bounds, std::vector<int>{c.bound});
        const std::vector<std::string>& log = HeadlessLog();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0], "stop sound " + std::to_string(ClipTable[0]));
        std::set<std::string> lines;
        for (int e = 0; e <= c.bound; ++e) lines.insert(Played(SkillVoices[c.skill][e]));
        EXPECT_TRUE(lines.count(log[1])) << log[1];
        // A skill line stops the running talk line and sets the wait from 0 to 300.
        EXPECT_EQ(ChatterWait, 300);
    }
}

TEST_F(Voices, NoSlotBeingCastPlaysNoSkillLine) {
    LoadAllTones();
    SelectedSkillSlot = 0;
    RandomNumberTrace = RecordBound;
    PlaySkillVoice();
    EXPECT_EQ(Bounds, std::vector<int>{});
    EXPECT_EQ(Lines("play sound"), std::vector<std::string>{});
}

// Without voices the clips count as sounding: damage and pinch neither play nor
// draw, while metamorphosis and skill lines still draw.
TEST_F(Voices, WithoutVoicesOnlyMetamorphosisAndSkillDraw) {
    SkillSlots[0] = 4;
    SelectedSkillSlot = 1;
    RandomNumberTrace = RecordBound;
    PlayDamageVoice();
    PlayPinchVoice();
    PlayMetamorphosisVoice();
    PlaySkillVoice();
    // Bound 1 is the metamorphosis draw between its two lines. Bound 2 is skill 4's draw among
    // three lines.
    EXPECT_EQ(Bounds, (std::vector<int>{1, 2}));
    EXPECT_EQ(Lines("play sound"), std::vector<std::string>{});
}

TEST_F(Voices, DamageAndPinchGiveWayToChatterAndToThemselves) {
    LoadAllTones();
    LetClipsEnd();
    RandomNumberTrace = RecordBound;

    // While chatter runs, damage and pinch neither play nor draw.
    ChatterActive = 1;
    PlayDamageVoice();
    PlayPinchVoice();
    EXPECT_EQ(Lines("play sound"), std::vector<std::string>{});
    EXPECT_EQ(Bounds, std::vector<int>{});

    ChatterActive = 0;
    PlayDamageVoice();
    PlayPinchVoice();
    const std::vector<std::string> first = Lines("play sound");
    ASSERT_EQ(first.size(), 2u);
    // LastDamageVoice holds the damage pick, which is the single draw with bound 1.
    EXPECT_EQ(first[0], Played(DamageVoices[LastDamageVoice]));
    EXPECT_EQ(first[1], Played(PinchVoice));
    EXPECT_EQ(Bounds, std::vector<int>{1});

    // Both lines are still sounding, so the repeat calls neither play nor draw.
    PlayDamageVoice();   // the last damage line and the pinch line still sound
    PlayPinchVoice();
    EXPECT_EQ(Lines("play sound").size(), 2u);
    EXPECT_EQ(Bounds.size(), 1u);
}

// The heroine's hit: the pinch line at 30 hit points or fewer, the damage line
// above, neither at a death start (hit points 1).
TEST_F(Voices, HeroinesHitSpeaksByHitPoints) {
    struct Case {
        int hitPoints;
        const char* voice;   // "pinch", "damage" or ""
    };
    for (const Case& c : {Case{31, "damage"}, Case{30, "pinch"}, Case{2, "pinch"}, Case{1, ""}}) {
        // Each case sets up the heroine again and stages the hit through invincibleFrames and
        // HitSoundArmed, so a single Frame runs the hit's voice choice for the given hit points.
        SetUpAs(0);
        LoadAllTones();
        LetClipsEnd();
        Heroine.stats.hitPoints = c.hitPoints;
        Heroine.stats.invincibleFrames = 60;
        HitSoundArmed = 1;
        Frame();
        const std::vector<std::string> plays = Lines("play sound");
        const bool pinch = std::find(plays.begin(), plays.end(), Played(PinchVoice)) != plays.end();
        const bool damage = std::find(plays.begin(), plays.end(), Played(DamageVoices[0])) != plays.end() ||
                            std::find(plays.begin(), plays.end(), Played(DamageVoices[1])) != plays.end();
        EXPECT_EQ(pinch, std::string(c.voice) == "pinch") << c.hitPoints;
        EXPECT_EQ(damage, std::string(c.voice) == "damage") << c.hitPoints;
    }
}
