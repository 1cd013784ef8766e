// The pilot of vantrel-sim --pilot: reads the game state at the start of
// every pass and holds the keys a decent player would. Deterministic: the
// same states give the same keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless.h"

// The fairy and the three skills a piloted run chooses at every select screen
// (each bounded by what is offered then).
struct PilotLoadout {
    int fairy;       // 0 citrine .. 4 larimae
    int skills[3];   // by slot
};
constexpr int PilotLoadoutCount = 8;
extern const PilotLoadout PilotLoadouts[PilotLoadoutCount];

class Pilot {
public:
    // `choice` picks the loadout, with the heroine's number added.
    explicit Pilot(uint32_t choice = 0) : choice_(choice) {}

    // The keys for this pass in battle; none outside a battle in play.
    void Fill(HeadlessInput& input);
    // A whole story run: the battle's keys, and Z tapped through the select
    // screen's heroine (the one under the cursor), fairy, skill and item
    // choices (moving to the loadout's), conversations, the continue screen
    // (continue) and the ending. At the title menu, while `mayStart`, it
    // chooses START.
    void FillRun(HeadlessInput& input, bool mayStart = false);

    // Sees what is about her without pressing anything (Fill does it too).
    void Look();
    // What dealt her the last blow seen, "" before any.
    const std::string& LastHitBy() const { return lastHitBy_; }

private:
    struct Seen {
        bool active = false;
        int x = 0, y = 0;
        int firer = -1;   // a bullet's: the kind or boss type nearest where it appeared, -1 for none
    };
    struct Box {
        double cx, cy;        // centre
        double halfW, halfH;
        double vx, vy;        // per pass
        double homing;        // steps this far toward her each pass instead
        int firstStrike;      // the first pass ahead it can hurt her
        int kind;             // an enemy's kind or boss type; a bullet's firer's, -1 when not known
        const char* what;     // a bullet or a boss's own attack ("orb"); null for the enemy itself
    };
    void See();
    void NameTheBlow();
    void Tap(HeadlessInput& input, int key);   // pressed one pass, released the next

    uint32_t choice_;
    std::vector<Box> bullets_, enemies_, lastBoxes_;   // all in sight, and last pass's
    std::vector<Box> nearBullets_, nearEnemies_;       // those she could meet soon
    Seen lastBullets_[90];
    Seen lastEnemies_[50];
    int lastHitPoints_ = -1;
    std::string lastHitBy_;
    int castPressesLeft_ = 0;   // presses of the skill button still to make
    int castCooldown_ = 0;
    int castSkill_ = -1;              // the skill being cast, -1 for none
    bool holdsHer_[5][5] = {};        // by fairy and skill: seen holding her still
    bool skillHeld_ = false;
    bool bombHeld_ = false;
    bool tapHeld_ = false;      // the menu key tapped last pass, released this one
};
