// The two settings the player can change, with the labels the settings box
// and the game's status line show for them.
#pragma once

#include <cstdint>

#include "console/cp437.h"
#include "console/short_string.h"
#include "console/text_attribute.h"

namespace kroupel {

// The language of the game's texts; Czech is the original's.
enum class Language : std::uint8_t { czech, english };

struct Settings {
    bool sound_off = false;    // silent
    bool letter_keys = false;  // Z/X/P/L steering instead of the arrow keys
    ShortString<15> control_label;
    ShortString<15> sound_label;
    TextAttribute menu_attribute = 0;
    Language language = Language::czech;
};

inline constexpr auto ARROW_KEYS_LABEL = "Kurzorove sipky"_cp;
inline constexpr auto LETTER_KEYS_LABEL = "        Z,X,L,P"_cp;
inline constexpr auto SOUND_ON_LABEL = "         Zapnut"_cp;
inline constexpr auto SOUND_OFF_LABEL = "         Vypnut"_cp;

// Each flag is only ever set together with its label.
inline void set_letter_keys(Settings& settings, bool letter_keys) {
    settings.letter_keys = letter_keys;
    settings.control_label = letter_keys ? LETTER_KEYS_LABEL.view() : ARROW_KEYS_LABEL.view();
}

inline void set_sound_off(Settings& settings, bool sound_off) {
    settings.sound_off = sound_off;
    settings.sound_label = sound_off ? SOUND_OFF_LABEL.view() : SOUND_ON_LABEL.view();
}

}  // namespace kroupel
