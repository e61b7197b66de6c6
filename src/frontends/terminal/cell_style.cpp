#include "frontends/terminal/cell_style.h"

namespace kroupel {

CellStyle cell_style(TextAttribute attribute, ColorDepth depth) {
    int fg = foreground_of(attribute);
    int bg = background_of(attribute);
    CellStyle style;
    style.blink = blinks(attribute);
    style.background = DOS_TO_TERMINAL_COLOR[bg];
    bool bright = fg >= 8;
    short base = DOS_TO_TERMINAL_COLOR[fg & 7];
    switch (depth) {
        case ColorDepth::Sixteen:
            style.foreground = static_cast<short>(bright ? base + 8 : base);
            break;
        case ColorDepth::Eight:
            style.foreground = base;
            style.bold = bright;
            break;
        case ColorDepth::None:
            style.foreground = 7;
            style.background = 0;
            style.bold = bright;
            style.reverse = bg != 0;
            break;
    }
    // A dark glyph on its own colour is invisible on the PC and stays so
    // here; it needs no colour pair of its own.
    if (!bright && fg == bg) {
        style.blank = true;
        if (depth != ColorDepth::None) style.foreground = bg == 0 ? 7 : 0;
    }
    return style;
}

CellStyle ascii_cell_style(std::uint8_t ch, TextAttribute attribute, ColorDepth depth) {
    constexpr std::uint8_t FULL_BLOCK = 0xDB;
    CellStyle style = cell_style(attribute, depth);
    // A block in its own background colour stays a plain space.
    if (ch == FULL_BLOCK && !style.blank) style.reverse = true;
    return style;
}

}  // namespace kroupel
