// The 80x25 text screen: one code page 437 byte and one attribute per cell,
// the cursor and its shape. This buffer is the single truth of what is shown;
// devices only render it.
#pragma once

#include <array>
#include <cstdint>

#include "text_attribute.h"

namespace kroupel {

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;

struct Cell {
    std::uint8_t ch = ' ';
    TextAttribute attribute = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// How the cursor is shown, derived from the scan lines it was given.
enum class CursorLook { Block, Bar, Hidden };

struct Screen {
    std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS> cells{};
    int cursor_column = 1;  // 1..80
    int cursor_row = 1;     // 1..25
    std::uint8_t cursor_start_line = 12;
    std::uint8_t cursor_end_line = 13;

    Cell& at(int column, int row) { return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)]; }
    const Cell& at(int column, int row) const {
        return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)];
    }

    CursorLook cursor_look() const {
        if (cursor_start_line & 0x20) return CursorLook::Hidden;
        // A cursor that starts in the upper half of the cell covers most of it.
        if (cursor_start_line < 7 && cursor_start_line <= cursor_end_line) return CursorLook::Block;
        return CursorLook::Bar;
    }
};

}  // namespace kroupel
