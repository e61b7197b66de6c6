// How a DOS text attribute looks on a terminal with 16, 8 or no colours.
#pragma once

#include <cstdint>

#include "console/text_attribute.h"

namespace kroupel {

enum class ColorDepth { Sixteen, Eight, None };

// The terminal's colour for each DOS colour 0..7. DOS counts blue as 1, the
// terminal counts red as 1; DOS brown is the terminal's (dark) yellow.
inline constexpr short DOS_TO_TERMINAL_COLOR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct CellStyle {
    short foreground = 7;  // terminal colour index
    short background = 0;
    bool bold = false;     // the bright half of the colours on an 8-colour terminal
    bool blink = false;
    bool reverse = false;  // a light background without colours
    bool blank = false;    // the glyph is in its own background colour: draw a space
};

CellStyle cell_style(TextAttribute attribute, ColorDepth depth);

// The same for a cell drawn with CP437_TO_ASCII: the full block becomes a
// space in reverse video, the whole cell in the glyph's colour.
CellStyle ascii_cell_style(std::uint8_t ch, TextAttribute attribute, ColorDepth depth);

}  // namespace kroupel
