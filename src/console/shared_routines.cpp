/*
 * Plays tones, waits for keys and types text through the console it is handed, keeping no state of
 * its own. The waiting routines discard old keys first, so that only a fresh key ends the wait,
 * and leave that key pending for the caller to read.
 */
#include "shared_routines.h"

#include "cursor_shapes.h"
#include "key_codes.h"
#include "melody.h"

namespace kroupel {

void flush_keyboard(Console& console) {
    while (console.key_pending()) console.read_key();
}

void play_melody_until_key(Console& console) {
    int index = 1;
    console.reads_keys({KeysRead::ANY_KEY});
    flush_keyboard(console);
    for (;;) {
        console.tone_start(MELODY_FREQUENCIES[index]);
        console.delay_ms(MELODY_DURATIONS[index]);
        console.tone_stop();
        console.delay_ms(MELODY_GAP_MS);
        // Index 83 wraps to 1, past the unused entry 0.
        if (++index > MELODY_LENGTH) index = 1;
        // Looked at only between notes, so a key pressed early in a 700 ms note takes effect about
        // 710 ms later.
        if (console.key_pending()) return;
    }
}

void wait_for_key(Console& console, bool sound_off) {
    if (sound_off) {
        console.reads_keys({KeysRead::ANY_KEY});
        flush_keyboard(console);
        while (!console.key_pending()) {
        }
    } else {
        play_melody_until_key(console);
    }
}

void set_cursor_shape(Console& console, int shape) {
    if (shape == CURSOR_BLOCK || shape == CURSOR_NORMAL || shape == CURSOR_HIDDEN)
        console.set_cursor_lines(shape, CURSOR_END_LINE);
}

void type_text(Console& console, bool sound_off, TypewriterInputs& inputs) {
    // Copied before it is cleared, because the same field carries the answer back.
    bool skipping_allowed = inputs.type_skip;
    inputs.type_skip = false;
    console.reads_keys({skipping_allowed ? std::uint16_t(KeysRead::ESC) : std::uint16_t(0)});
    int column = inputs.type_column;
    for (std::size_t i = 1; i <= inputs.message_text.length(); ++i) {
        console.move_cursor(column, inputs.type_row);
        std::uint8_t ch = inputs.message_text.at(i);
        console.write_char(ch);
        if (!sound_off) console.tone_start(ch == ' ' ? 740 : 440);
        console.delay_ms(20);
        console.tone_stop();
        console.delay_ms(20);
        ++column;
        // When skipping is not allowed, the test stops before read_key and typed keys stay
        // pending; otherwise a key other than ESC is consumed and lost.
        if (skipping_allowed && console.key_pending() && console.read_key() == KEY_ESC) {
            inputs.type_skip = true;
            break;
        }
    }
}

std::uint8_t read_screen_char(Console& console, int column, int row) {
    console.move_cursor(column, row);
    return console.char_at_cursor();
}

void death_tune(Console& console) {
    for (unsigned hz : {500u, 400u, 300u, 200u}) {
        console.tone_start(hz);
        console.delay_ms(500);
    }
    console.tone_stop();
}

}  // namespace kroupel
