// The window's keys as DOS key codes, the same as the terminal gives.
#include "frontends/window/window_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/key_codes.h"

namespace kroupel {
namespace {

using Action = WindowKey::Action;

struct KeyCase {
    SDL_Keycode key;
    std::uint16_t modifiers;
    Action action;
    std::vector<std::uint8_t> codes;
};

TEST(WindowKeys, KeyPressesAsDosKeyCodes) {
    const std::uint16_t NONE = KMOD_NONE;
    const std::uint16_t NUM = KMOD_NUM;
    const std::vector<std::uint8_t> none;
    auto ext = [](std::uint8_t scan) { return std::vector<std::uint8_t>{KEY_EXTENDED, scan}; };
    const KeyCase cases[] = {
        {SDLK_UP, NONE, Action::Codes, ext(SCAN_UP)},
        {SDLK_DOWN, NONE, Action::Codes, ext(SCAN_DOWN)},
        {SDLK_LEFT, NONE, Action::Codes, ext(SCAN_LEFT)},
        {SDLK_RIGHT, KMOD_LSHIFT, Action::Codes, ext(SCAN_RIGHT)},
        {SDLK_HOME, NONE, Action::Codes, ext(SCAN_HOME)},
        {SDLK_END, NUM, Action::Codes, ext(SCAN_END)},
        {SDLK_PAGEUP, NONE, Action::Codes, ext(SCAN_PAGE_UP)},
        {SDLK_PAGEDOWN, NONE, Action::Codes, ext(SCAN_PAGE_DOWN)},
        {SDLK_INSERT, NONE, Action::Codes, ext(SCAN_INSERT)},
        {SDLK_DELETE, NONE, Action::Codes, ext(SCAN_DELETE)},
        {SDLK_F1, NONE, Action::Codes, ext(59)},
        {SDLK_F5, NONE, Action::Codes, ext(63)},
        {SDLK_F10, NONE, Action::Codes, ext(68)},
        {SDLK_F12, NONE, Action::None, none},  // a PC of the time had none
        // The keypad without Num Lock is the cursor block; with it, the
        // digits come as text.
        {SDLK_KP_8, NONE, Action::Codes, ext(SCAN_UP)},
        {SDLK_KP_2, NONE, Action::Codes, ext(SCAN_DOWN)},
        {SDLK_KP_4, NONE, Action::Codes, ext(SCAN_LEFT)},
        {SDLK_KP_6, NONE, Action::Codes, ext(SCAN_RIGHT)},
        {SDLK_KP_7, NONE, Action::Codes, ext(SCAN_HOME)},
        {SDLK_KP_1, NONE, Action::Codes, ext(SCAN_END)},
        {SDLK_KP_9, NONE, Action::Codes, ext(SCAN_PAGE_UP)},
        {SDLK_KP_3, NONE, Action::Codes, ext(SCAN_PAGE_DOWN)},
        {SDLK_KP_0, NONE, Action::Codes, ext(SCAN_INSERT)},
        {SDLK_KP_PERIOD, NONE, Action::Codes, ext(SCAN_DELETE)},
        {SDLK_KP_5, NONE, Action::None, none},
        {SDLK_KP_8, NUM, Action::None, none},
        {SDLK_KP_PERIOD, NUM, Action::None, none},
        // Keys that send a control code at once.
        {SDLK_RETURN, NONE, Action::Codes, {KEY_ENTER}},
        {SDLK_KP_ENTER, NUM, Action::Codes, {KEY_ENTER}},
        {SDLK_BACKSPACE, NONE, Action::Codes, {KEY_BACKSPACE}},
        {SDLK_TAB, NONE, Action::Codes, {KEY_TAB}},
        {SDLK_ESCAPE, NONE, Action::Codes, {KEY_ESC}},
        // Printable keys come as text, in the user's layout and case.
        {SDLK_a, NONE, Action::None, none},
        {SDLK_SPACE, KMOD_LSHIFT, Action::None, none},
        // Ctrl+letter is its control code, as in the terminal; Ctrl-C ends
        // the program as there.
        {SDLK_a, KMOD_LCTRL, Action::Codes, {1}},
        {SDLK_s, KMOD_RCTRL, Action::Codes, {19}},
        {SDLK_c, KMOD_LCTRL, Action::EndProgram, none},
        {SDLK_z, KMOD_LCTRL, Action::None, none},
        {SDLK_UP, KMOD_LCTRL, Action::None, none},  // modified keys are dropped, as there
        {SDLK_UP, KMOD_LALT, Action::None, none},
        {SDLK_x, KMOD_LALT, Action::None, none},
        // The window's own keys.
        {SDLK_RETURN, KMOD_LALT, Action::ToggleFullscreen, none},
        {SDLK_KP_ENTER, KMOD_RALT, Action::ToggleFullscreen, none},
        {SDLK_F11, NONE, Action::ToggleFullscreen, none},
        {SDLK_F5, KMOD_LCTRL, Action::SaveScreenshot, none},
        {SDLK_F5, KMOD_RCTRL | KMOD_LSHIFT, Action::SaveScreenshot, none},
        {SDLK_F5, KMOD_LCTRL | KMOD_LALT, Action::None, none},
    };
    for (const KeyCase& c : cases) {
        WindowKey key = window_key(c.key, c.modifiers);
        std::vector<std::uint8_t> codes(key.codes, key.codes + key.count);
        EXPECT_EQ(key.action, c.action) << SDL_GetKeyName(c.key) << " mod " << c.modifiers;
        EXPECT_EQ(codes, c.codes) << SDL_GetKeyName(c.key) << " mod " << c.modifiers;
    }
}

TEST(WindowKeys, TextAsCodePage437) {
    struct TextCase {
        const char* utf8;
        std::vector<std::uint8_t> codes;
    };
    const TextCase cases[] = {
        {"a", {'a'}},
        {"A", {'A'}},
        {" ", {' '}},
        {"~", {'~'}},
        {"é", {0x82}},
        {"Ä", {0x8E}},
        {"ß", {0xE1}},
        {"▓", {0xB2}},
        {"a€b", {'a', 'b'}},    // no euro sign on the page
        {"č", {}},              // nor Czech's hooks
        {"♪", {}},              // drawn as 13: typed, it would be Enter
        {"⌂", {}},              // drawn as 127
        {"Ça va", {0x80, 'a', ' ', 'v', 'a'}},
        {"\xC3", {}},           // cut short
    };
    for (const TextCase& c : cases) {
        std::deque<std::uint8_t> keys;
        append_text_keys(c.utf8, keys);
        EXPECT_EQ(std::vector<std::uint8_t>(keys.begin(), keys.end()), c.codes) << c.utf8;
    }
}

}  // namespace
}  // namespace kroupel
