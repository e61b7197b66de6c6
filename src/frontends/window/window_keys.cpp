#include "frontends/window/window_keys.h"

#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/utf8.h"

namespace kroupel {

namespace {

WindowKey codes(std::uint8_t code) {
    WindowKey key;
    key.action = WindowKey::Action::Codes;
    key.codes[0] = code;
    key.count = 1;
    return key;
}

WindowKey extended(std::uint8_t scan_code) {
    WindowKey key = codes(KEY_EXTENDED);
    key.codes[1] = scan_code;
    key.count = 2;
    return key;
}

WindowKey action(WindowKey::Action what) {
    WindowKey key;
    key.action = what;
    return key;
}

// The scan code of an extended key; 0 for any other key.
std::uint8_t scan_code_of(SDL_Keycode key, bool num_lock) {
    switch (key) {
        case SDLK_UP: return SCAN_UP;
        case SDLK_DOWN: return SCAN_DOWN;
        case SDLK_LEFT: return SCAN_LEFT;
        case SDLK_RIGHT: return SCAN_RIGHT;
        case SDLK_HOME: return SCAN_HOME;
        case SDLK_END: return SCAN_END;
        case SDLK_PAGEUP: return SCAN_PAGE_UP;
        case SDLK_PAGEDOWN: return SCAN_PAGE_DOWN;
        case SDLK_INSERT: return SCAN_INSERT;
        case SDLK_DELETE: return SCAN_DELETE;
        default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<std::uint8_t>(SCAN_F1 + (key - SDLK_F1));
    // With Num Lock on, the keypad types digits, which come as text.
    if (num_lock) return 0;
    switch (key) {
        case SDLK_KP_8: return SCAN_UP;
        case SDLK_KP_2: return SCAN_DOWN;
        case SDLK_KP_4: return SCAN_LEFT;
        case SDLK_KP_6: return SCAN_RIGHT;
        case SDLK_KP_7: return SCAN_HOME;
        case SDLK_KP_1: return SCAN_END;
        case SDLK_KP_9: return SCAN_PAGE_UP;
        case SDLK_KP_3: return SCAN_PAGE_DOWN;
        case SDLK_KP_0: return SCAN_INSERT;
        case SDLK_KP_PERIOD: return SCAN_DELETE;
        default: return 0;
    }
}

}  // namespace

WindowKey window_key(SDL_Keycode key, std::uint16_t modifiers) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;

    if ((alt && enter) || (key == SDLK_F11 && !alt && !ctrl))
        return action(WindowKey::Action::ToggleFullscreen);
    if (ctrl && !alt && key == SDLK_F5) return action(WindowKey::Action::SaveScreenshot);
    if (alt) return {};  // the desktop's keys (Alt+Tab, ...), not the program's

    if (enter) return codes(KEY_ENTER);
    if (key == SDLK_BACKSPACE) return codes(KEY_BACKSPACE);
    if (key == SDLK_TAB) return codes(KEY_TAB);
    if (key == SDLK_ESCAPE) return codes(KEY_ESC);

    if (ctrl) {
        // As in the terminal: Ctrl-C ends the program, Ctrl+letter is its
        // control code; Ctrl-Z (suspend there) has no meaning in a window.
        if (key == SDLK_c) return action(WindowKey::Action::EndProgram);
        if (key >= SDLK_a && key <= SDLK_z && key != SDLK_z)
            return codes(static_cast<std::uint8_t>(key - SDLK_a + 1));
        return {};
    }

    std::uint8_t scan = scan_code_of(key, (modifiers & KMOD_NUM) != 0);
    if (scan != 0) return extended(scan);
    return {};
}

void append_text_keys(std::string_view utf8, std::deque<std::uint8_t>& keys) {
    for (std::size_t i = 0; i < utf8.size();) {
        Utf8Char character = decode_utf8(utf8, i);
        if (character.broken()) return;  // SDL sends none
        i += character.length;
        char32_t code_point = character.code_point;
        int byte = unicode_to_cp437(code_point);
        // Code page 437 draws symbols in the control range too (a note is
        // 13); typed, they would act as Enter or Backspace.
        if ((byte >= 0x20 && byte < 0x7F) || byte >= 0x80) keys.push_back(static_cast<std::uint8_t>(byte));
    }
}

}  // namespace kroupel
