#include "picture.h"

#include <algorithm>

#include "console/text_attribute.h"

namespace kroupel {

// The font's 256 glyphs of 16 rows each, embedded while building.
extern const std::uint8_t PC_FONT_GLYPHS[256 * CELL_HEIGHT];

namespace {

constexpr Pixel opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

// Frames of the VGA since the clock's start; the clock starts at 0.
std::int64_t frame_at(std::int64_t time_us) {
    return std::max<std::int64_t>(time_us, 0) * VGA_FRAMES_PER_SECOND / 1'000'000;
}

// The first time of the clock that lies in the given frame.
std::int64_t frame_start_us(std::int64_t frame) {
    return (frame * 1'000'000 + VGA_FRAMES_PER_SECOND - 1) / VGA_FRAMES_PER_SECOND;
}

// Box-drawing characters 0xC0-0xDF repeat their eighth column in the ninth,
// so that lines and blocks join; every other character has background there.
constexpr bool repeats_eighth_column(std::uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF; }

// The pixel rows the cursor covers: the BIOS's emulation turns the thin bar
// of lines 12-13 (of an 8-line cell) into rows 13-14 of the 16, where a VGA
// draws it, the cell's last row left free; the block covers all 16.
int cursor_top_row(CursorLook look) { return look == CursorLook::Block ? 0 : CELL_HEIGHT - 3; }
int cursor_bottom_row(CursorLook look) { return look == CursorLook::Block ? CELL_HEIGHT - 1 : CELL_HEIGHT - 2; }

}  // namespace

const std::uint8_t* font_glyph(std::uint8_t ch) { return &PC_FONT_GLYPHS[ch * CELL_HEIGHT]; }

BlinkPhase blink_phase_at(std::int64_t time_us) {
    std::int64_t frame = frame_at(time_us);
    return BlinkPhase{(frame / TEXT_BLINK_FRAMES) % 2 == 0, (frame / CURSOR_BLINK_FRAMES) % 2 == 0};
}

std::int64_t next_blink_change_us(std::int64_t time_us) {
    // The cursor's cycle is the shorter and divides the text's: every change
    // of either falls on a change of the cursor's.
    std::int64_t next_frame = (frame_at(time_us) / CURSOR_BLINK_FRAMES + 1) * CURSOR_BLINK_FRAMES;
    return frame_start_us(next_frame);
}

void draw_picture_cell(const Screen& screen, int column, int row, BlinkPhase phase,
                       Picture& picture) {
    const Cell& cell = screen.at(column, row);
    Pixel background = opaque(VGA_PALETTE[background_of(cell.attribute)]);
    Pixel foreground = opaque(VGA_PALETTE[foreground_of(cell.attribute)]);
    bool glyph_shown = !blinks(cell.attribute) || phase.text_shown;
    const std::uint8_t* glyph = font_glyph(cell.ch);
    bool ninth = repeats_eighth_column(cell.ch);

    CursorLook look = screen.cursor_look();
    bool cursor_here = look != CursorLook::Hidden && phase.cursor_shown &&
                       screen.cursor_column == column && screen.cursor_row == row;
    int cursor_top = cursor_here ? cursor_top_row(look) : CELL_HEIGHT;
    int cursor_bottom = cursor_here ? cursor_bottom_row(look) : -1;

    Pixel* origin = picture.pixels.data() + static_cast<std::size_t>(row - 1) * CELL_HEIGHT * PICTURE_WIDTH +
                    static_cast<std::size_t>(column - 1) * CELL_WIDTH;
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        Pixel* line = origin + static_cast<std::size_t>(y) * PICTURE_WIDTH;
        if (y >= cursor_top && y <= cursor_bottom) {
            // The cursor is drawn over the glyph in the cell's foreground colour.
            std::fill(line, line + CELL_WIDTH, foreground);
            continue;
        }
        unsigned bits = glyph_shown ? glyph[y] : 0u;
        for (int x = 0; x < 8; ++x) line[x] = (bits & (0x80u >> x)) ? foreground : background;
        line[8] = (ninth && (bits & 0x01u)) ? foreground : background;
    }
}

void draw_picture(const Screen& screen, BlinkPhase phase, Picture& picture) {
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            draw_picture_cell(screen, column, row, phase, picture);
}

}  // namespace kroupel
