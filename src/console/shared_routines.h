// The small routines that every screen shares, over the console.
#pragma once

#include <cstdint>

#include "console.h"
#include "short_string.h"

namespace kroupel {

// The inputs of type_text; they keep the last line typed between calls.
struct TypewriterInputs {
    ShortString<255> message_text;
    std::int16_t type_column = 0;
    std::int16_t type_row = 0;
    bool type_skip = false;  // in: ESC may cut the text short; out: it did
};

// Discards every pending key code, both codes of an extended key included.
void flush_keyboard(Console& console);

// Plays the tune from note 1, again and again, until a key is pending after a
// note and its gap. Keys pending on entry are discarded; the key that ends
// the tune stays pending.
void play_melody_until_key(Console& console);

// Waits until a key is pending, with the tune playing unless the sound is
// off; keys pending on entry are discarded, the new key is left unread.
void wait_for_key(Console& console, bool sound_off);

// CURSOR_BLOCK, CURSOR_NORMAL or CURSOR_HIDDEN; any other value does nothing.
void set_cursor_shape(Console& console, int shape);

// Writes message_text from (type_column, type_row) one character each 40 ms
// with a click (740 Hz for a space, 440 Hz otherwise, silent with sound_off).
// With type_skip on entry, pending keys are read, one per character, and ESC
// ends the text after the current character; type_skip is set on return
// exactly then. The other inputs are left as they were.
void type_text(Console& console, bool sound_off, TypewriterInputs& inputs);

// The character stored in a cell; the cursor stays on that cell.
std::uint8_t read_screen_char(Console& console, int column, int row);

// Four falling tones of 500 ms each, with no gap.
void death_tune(Console& console);

}  // namespace kroupel
