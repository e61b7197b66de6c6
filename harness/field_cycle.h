// A closed path through every field cell but the bottom row's columns
// 2..51 (where poison can stand out of the way), each cell next to the one
// before and the last next to the first. Row 4 runs right; rows 5..20 wind
// through columns 3..79; columns 79 down to 52 wind through rows 21 and 22;
// row 21 runs left to column 3; column 2 leads back up to row 4. A creature
// steered along it never meets itself, so it can eat the whole field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "console/direction.h"
#include "console/key_codes.h"
#include "game/playfield.h"
#include "harness/field_items.h"

namespace kroupel::testing {

inline std::vector<FieldCell> field_cycle() {
    std::vector<FieldCell> path;
    for (int c = 2; c <= 79; ++c) path.push_back({c, 4});
    for (int r = 5; r <= 20; ++r)
        for (int i = 0; i < 77; ++i) path.push_back({(r - 5) % 2 == 0 ? 79 - i : 3 + i, r});
    for (int c = 79; c >= 52; --c) {
        bool down = (79 - c) % 2 == 0;
        path.push_back({c, down ? 21 : 22});
        path.push_back({c, down ? 22 : 21});
    }
    for (int c = 51; c >= 3; --c) path.push_back({c, 21});
    for (int r = 21; r >= 5; --r) path.push_back({2, r});
    return path;
}

// For every cell of a path, the cell that follows it, by [row][column].
using NextCells = std::array<std::array<FieldCell, SCREEN_COLUMNS + 1>, SCREEN_ROWS + 1>;

inline NextCells next_cells(const std::vector<FieldCell>& path) {
    NextCells next{};
    for (std::size_t i = 0; i < path.size(); ++i)
        next[std::size_t(path[i].row)][std::size_t(path[i].column)] = path[(i + 1) % path.size()];
    return next;
}

// The cells off the path: poison in the bottom row's columns 2..51.
inline void put_poison_off_the_cycle(Console& console) {
    for (int c = 2; c <= 51; ++c) put_poison(console, c, FIELD_LAST_ROW);
}

// The way from (column, row) to the cell that follows it on the path.
inline Direction direction_along(const NextCells& next, int column, int row) {
    FieldCell to = next[std::size_t(row)][std::size_t(column)];
    int dx = to.column - column, dy = to.row - row;
    return dx < 0 ? DIRECTION_LEFT : dx > 0 ? DIRECTION_RIGHT : dy < 0 ? DIRECTION_UP : DIRECTION_DOWN;
}

// The scan code of the arrow key that steers that way.
inline std::uint8_t arrow_scan_code(Direction direction) {
    return direction == DIRECTION_LEFT    ? SCAN_LEFT
           : direction == DIRECTION_RIGHT ? SCAN_RIGHT
           : direction == DIRECTION_UP    ? SCAN_UP
                                          : SCAN_DOWN;
}

}  // namespace kroupel::testing
