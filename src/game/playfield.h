// The game's board is the screen itself: walls, items and the creature are
// characters in the cells, and the game reads them back to learn what lies
// where.
#pragma once

#include "console/console.h"
#include "state/run_state.h"

namespace kroupel {

inline constexpr int POISON_COUNT = 50;
inline constexpr int FOOD_COUNT = 50;

// The field inside the walls: columns 2..79, rows 4..22.
inline constexpr int FIELD_FIRST_COLUMN = 2;
inline constexpr int FIELD_LAST_COLUMN = 79;
inline constexpr int FIELD_FIRST_ROW = 4;
inline constexpr int FIELD_LAST_ROW = 22;
inline constexpr int FIELD_CELLS = 78 * 19;

// Where the creature starts, a single head.
inline constexpr int START_COLUMN = 40;
inline constexpr int START_ROW = 13;

// Colours of the board.
inline constexpr int WALL_COLOR = 9;       // light blue
inline constexpr int FOOD_COLOR = 10;      // light green
inline constexpr int MESSAGE_COLOR = 11;   // light cyan
inline constexpr int POISON_COLOR = 12;    // light red
inline constexpr int LABEL_COLOR = 12;     // light red
inline constexpr int CREATURE_COLOR = 15;  // white, also the plain texts

struct FieldCell {
    int column;
    int row;
};

// Clears the screen and draws a new game: walls, the head, the status line
// from the current labels, the poison, the food and the score. Leaves the
// text colour at white.
void draw_playfield(Console& console, const Settings& settings);

// A random free cell of the field. Draws again, without limit, until the cell
// holds a space, so the caller must know that one is left.
FieldCell pick_free_cell(Console& console);

// One food on a random free cell; leaves the text colour at white.
void place_food(Console& console);

}  // namespace kroupel
