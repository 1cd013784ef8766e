// The battle kit with a heroine set up for stepping her update frame by frame
// under a scripted pad.
#pragma once

#include <cstdint>
#include <string>

#include "battle/battle_kit.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/shots.h"
#include "battle/shells.h"
#include "frame/input.h"
#include "frame/scene.h"
#include "frame/settings.h"

constexpr uint32_t kShotKey = 0x10, kSkillKey = 0x20, kSpecialKey = 0x40, kBombKey = 0x80;

class HeroineKit : public BattleKit {
protected:
    HeroineKit() {
        HoldKeys([this](long, HeadlessInput& input) { input.pad = pad_; });
        const int masks[4] = {static_cast<int>(kShotKey), static_cast<int>(kSkillKey),
                              static_cast<int>(kSpecialKey), static_cast<int>(kBombKey)};
        for (int i = 0; i < 4; ++i) KeyMasks[i] = masks[i];
        FairyId = 4;
        EquippedItem = 7;
    }

    void SetUpAs(int heroine, int fairy = 4, int item = 7) {
        HeroineId = heroine;
        FairyId = fairy;
        EquippedItem = item;
        SetUpHeroine();
        ClearHeadlessLog();
    }

    // One battle frame of the heroine with `pad` held.
    void Frame(uint32_t pad = 0) {
        pad_ = pad;
        ProcessMessage();
        UpdateHeroine(0);
    }

    void Frames(int n, uint32_t pad = 0) {
        for (int i = 0; i < n; ++i) Frame(pad);
    }

    static int ActiveShots(bool subShot) {
        int n = 0;
        for (const Shell& s : ShotPool) n += (s.active && (s.subShot != 0) == subShot) ? 1 : 0;
        return n;
    }

    // A real sound handle, so its plays show in the log.
    static int LoadTone() {
        WriteTone("tone.mp3");
        return LoadSoundFile("tone.mp3", 3, -1);
    }

    static std::string DrawAt(int picture, int x, int y) {
        return "draw " + std::to_string(picture) + " at " + std::to_string(x) + "," + std::to_string(y);
    }

private:
    uint32_t pad_ = 0;
};
