// The two settings the player can change, with the labels the settings box
// and the game's status line show for them.
#pragma once

#include <cstdint>

#include "console/short_string.h"
#include "console/text_attribute.h"
#include "texts/language.h"

namespace kroupel {

struct Settings {
    bool sound_off = false;    // silent
    bool letter_keys = false;  // Z/X/P/L steering instead of the arrow keys
    ShortString<15> control_label;
    ShortString<15> sound_label;
    TextAttribute menu_attribute = 0;
    Language language = Language::czech;
};

// Each flag is only ever set together with its label, in the settings'
// language.
void set_letter_keys(Settings& settings, bool letter_keys);
void set_sound_off(Settings& settings, bool sound_off);
// The language of the texts; the two labels follow it.
void set_language(Settings& settings, Language language);

}  // namespace kroupel
