// Items put on the game's field by hand, for the tests and the step probe
// that lay out boards of their own.
#pragma once

#include <cstdint>

#include "console/board_glyphs.h"
#include "console/console.h"
#include "game/playfield.h"

namespace kroupel::testing {

// A glyph in a colour; leaves the game's white current.
inline void put_glyph(Console& console, int column, int row, std::uint8_t glyph, int color) {
    console.set_text_color(color);
    console.move_cursor(column, row);
    console.write_char(glyph);
    console.set_text_color(CREATURE_COLOR);
}

inline void put_food(Console& console, int column, int row) {
    put_glyph(console, column, row, FOOD_GLYPH, FOOD_COLOR);
}

inline void put_poison(Console& console, int column, int row) {
    put_glyph(console, column, row, POISON_GLYPH, POISON_COLOR);
}

// The field with every item taken away: only the walls and the head stay.
inline void clear_field(Console& console) {
    for (int r = FIELD_FIRST_ROW; r <= FIELD_LAST_ROW; ++r)
        for (int c = FIELD_FIRST_COLUMN; c <= FIELD_LAST_COLUMN; ++c) {
            console.move_cursor(c, r);
            if (console.char_at_cursor() != HEAD_GLYPH) put_glyph(console, c, r, ' ', CREATURE_COLOR);
        }
}

}  // namespace kroupel::testing
