// The shortest way to move a terminal's cursor from one cell to another,
// from the terminal's own motion strings (terminfo).
#pragma once

#include <string>

namespace kroupel {

// Terminfo strings; null where the terminal has none. Rows and columns
// count from 0, as terminfo's do.
struct CursorMotions {
    const char* address = nullptr;         // cup: row, column
    const char* column_address = nullptr;  // hpa
    const char* row_address = nullptr;     // vpa
    const char* left_one = nullptr;        // cub1
    const char* left = nullptr;            // cub: n columns
    const char* right = nullptr;           // cuf
    const char* up_one = nullptr;          // cuu1
    const char* up = nullptr;              // cuu
    // Only when it moves straight down: "\n" does not where the terminal's
    // output processing turns it into a carriage return and a line feed.
    const char* down_one = nullptr;        // cud1
    const char* down = nullptr;            // cud
};

// The bytes that move the cursor from (from_row, from_column) to (row,
// column); from_row below 0: where the cursor stands is not known. Empty
// when it is there already.
std::string cursor_motion(const CursorMotions& motions, int from_row, int from_column, int row,
                          int column);

}  // namespace kroupel
