// The picture a VGA shows in 80x25 text mode: 9x16 pixel cells, the 8x16
// glyphs of the PC font, the ninth-column rule, the 16-colour palette,
// blinking text and the blinking cursor. One pure function of the screen
// buffer; the window, the browser page, the screenshot key and the
// README's pictures all draw with it.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace kroupel {

inline constexpr int CELL_WIDTH = 9;
inline constexpr int CELL_HEIGHT = 16;
inline constexpr int PICTURE_WIDTH = SCREEN_COLUMNS * CELL_WIDTH;   // 720
inline constexpr int PICTURE_HEIGHT = SCREEN_ROWS * CELL_HEIGHT;    // 400

// The VGA's 16 colours as 0xRRGGBB.
inline constexpr std::uint32_t VGA_PALETTE[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The VGA refreshes 70 times a second; blinking text is shown for 16 of
// its frames and hidden for 16, the cursor for 8 and 8.
inline constexpr std::int64_t VGA_FRAMES_PER_SECOND = 70;
inline constexpr std::int64_t TEXT_BLINK_FRAMES = 16;
inline constexpr std::int64_t CURSOR_BLINK_FRAMES = 8;

// Which halves of the two blink cycles are showing.
struct BlinkPhase {
    bool text_shown = true;    // attribute bit 7: foreground shown
    bool cursor_shown = true;  // the cursor, unless hidden by its shape
    friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// The phases at a time of the program's clock (us); both cycles start shown.
BlinkPhase blink_phase_at(std::int64_t time_us);
// When the next of the two phases changes after time_us.
std::int64_t next_blink_change_us(std::int64_t time_us);

// One pixel as 0xAARRGGBB with alpha 0xFF (SDL's ARGB8888).
using Pixel = std::uint32_t;

// PICTURE_WIDTH x PICTURE_HEIGHT pixels, row by row from the top left.
struct Picture {
    std::vector<Pixel> pixels = std::vector<Pixel>(PICTURE_WIDTH * PICTURE_HEIGHT);
    Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * PICTURE_WIDTH + x]; }
};

// Draws the whole screen.
void draw_picture(const Screen& screen, BlinkPhase phase, Picture& picture);
// Draws one cell (column 1..80, row 1..25), the cursor included when it is
// there: for front ends that redraw only what changed.
void draw_picture_cell(const Screen& screen, int column, int row, BlinkPhase phase,
                       Picture& picture);

// The 8x16 glyph of a code page 437 byte: 16 rows, bit 7 the leftmost pixel.
const std::uint8_t* font_glyph(std::uint8_t ch);

}  // namespace kroupel
