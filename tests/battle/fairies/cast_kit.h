// The heroine kit with a fairy beside her: pictures given known handles so
// their draws can be found in the log, the fairy's state back at its program
// start, and helpers to press the skill button and step the fairy frame by
// frame through the real cast path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/animation.h"
#include "battle/battle_setup.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine_kit.h"
#include "battle/heroine/locks.h"
#include "frame/random.h"

// Handles of the fairy's pictures in these tests (nothing is loaded: the log
// names the handle drawn).
constexpr int kFairySprite0 = 9100;
constexpr int kCastPicture = 9200;
constexpr int kSparklePicture0 = 9300;
constexpr int kAuraPicture0 = 9400;
constexpr int kPicturesA0 = 9500, kPicturesB0 = 9600, kPicturesC0 = 9700, kPictureD = 9800, kPictureE = 9900;

class CastKit : public HeroineKit {
protected:
    CastKit() {
        HoldKeys([this](long, HeadlessInput& input) { input.pad = pad_; });
        ResetFairyToStart();
        Paused = 0;
        TalkRequest = 0;
        RandomNumberTrace = nullptr;
        ShotFiring = 0;
        ClearNoHits();
    }
    ~CastKit() override { RandomNumberTrace = nullptr; }

    // The heroine `heroine` with `fairy` whose three slots hold `skills`,
    // a full gauge of 8 units lit, and the pictures at known handles.
    void SetUpFairy(int fairy, std::vector<int> skills = {0, 1, 2}, int heroine = HeroineTukino) {
        for (int i = 0; i < 3; ++i) SkillSlots[i] = i < static_cast<int>(skills.size()) ? skills[i] : 0;
        SetUpAs(heroine, fairy);
        for (Shell& s : ShotPool) s = Shell{};
        ShotCursor = 0;
        SkillSelectSound = LoadTone();
        for (int i = 0; i < 4; ++i) FairySprites[i] = kFairySprite0 + i;
        for (int i = 0; i < 12; ++i) SparklePictures[i] = kSparklePicture0 + i;
        for (int i = 0; i < 4; ++i) SkillAuraPictures[i] = kAuraPicture0 + i;
        for (int i = 0; i < 8; ++i) SkillShotOrWavePictures[i] = kPicturesA0 + i;
        for (int i = 0; i < 4; ++i) SkillPillarOrCrystalPictures[i] = kPicturesB0 + i;
        for (int i = 0; i < 3; ++i) SkillSparkleOrShieldPictures[i] = kPicturesC0 + i;
        SkillBeamOrRingPicture = kPictureD;
        SkillSweepBeamPicture = kPictureE;
        CastPicture = kCastPicture;
        StartAnimation(100, 0, 100);
        Heroine.hitX = Heroine.x + Heroine.hitOffsetX;
        Heroine.hitY = Heroine.y + Heroine.hitOffsetY;
        SpGauge = SpGaugeMax;
        SpUnits = 8;
        // A release seen, so the first press counts.
        pad_ = 0;
        ProcessMessage();
        PollButtonPress(PadKeyboardAndFirst, kSkillKey);
        ClearHeadlessLog();
    }

    // One fairy frame with `pad` held (the skill button is read by its press edge).
    void FairyFrame(uint32_t pad = 0) {
        pad_ = pad;
        ProcessMessage();
        UpdateFairy();
    }
    void FairyFrames(int n, uint32_t pad = 0) {
        for (int i = 0; i < n; ++i) FairyFrame(pad);
    }
    // A press of the skill button: pressed in this frame, released in the next
    // frames as they come.
    void PressSkill() { FairyFrame(kSkillKey); }

    // Frames after a press until the skill is running, the press frame counting
    // as frame 0; -1 when it has not started within `limit` frames.
    int FramesUntilRunning(int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            FairyFrame();
            if (SkillActive) return frame;
        }
        return -1;
    }

    // Frames from now until the running skill has ended, the end frame included.
    int FramesUntilIdle(int limit = 2000) {
        for (int frame = 1; frame <= limit; ++frame) {
            FairyFrame();
            if (!SkillActive) return frame;
        }
        return -1;
    }

    // The fairy's own wandering kept out of the way of what a test watches:
    // no trail sparkle and no idle animation for a long while.
    static void QuietFairy() {
        TrailCountdown = 100000;
        IdleWait = 100000;
    }

    static int Count(const std::string& line) {
        int n = 0;
        for (const std::string& l : HeadlessLog()) n += l == line ? 1 : 0;
        return n;
    }

    static bool FlashDrawn() { return IndexOf("stretch " + std::to_string(kCastPicture)) != -1; }

    static std::string Stretch(int picture, int x1, int y1, int x2, int y2) {
        return "stretch " + std::to_string(picture) + " " + std::to_string(x1) + "," + std::to_string(y1) + "-" +
               std::to_string(x2) + "," + std::to_string(y2);
    }

    // Draws of the skill aura (any of its four pictures) beside the heroine.
    static int AuraDraws() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += Count(DrawAt(kAuraPicture0 + i, Heroine.hitX + 43, Heroine.hitY - 21));
        return n;
    }

private:
    uint32_t pad_ = 0;
};

// Bounds of the draws made while it is alive, in order.
class DrawRecorder {
public:
    DrawRecorder() {
        Bounds().clear();
        RandomNumberTrace = [](int max) { Bounds().push_back(max); };
    }
    ~DrawRecorder() { RandomNumberTrace = nullptr; }
    static std::vector<int>& Bounds() {
        static std::vector<int> bounds;
        return bounds;
    }
    void Clear() { Bounds().clear(); }
    const std::vector<int>& bounds() const { return Bounds(); }
};
