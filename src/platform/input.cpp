// Keyboard, the first game controller and the mouse buttons, sampled once per
// ProcessMessage so that every read within one pass agrees.
#include <algorithm>
#include <array>

#include "platform/internal.h"
#include "platform/kit.h"

namespace kit {
namespace {

// SDL's scan codes in the kit's numbering: the classic PC keyboard codes, with
// the keys that need an extended prefix at 0x80 and above.
constexpr std::pair<SDL_Scancode, uint8_t> kKeyCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21}, {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},   // katakana / hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},   // ro
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},   // henkan
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},   // muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},   // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90}, {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0}, {SDL_SCANCODE_AUDIOMUTE, 0xA0}, {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2}, {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0}, {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD}, {SDL_SCANCODE_POWER, 0xDE}, {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5}, {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7}, {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9}, {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB}, {SDL_SCANCODE_MAIL, 0xEC}, {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// Each scan code indexes its kit code; scan codes not listed stay 0, which SampleInput treats as
// no key. Several scan codes may share one code (Backslash and NonUSHash both give 0x2B).
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> BuildKeyTable() {
    std::array<uint8_t, SDL_NUM_SCANCODES> table{};
    for (const auto& [scancode, code] : kKeyCodes) table[scancode] = code;
    return table;
}
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kKeyTable = BuildKeyTable();

// The keyboard's share of the pad word.
constexpr std::pair<uint8_t, uint32_t> kKeyPadBits[] = {
    {KIT_KEY_DOWN, 0x1},    {KIT_KEY_LEFT, 0x2},   {KIT_KEY_RIGHT, 0x4},  {KIT_KEY_UP, 0x8},
    {KIT_KEY_Z, 0x10},      {KIT_KEY_X, 0x20},     {KIT_KEY_C, 0x40},     {KIT_KEY_A, 0x80},
    {KIT_KEY_S, 0x100},     {KIT_KEY_D, 0x200},    {KIT_KEY_Q, 0x400},    {KIT_KEY_W, 0x800},
    {KIT_KEY_ESCAPE, 0x1000}, {KIT_KEY_SPACE, 0x2000},
};

// The controller's buttons in the order of the keyboard's Z X C A S D Q W.
// The triggers take the last two places: they are easier to reach in play than
// Back or a stick click. Start is the pause button, as Esc is on the keyboard.
constexpr std::pair<SDL_GameControllerButton, uint32_t> kControllerBits[] = {
    {SDL_CONTROLLER_BUTTON_A, 0x10},
    {SDL_CONTROLLER_BUTTON_B, 0x20},
    {SDL_CONTROLLER_BUTTON_X, 0x40},
    {SDL_CONTROLLER_BUTTON_Y, 0x80},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x100},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x200},
    {SDL_CONTROLLER_BUTTON_START, 0x1000},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x1},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x2},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x4},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x8},
};
// The triggers use the pad bits that kKeyPadBits gives Q and W, so a pulled trigger reads the same
// as those keys.
constexpr uint32_t kLeftTriggerBit = 0x400;
constexpr uint32_t kRightTriggerBit = 0x800;
// Stick axes run to about ±32767; past ±10922, a third, a stick counts as the matching d-pad
// direction.
constexpr int kStickDeadZone = 32767 / 3;
// SDL's trigger axes run 0 to 32767; a trigger counts as pulled above 16383, half way.
constexpr int kTriggerPressed = 32767 / 2;

// Codes FindFirstPressedKey gives for what is not a key.
constexpr int kControllerButtonCode = 0x100;
// Both lie above 255, so neither can be mistaken for a key code.
constexpr int kMouseButtonCode = 0x200;

// The one open controller, or null; only the first recognised one is used.
SDL_GameController* controller = nullptr;
// The open controller's instance id, -1 with none, so a removal event can be matched to it.
SDL_JoystickID controllerId = -1;
// Whether the controller subsystem started; while false, controller events are ignored and
// StopInput does not quit the subsystem.
bool controllersStarted = false;

// Does nothing while a controller is open or when SDL does not treat the device as a game
// controller; if the open fails, both globals stay as they were.
void OpenController(int deviceIndex) {
    if (controller || !SDL_IsGameController(deviceIndex)) return;
    controller = SDL_GameControllerOpen(deviceIndex);
    if (controller) controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

void OpenFirstController() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count && !controller; ++i) OpenController(i);
}

// The id goes back to -1 so a later removal event cannot match a closed controller.
void CloseController() {
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    controllerId = -1;
}

// Everything sampled reads as released, modeKeysDown included, so nothing held carries across a
// start or stop.
void ClearSample() {
    State& s = S();
    s.modeKeysDown = false;
    std::fill(std::begin(s.keys), std::end(s.keys), false);
    s.controllerPad = 0;
    s.controllerButton = false;
    s.mouseButton = false;
}

// Cleared first so that with no controller the pad word is 0 and no button is reported.
void SampleController() {
    State& s = S();
    s.controllerPad = 0;
    s.controllerButton = false;
    if (!controller) return;
    uint32_t bits = 0;
    for (const auto& [button, bit] : kControllerBits) {
        if (SDL_GameControllerGetButton(controller, button)) bits |= bit;
    }
    const int x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    // SDL's Y axis grows downwards. The stick sets the same direction bits as the d-pad and the
    // arrow keys, two at a diagonal: x = -20000, y = 15000 gives left 0x2 and down 0x1, so 0x3.
    if (y > kStickDeadZone) bits |= 0x1;
    if (x < -kStickDeadZone) bits |= 0x2;
    if (x > kStickDeadZone) bits |= 0x4;
    if (y < -kStickDeadZone) bits |= 0x8;
    const bool leftTrigger =
        SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerPressed;
    const bool rightTrigger =
        SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerPressed;
    if (leftTrigger) bits |= kLeftTriggerBit;
    if (rightTrigger) bits |= kRightTriggerBit;
    s.controllerPad = bits;

    // Every SDL button counts here, not only the mapped ones, so FindFirstPressedKey answers to
    // Back or a stick click too; stick movement does not count. The scan stops at the first
    // pressed.
    bool anyButton = leftTrigger || rightTrigger;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && !anyButton; ++b) {
        anyButton = SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b));
    }
    s.controllerButton = anyButton;
}

// The full-screen switch: F11, or Alt with Enter.
constexpr uint8_t kKeyF11 = 0x57;
constexpr uint8_t kKeyReturn = 0x1C, kKeyPadEnter = 0x9C;
constexpr uint8_t kKeyLeftAlt = 0x38, kKeyRightAlt = 0xB8;

// Judged from one key event and its modifier state, so either Alt key with either Enter switches.
bool IsModeKey(const SDL_Keysym& key) {
    if (key.scancode == SDL_SCANCODE_F11) return true;
    const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    return enter && (key.mod & KMOD_ALT) != 0;
}

// The switch's keys belong to the kit: the game never sees them while they
// make the switch, so switching changes nothing in play. Says whether the
// switch is held.
bool TakeModeKeys() {
    // Both checks read the keys before any is cleared. F11 is always hidden; Alt and Enter are
    // hidden only together, so either alone still reaches the game.
    State& s = S();
    const bool f11 = s.keys[kKeyF11];
    const bool altEnter = (s.keys[kKeyLeftAlt] || s.keys[kKeyRightAlt]) && (s.keys[kKeyReturn] || s.keys[kKeyPadEnter]);
    s.keys[kKeyF11] = false;
    if (altEnter)
        for (uint8_t key : {kKeyLeftAlt, kKeyRightAlt, kKeyReturn, kKeyPadEnter}) s.keys[key] = false;
    return f11 || altEnter;
}

}  // namespace

// Cleared first so reads before the first SampleInput find nothing held. If the controller
// subsystem fails to start, controllersStarted stays false and play goes on with keyboard and
// mouse.
void StartInput() {
    ClearSample();
    if (S().headless) return;   // the harness scripts every key and button
    controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (controllersStarted) OpenFirstController();
}

void StopInput() {
    CloseController();
    if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllersStarted = false;
    ClearSample();
}

// Repeats are ignored so holding the switch keys toggles only once.
void HandleInputEvent(const SDL_Event& event) {
    // Taken from the events, not the sampled state: a quick tap between two
    // samples still switches.
    if (event.type == SDL_KEYDOWN && !event.key.repeat && IsModeKey(event.key.keysym)) SwitchWindowMode();
    if (!controllersStarted) return;
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // OpenController ignores the new device while one is already open.
        OpenController(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller &&
               event.cdevice.which == controllerId) {
        // Only the loss of the open controller matters; another connected one, if any, takes its
        // place.
        CloseController();
        OpenFirstController();
    }
}

void SampleInput() {
    State& s = S();
    if (s.headless) {
        // ProcessMessage has put the pass's scripted keys and pad word in place.
        const bool modeKeys = TakeModeKeys();
        if (modeKeys && !s.modeKeysDown) SwitchWindowMode();
        s.modeKeysDown = modeKeys;
        // Any scripted pad bit counts as a controller button; the mouse is never pressed.
        s.controllerButton = s.controllerPad != 0;
        s.mouseButton = false;
        return;
    }
    int count = 0;
    const Uint8* keyboard = SDL_GetKeyboardState(&count);
    // Cleared first so released keys drop out; both bounds keep the index inside kKeyTable and
    // SDL's array, and scan codes mapping to 0 are skipped.
    std::fill(std::begin(s.keys), std::end(s.keys), false);
    for (int sc = 0; sc < count && sc < SDL_NUM_SCANCODES; ++sc) {
        if (keyboard[sc] && kKeyTable[sc]) s.keys[kKeyTable[sc]] = true;
    }
    // In a window the switch already happened in HandleInputEvent, so the result is discarded:
    // this only hides the switch's keys from the game.
    TakeModeKeys();
    SampleController();
    s.mouseButton = SDL_GetMouseState(nullptr, nullptr) != 0;
}

}  // namespace kit

using kit::S;

// Only the pad kind 0x1001 answers; any other reads 0. Keyboard bits are ORed onto the
// controller's, so either source sets a bit: Z held with the d-pad's left gives 0x10 | 0x2 = 0x12.
// The word stays within 0x3FFF, so the int is never negative.
int ReadPadState(int padKind) {
    if (padKind != 0x1001) return 0;
    const kit::State& s = S();
    uint32_t bits = s.controllerPad;
    for (const auto& [key, bit] : kit::kKeyPadBits) {
        if (s.keys[key]) bits |= bit;
    }
    return static_cast<int>(bits);
}

// Codes outside 0..255 read as released instead of indexing past the table.
int IsKeyDown(int keyCode) {
    if (keyCode < 0 || keyCode > 255) return 0;
    return S().keys[keyCode] ? 1 : 0;
}

// The caller gives room for 256 bytes; each becomes 1 or 0, and null gives -1.
int ReadAllKeys(char* keys256) {
    if (!keys256) return -1;
    for (int i = 0; i < 256; ++i) keys256[i] = S().keys[i] ? 1 : 0;
    return 0;
}

// The lowest held key code wins, and keys come before the controller and the mouse; 0 means
// nothing is held. The switch keys are never returned, since sampling hides them.
int FindFirstPressedKey() {
    const kit::State& s = S();
    for (int code = 1; code < 256; ++code) {
        if (s.keys[code]) return code;
    }
    if (s.controllerButton) return kit::kControllerButtonCode;
    if (s.mouseButton) return kit::kMouseButtonCode;
    return 0;
}
