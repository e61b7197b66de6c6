// What the keys pressed in the window mean to the program: the same DOS key
// codes as the terminal gives, plus the window's own keys (fullscreen,
// screenshot). Pure functions of SDL's key events, so that they can be
// tested without a window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string_view>

namespace kroupel {

struct WindowKey {
    enum class Action { None, Codes, ToggleFullscreen, SaveScreenshot, EndProgram };
    Action action = Action::None;
    std::uint8_t codes[2] = {};  // an extended key is 0 and its scan code
    int count = 0;
};

// A key pressed (or repeated) with the modifiers held. Printable characters
// are not here: they come as text, in the user's keyboard layout.
WindowKey window_key(SDL_Keycode key, std::uint16_t modifiers);

// Appends the code page 437 codes of text typed (SDL's UTF-8 text input);
// characters the page has no printable byte for are dropped.
void append_text_keys(std::string_view utf8, std::deque<std::uint8_t>& keys);

}  // namespace kroupel
