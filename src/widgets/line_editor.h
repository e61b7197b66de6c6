// A one-line text editor: always inserting, with Left, Right, Home, End,
// Delete and Backspace; Enter confirms, ESC cancels.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/short_string.h"

namespace kroupel {

// Every redraw blanks this many cells from the field's start first.
inline constexpr int EDIT_FIELD_WIDTH = 11;

// Edits text on row y from column x until Enter (accepted true, text as
// edited) or ESC (accepted false, text one space). A character is inserted
// only while the text is shorter than max_len. The cursor is the console's
// own; colour and cursor shape are the caller's.
void edit_line(Console& console, std::uint16_t x, std::uint16_t y, ShortString<255>& text,
               std::uint16_t max_len, bool& accepted);

}  // namespace kroupel
