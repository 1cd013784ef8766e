/*
 * Tests how the kit turns input into a pad word read by ReadPadState(0x1001) and into key state
 * read by IsKeyDown, ReadAllKeys and FindFirstPressedKey. Most tests install a per-pass script
 * through the headless input callback, then call StartUpKit, and each ProcessMessage runs one pass
 * that takes up new input. Keyboard bits and controller bits are ORed into the same word. The
 * controller test instead drives SDL's virtual joystick through the real mapping. The last test
 * checks that window-mode shortcuts are kept from the game and reported by TakeWindowModeSwitch.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/headless.h"
#include "platform/kit.h"

namespace {

// A headless kit whose keys and pad word for each pass come from `script`
// (the last entry repeats).
struct ScriptedInput {
    // Public and read again on every pass, so a test can edit it mid-run; an edit reaches only the
    // passes that start after it.
    std::vector<HeadlessInput> script;
    explicit ScriptedInput(std::vector<HeadlessInput> passes) : script(std::move(passes)) {
        HeadlessConfig config;
        config.draw = false;
        // The callback captures this, so the ScriptedInput must stay alive for as long as the kit
        // may still call it; the last test clears HeadlessSettings().input before each case's
        // object goes away.
        config.input = [this](long pass, HeadlessInput& input) {
            // Passes count from 1, so pass 1 reads script[0]; later passes clamp to the last
            // entry, e.g. a 2-entry script at pass 5 gives min(4, 1) = 1. The script must not be
            // empty.
            const size_t i = std::min(static_cast<size_t>(pass - 1), script.size() - 1);
            input = script[i];
        };
        // Must come before StartUpKit, which every test using this calls after constructing it.
        EnableHeadless(config);
    }
};

// Marks each listed code as held in keys, indexed by the code itself; pad holds the controller
// bits and defaults to none.
HeadlessInput Keys(std::initializer_list<int> codes, uint32_t pad = 0) {
    HeadlessInput input;
    for (int code : codes) input.keys[code] = true;
    input.pad = pad;
    return input;
}

}  // namespace

TEST(KitInput, EachKeyGivesItsPadBit) {
    struct Case {
        int key;
        int bit;
    };
    // Case order is pass order, because pass n reads script entry n-1. Return is held but has no
    // pad bit, so it expects 0 while IsKeyDown still reports it.
    const Case cases[] = {
        {KIT_KEY_DOWN, 0x1},   {KIT_KEY_LEFT, 0x2},   {KIT_KEY_RIGHT, 0x4},  {KIT_KEY_UP, 0x8},
        {KIT_KEY_Z, 0x10},     {KIT_KEY_X, 0x20},     {KIT_KEY_C, 0x40},     {KIT_KEY_A, 0x80},
        {KIT_KEY_S, 0x100},    {KIT_KEY_D, 0x200},    {KIT_KEY_Q, 0x400},    {KIT_KEY_W, 0x800},
        {KIT_KEY_ESCAPE, 0x1000}, {KIT_KEY_SPACE, 0x2000}, {KIT_KEY_RETURN, 0},
    };
    std::vector<HeadlessInput> passes;
    for (const Case& c : cases) passes.push_back(Keys({c.key}));
    ScriptedInput input(passes);
    ASSERT_EQ(StartUpKit(), 0);
    for (const Case& c : cases) {
        ASSERT_EQ(ProcessMessage(), 0);
        EXPECT_EQ(ReadPadState(0x1001), c.bit) << "key " << c.key;
        EXPECT_EQ(IsKeyDown(c.key), 1);
    }
}

TEST(KitInput, KeyboardAndControllerMerge) {
    ScriptedInput input({Keys({KIT_KEY_LEFT, KIT_KEY_Z}, 0x8 | 0x20 | 0x10), Keys({}, 0x1000)});
    ASSERT_EQ(StartUpKit(), 0);
    ASSERT_EQ(ProcessMessage(), 0);
    // Left (0x2) and Z (0x10) from the keyboard are ORed with pad 0x8|0x20|0x10; Z's bit and the
    // pad's 0x10 coincide and count once, giving 0x3A.
    EXPECT_EQ(ReadPadState(0x1001), 0x2 | 0x8 | 0x10 | 0x20);
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ReadPadState(0x1001), 0x1000);
    // Pad bit 0x1000 is the same bit Escape gives, but it only sets the pad word and not the key
    // state.
    EXPECT_EQ(IsKeyDown(KIT_KEY_ESCAPE), 0) << "a controller button is not a key";
    // Only kind 0x1001 returns the merged word; the neighbouring and negative kinds read 0 here.
    for (int kind : {0, 1, 2, 0x1000, 0x1002, -1}) EXPECT_EQ(ReadPadState(kind), 0) << kind;
}

TEST(KitInput, SampledOncePerPass) {
    ScriptedInput input({Keys({KIT_KEY_UP}), Keys({KIT_KEY_DOWN})});
    ASSERT_EQ(StartUpKit(), 0);
    // Before any ProcessMessage, no input has been sampled.
    EXPECT_EQ(ReadPadState(0x1001), 0) << "nothing before the first pass";
    ASSERT_EQ(ProcessMessage(), 0);
    // The script changing under a running pass does not reach it.
    input.script[0] = Keys({KIT_KEY_SPACE});
    EXPECT_EQ(ReadPadState(0x1001), 0x8);
    EXPECT_EQ(IsKeyDown(KIT_KEY_UP), 1);
    EXPECT_EQ(IsKeyDown(KIT_KEY_SPACE), 0);
    // The second pass reads script[1], so Up is released and only Down's 0x1 remains.
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ReadPadState(0x1001), 0x1);
    EXPECT_EQ(IsKeyDown(KIT_KEY_UP), 0);
}

TEST(KitInput, ReadAllKeysAndIsKeyDownAgree) {
    // 0xFF checks the top of the 0..255 range.
    ScriptedInput input({Keys({KIT_KEY_SPACE, KIT_KEY_RETURN, 0xFF})});
    ASSERT_EQ(StartUpKit(), 0);
    ASSERT_EQ(ProcessMessage(), 0);
    char keys[256];
    ASSERT_EQ(ReadAllKeys(keys), 0);
    for (int code = 0; code < 256; ++code) {
        const bool down = code == KIT_KEY_SPACE || code == KIT_KEY_RETURN || code == 0xFF;
        EXPECT_EQ(keys[code] != 0, down) << code;
        EXPECT_EQ(IsKeyDown(code), down ? 1 : 0) << code;
    }
    // Codes outside 0..255, including negative ones, read as not down and do not fail.
    for (int code : {-1, 256, 0x7FFFFFFF}) EXPECT_EQ(IsKeyDown(code), 0);
    // A null buffer is refused with -1.
    EXPECT_EQ(ReadAllKeys(nullptr), -1);
}

TEST(KitInput, FindFirstPressedKeyCountsKeysAndButtons) {
    struct Case {
        HeadlessInput input;
        bool pressed;
    };
    const Case cases[] = {
        {Keys({}), false},
        {Keys({KIT_KEY_RETURN}), true},
        {Keys({0xD3}), true},           // a key no pad bit names
        {Keys({}, 0x10), true},         // a controller button only
        {Keys({}, 0x4), true},          // a controller direction
    };
    std::vector<HeadlessInput> passes;
    for (const Case& c : cases) passes.push_back(c.input);
    ScriptedInput input(passes);
    ASSERT_EQ(StartUpKit(), 0);
    for (const Case& c : cases) {
        ASSERT_EQ(ProcessMessage(), 0);
        EXPECT_EQ(FindFirstPressedKey() != 0, c.pressed);
    }
}

// ShutDownKit clears all sampled state even though the script is still installed and still holds
// Space and pad bit 0x10.
TEST(KitInput, ShutdownReleasesEverything) {
    ScriptedInput input({Keys({KIT_KEY_SPACE}, 0x10)});
    ASSERT_EQ(StartUpKit(), 0);
    ASSERT_EQ(ProcessMessage(), 0);
    ASSERT_NE(ReadPadState(0x1001), 0);
    ShutDownKit();
    EXPECT_EQ(ReadPadState(0x1001), 0);
    EXPECT_EQ(IsKeyDown(KIT_KEY_SPACE), 0);
    EXPECT_EQ(FindFirstPressedKey(), 0);
}

// The real path with SDL's virtual game controller: mapping, dead zone and hot-plug.
TEST(KitInput, GameControllerMapping) {
    // The offscreen window never has the focus, and SDL ignores controllers of unfocused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);   // a window without a GPU stack behind it
    ASSERT_EQ(StartUpKit(), 0);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks in this SDL: " << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    // A first pass with the controller attached and nothing pressed must read 0 and find no key.
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ReadPadState(0x1001), 0);
    EXPECT_EQ(FindFirstPressedKey(), 0);

    struct Button {
        SDL_GameControllerButton button;
        int bit;
    };
    const Button buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, 0x10},          {SDL_CONTROLLER_BUTTON_B, 0x20},
        {SDL_CONTROLLER_BUTTON_X, 0x40},          {SDL_CONTROLLER_BUTTON_Y, 0x80},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x100}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x200},
        {SDL_CONTROLLER_BUTTON_START, 0x1000},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x1},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x2},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x4},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x8},     {SDL_CONTROLLER_BUTTON_BACK, 0},
    };
    for (const Button& b : buttons) {
        SDL_JoystickSetVirtualButton(joystick, b.button, 1);
        ASSERT_EQ(ProcessMessage(), 0);
        EXPECT_EQ(ReadPadState(0x1001), b.bit) << "button " << b.button;
        EXPECT_NE(FindFirstPressedKey(), 0) << "button " << b.button;
        // The release is taken up by the next ProcessMessage together with the next press, so each
        // check sees only one button.
        SDL_JoystickSetVirtualButton(joystick, b.button, 0);
    }

    struct Axis {
        SDL_GameControllerAxis axis;
        Sint16 value;
        int bit;
    };
    // Full stick travel maps to directions; ±8000 stays inside the dead zone and gives 0. The
    // right stick sets no bit, and the triggers give 0x400 and 0x800.
    const Axis axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, 0x2},  {SDL_CONTROLLER_AXIS_LEFTX, 32767, 0x4},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, 0x1},   {SDL_CONTROLLER_AXIS_LEFTY, -32768, 0x8},
        {SDL_CONTROLLER_AXIS_LEFTX, 8000, 0},      {SDL_CONTROLLER_AXIS_LEFTY, -8000, 0},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0},    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 0x400},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 0x800},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -20000, 0},   // a light touch: a quarter of the travel
    };
    for (const Axis& a : axes) {
        SDL_JoystickSetVirtualAxis(joystick, a.axis, a.value);
        ASSERT_EQ(ProcessMessage(), 0);
        EXPECT_EQ(ReadPadState(0x1001), a.bit) << "axis " << a.axis << " at " << a.value;
        // A trigger's raw axis rests at its minimum, a stick's in the middle.
        const bool trigger = a.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Returns the axis to rest so that it does not leak into the next case.
        SDL_JoystickSetVirtualAxis(joystick, a.axis, trigger ? -32768 : 0);
    }

    // Unplugged, then plugged in again.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // A is still held when the device goes away, so a 0 here shows that a held button is released
    // on unplug.
    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ReadPadState(0x1001), 0);
    const int again = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(again, 0);
    joystick = SDL_JoystickOpen(again);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    ASSERT_EQ(ProcessMessage(), 0);
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ReadPadState(0x1001), 0x20);
    SDL_JoystickClose(joystick);
    // No fixture shuts the kit down here, so the test does it itself.
    ShutDownKit();
}

TEST(KitInput, TheFullScreenKeysAreTheKitsNotTheGames) {
    constexpr int kF11 = 0x57, kAlt = 0x38, kRightAlt = 0xB8, kEnter = 0x1C, kPadEnter = 0x9C;
    struct Case {
        const char* name;
        HeadlessInput held;
        std::vector<int> seen;   // key codes the game reads
        // 0 where a switch is expected and -1 where none is.
        int switched;            // TakeWindowModeSwitch after the pass
    };
    // F11 and either Alt+Enter pair are kept from the game. Another held key such as Z still gets
    // through, while Alt or Enter alone is passed on and triggers no switch.
    const Case cases[] = {
        {"F11", Keys({kF11}), {}, 0},
        {"Alt+Enter", Keys({kAlt, kEnter}), {}, 0},
        {"right Alt+keypad Enter", Keys({kRightAlt, kPadEnter}), {}, 0},
        {"F11 with Z held", Keys({kF11, KIT_KEY_Z}), {KIT_KEY_Z}, 0},
        {"Alt alone", Keys({kAlt}), {kAlt}, -1},
        {"Enter alone", Keys({kEnter}), {kEnter}, -1},
        {"nothing", Keys({}), {}, -1},
    };
    for (const Case& c : cases) {
        ScriptedInput input({c.held});
        ChangeWindowMode(1);
        // Each case gets its own kit and script, so a switch taken in one case cannot carry into
        // the next.
        ASSERT_EQ(StartUpKit(), 0);
        ASSERT_EQ(ProcessMessage(), 0);
        char keys[256];
        ReadAllKeys(keys);
        std::vector<int> seen;
        for (int code = 0; code < 256; ++code)
            if (keys[code]) seen.push_back(code);
        EXPECT_EQ(seen, c.seen) << c.name;
        // Codes are scanned in ascending order, so seen[0] is the lowest held code the game sees,
        // or 0 when it sees none.
        EXPECT_EQ(FindFirstPressedKey(), c.seen.empty() ? 0 : c.seen[0]) << c.name;
        EXPECT_EQ(TakeWindowModeSwitch(), c.switched) << c.name;
        // The keys are still held on the second pass, and it must not report a second switch.
        ASSERT_EQ(ProcessMessage(), 0);   // still held: one switch a press
        EXPECT_EQ(TakeWindowModeSwitch(), -1) << c.name;
        ShutDownKit();
        HeadlessSettings().input = nullptr;   // the script goes with this case
    }
}
