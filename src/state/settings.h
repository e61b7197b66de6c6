// The two settings the player can change, with the labels the settings box
// and the game's status line show for them.
#pragma once

#include "console/cp437.h"
#include "console/short_string.h"
#include "console/text_attribute.h"

namespace kroupel {

struct Settings {
    bool sound_off = false;    // silent
    bool letter_keys = false;  // Z/X/P/L steering instead of the arrow keys
    ShortString<15> control_label;
    ShortString<15> sound_label;
    TextAttribute menu_attribute = 0;
};

// Each flag is only ever set together with its label.
inline void set_letter_keys(Settings& settings, bool letter_keys) {
    settings.letter_keys = letter_keys;
    settings.control_label = letter_keys ? "        Z,X,L,P"_cp.view() : "Kurzorove sipky"_cp.view();
}

inline void set_sound_off(Settings& settings, bool sound_off) {
    settings.sound_off = sound_off;
    settings.sound_label = sound_off ? "         Vypnut"_cp.view() : "         Zapnut"_cp.view();
}

}  // namespace kroupel
