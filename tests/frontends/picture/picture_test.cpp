/*
 * Draws small text screens into pictures and compares the pixels with what the glyph bits, the
 * attribute and the blink phase call for. The tests start from blank_screen, set a few cells, call
 * draw_picture and read back through pixel_of or lit_pixels. The first test ties font_glyph to the
 * font file; later ones take font_glyph as their reference, so look at that test first when
 * several fail. The timing of the phases is checked apart from the drawing, and the last test
 * sends a picture through a PNG file and back.
 */
#include "frontends/picture/picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frontends/picture/png_file.h"

namespace kroupel {
namespace {

// Sets the top byte, the alpha, to full over an 0xRRGGBB colour: 0x0000AA becomes 0xFF0000AA.
constexpr Pixel opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

// Text first, cursor second; the two blink independently, so each can be hidden alone.
constexpr BlinkPhase ALL_SHOWN{true, true};
constexpr BlinkPhase TEXT_HIDDEN{false, true};
constexpr BlinkPhase CURSOR_OFF{true, false};

// A screen of spaces in light grey on black with the cursor hidden, so that
// each test sets only what it looks at.
Screen blank_screen() {
    Screen screen;
    screen.cursor_start_line = 32;
    return screen;
}

Pixel pixel_of(const Picture& picture, int column, int row, int x, int y) {
    // Columns and rows count from 1, x and y inside the cell from 0. Column 5, row 3 begins at
    // pixel (36, 32), with cells of 9 by 16.
    return picture.at((column - 1) * CELL_WIDTH + x, (row - 1) * CELL_HEIGHT + y);
}

// The cell's 9x16 pixels as a mask: true where the foreground colour shows.
std::vector<bool> lit_pixels(const Picture& picture, int column, int row, Pixel foreground) {
    // Filled row by row, so two masks compare equal only if the same pixels are lit at the same
    // places in their cells.
    std::vector<bool> lit;
    for (int y = 0; y < CELL_HEIGHT; ++y)
        for (int x = 0; x < CELL_WIDTH; ++x) lit.push_back(pixel_of(picture, column, row, x, y) == foreground);
    return lit;
}

// The glyphs as the font file has them, read independently of the build.
std::vector<std::uint8_t> glyphs_from_font_file() {
    std::string command = std::string("gzip -dc ") + KROUPEL_FONT_FILE;
    std::FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::uint8_t> bytes;
    // An int rather than a byte, so that a 0xFF in the font is not taken for EOF. If the pipe
    // cannot be opened the result is empty, and the size check in the test stops there.
    int c;
    while (pipe != nullptr && (c = std::fgetc(pipe)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
    if (pipe != nullptr) pclose(pipe);
    return bytes;
}

TEST(Picture, EmbeddedGlyphsAreTheFontFilesGlyphs) {
    std::vector<std::uint8_t> file = glyphs_from_font_file();
    // Asserted before the loop, which indexes without further checks: 4 bytes of header, then 256
    // glyphs of 16 rows, 4100 bytes in all. Glyph 65, 'A', starts at byte 4 + 65 * 16 = 1044.
    ASSERT_GE(file.size(), 4u + 256u * 16u);
    ASSERT_EQ(file[0], 0x36);
    ASSERT_EQ(file[1], 0x04);
    for (int ch = 0; ch < 256; ++ch)
        for (int y = 0; y < 16; ++y)
            ASSERT_EQ(font_glyph(static_cast<std::uint8_t>(ch))[y], file[4 + ch * 16 + y])
                << "glyph " << ch << " row " << y;
    // The board's glyphs look as the PC draws them.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(font_glyph(0xDB)[y], 0xFF) << y;
    for (int y = 0; y < 16; ++y) EXPECT_EQ(font_glyph(' ')[y], 0x00) << y;
}

TEST(Picture, CellShowsItsGlyphBitsInForegroundOnBackground) {
    Screen screen = blank_screen();
    screen.at(5, 3) = Cell{'A', 0x1E};  // yellow on blue
    Picture picture;
    draw_picture(screen, ALL_SHOWN, picture);
    const std::uint8_t* glyph = font_glyph('A');
    // Each glyph row is one byte with its leftmost pixel in the top bit, so 0x80 >> x picks pixel
    // x. The cell is nine wide, and for 'A' the ninth column has no bit and shows the background.
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < 8; ++x) {
            Pixel want = (glyph[y] & (0x80 >> x)) ? opaque(0xFFFF55) : opaque(0x0000AA);
            ASSERT_EQ(pixel_of(picture, 5, 3, x, y), want) << x << "," << y;
        }
        EXPECT_EQ(pixel_of(picture, 5, 3, 8, y), opaque(0x0000AA)) << "ninth column, row " << y;
    }
    // The neighbours are untouched grey-on-black spaces.
    EXPECT_EQ(pixel_of(picture, 4, 3, 8, 8), opaque(0x000000));
    // The pixels checked are those touching the drawn cell on its left and right, where a drawing
    // one pixel too wide would show.
    EXPECT_EQ(pixel_of(picture, 6, 3, 0, 8), opaque(0x000000));
}

TEST(Picture, NinthColumnRepeatsTheEighthOnlyForC0ToDF) {
    struct Case {
        std::uint8_t ch;
        bool repeats;
    };
    // 0xC0 and 0xDF are the ends of the repeating range, 0xBF and 0xE0 the characters just outside
    // it.
    const Case cases[] = {
        {0xC0, true}, {0xC4, true}, {0xCD, true}, {0xDB, true}, {0xDF, true},
        {0xBF, false}, {0xB3, false}, {0xB2, false}, {0xE0, false}, {'#', false}, {'_', false},
    };
    for (const Case& c : cases) {
        Screen screen = blank_screen();
        screen.at(1, 1) = Cell{c.ch, 0x0F};
        Picture picture;
        draw_picture(screen, ALL_SHOWN, picture);
        const std::uint8_t* glyph = font_glyph(c.ch);
        for (int y = 0; y < CELL_HEIGHT; ++y) {
            // Bit 0 is the eighth pixel, at x = 7. A repeating character still leaves the ninth
            // dark in the rows where that bit is clear.
            bool eighth_lit = (glyph[y] & 0x01) != 0;
            Pixel want = (c.repeats && eighth_lit) ? opaque(0xFFFFFF) : opaque(0x000000);
            ASSERT_EQ(pixel_of(picture, 1, 1, 8, y), want) << "char " << int(c.ch) << " row " << y;
        }
    }
    // The wall joins: a row of full blocks is one unbroken band of colour.
    Screen wall = blank_screen();
    // Three cells make 27 pixels; without the repeat, gaps would show at x = 8, 17 and 26.
    for (int column = 1; column <= 3; ++column) wall.at(column, 1) = Cell{0xDB, 0x0E};
    Picture picture;
    draw_picture(wall, ALL_SHOWN, picture);
    for (int x = 0; x < 3 * CELL_WIDTH; ++x) ASSERT_EQ(picture.at(x, 7), opaque(0xFFFF55)) << x;
}

TEST(Picture, SixteenColoursOfTheVgaPalette) {
    const std::uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500,
                                       0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555,
                                       0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int color = 0; color < 16; ++color) {
        Screen screen = blank_screen();
        // Foreground through a full block, background through a space.
        screen.at(1, 1) = Cell{0xDB, static_cast<TextAttribute>(color)};
        // Only three bits go to the background, since bit 7 of the attribute means blink. Colour
        // 12 is thus tested as foreground 12 and background 4 (0x40), and each background comes up
        // twice.
        screen.at(2, 1) = Cell{' ', static_cast<TextAttribute>((color & 7) << 4)};
        Picture picture;
        draw_picture(screen, ALL_SHOWN, picture);
        EXPECT_EQ(pixel_of(picture, 1, 1, 3, 3), opaque(palette[color])) << "foreground " << color;
        EXPECT_EQ(pixel_of(picture, 2, 1, 3, 3), opaque(palette[color & 7])) << "background " << color;
    }
}

TEST(Picture, BlinkingTextHidesItsForegroundAndKeepsItsBackground) {
    Screen screen = blank_screen();
    screen.at(10, 5) = Cell{'S', 0x8F};   // blinking white on black
    // 0xF4 splits into blink, background 7 and foreground 4; were bit 7 read as brightness, the
    // background would be white instead of grey.
    screen.at(11, 5) = Cell{0xDB, 0xF4};  // blinking red on grey: no bright background
    screen.at(12, 5) = Cell{'S', 0x0F};   // steady
    Picture shown, hidden;
    draw_picture(screen, ALL_SHOWN, shown);
    draw_picture(screen, TEXT_HIDDEN, hidden);
    Pixel white = opaque(0xFFFFFF), red = opaque(0xAA0000), grey = opaque(0xAAAAAA);
    // The steady 'S' in column 12 is the measure: the blinking one matches it while shown, has no
    // lit pixel while hidden, and the steady one stays the same in both phases.
    EXPECT_EQ(lit_pixels(shown, 10, 5, white), lit_pixels(shown, 12, 5, white));
    EXPECT_EQ(lit_pixels(hidden, 10, 5, white), std::vector<bool>(CELL_WIDTH * CELL_HEIGHT, false));
    EXPECT_EQ(lit_pixels(hidden, 12, 5, white), lit_pixels(shown, 12, 5, white));
    EXPECT_EQ(pixel_of(shown, 11, 5, 4, 4), red);
    EXPECT_EQ(pixel_of(hidden, 11, 5, 4, 4), grey);
}

TEST(Picture, CursorLooksAndBlink) {
    struct Case {
        const char* name;
        std::uint8_t start_line;
        BlinkPhase phase;
        // With first 16 and last -1 no y satisfies both bounds, so the whole cell is expected in
        // the background colour.
        int first_covered_row, last_covered_row;  // none: CELL_HEIGHT, -1
    };
    const Case cases[] = {
        // The two-line cursor on the emulated lines 12-13 is drawn by the
        // VGA on pixel rows 13 and 14, the cell's last row left alone.
        {"thin bar", 12, ALL_SHOWN, 13, 14},
        {"block", 0, ALL_SHOWN, 0, 15},
        {"hidden", 32, ALL_SHOWN, CELL_HEIGHT, -1},
        {"thin bar, blinked off", 12, CURSOR_OFF, CELL_HEIGHT, -1},
        {"block, blinked off", 0, CURSOR_OFF, CELL_HEIGHT, -1},
        {"block while text blinks off", 0, TEXT_HIDDEN, 0, 15},
    };
    for (const Case& c : cases) {
        Screen screen = blank_screen();
        // A space lights no pixel of its own, so all light green in the cell comes from the
        // cursor.
        screen.at(7, 9) = Cell{' ', 0x1A};  // light green on blue
        screen.cursor_column = 7;
        screen.cursor_row = 9;
        screen.cursor_start_line = c.start_line;
        // The end line is 13 in every case, yet a start line of 0 must fill the cell down to row
        // 15.
        screen.cursor_end_line = 13;
        Picture picture;
        draw_picture(screen, c.phase, picture);
        for (int y = 0; y < CELL_HEIGHT; ++y)
            for (int x = 0; x < CELL_WIDTH; ++x) {
                bool covered = y >= c.first_covered_row && y <= c.last_covered_row;
                Pixel want = covered ? opaque(0x55FF55) : opaque(0x0000AA);
                ASSERT_EQ(pixel_of(picture, 7, 9, x, y), want) << c.name << " at " << x << "," << y;
            }
        // Only the cursor's cell.
        EXPECT_EQ(pixel_of(picture, 8, 9, 4, 15), opaque(0x000000)) << c.name;
    }
}

TEST(Picture, OneCellDrawnAloneMatchesTheWholePicture) {
    Screen screen = blank_screen();
    // The multiplied index wraps in the byte, giving a wide mix of characters and attributes,
    // blinking ones among them: cell 40 gets character 280 - 256 = 24. The block cursor set below
    // makes the single-cell drawing prove that it draws the cursor too.
    for (int i = 0; i < SCREEN_COLUMNS * SCREEN_ROWS; ++i)
        screen.cells[static_cast<std::size_t>(i)] =
            Cell{static_cast<std::uint8_t>(i * 7), static_cast<TextAttribute>(i * 13)};
    screen.cursor_column = 40;
    screen.cursor_row = 13;
    screen.cursor_start_line = 0;
    for (BlinkPhase phase : {ALL_SHOWN, TEXT_HIDDEN, CURSOR_OFF}) {
        Picture whole, by_cells;
        draw_picture(screen, phase, whole);
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            for (int column = 1; column <= SCREEN_COLUMNS; ++column)
                draw_picture_cell(screen, column, row, phase, by_cells);
        ASSERT_EQ(whole.pixels, by_cells.pixels);
    }
}

TEST(Picture, BlinkPhasesFollowTheVgaFrames) {
    // 70 frames a second: text 16 frames shown, 16 hidden; the cursor 8 and 8.
    struct Case {
        std::int64_t time_us;
        BlinkPhase phase;
    };
    // The frame is the time times 70 over a million, rounded down: 114285 us gives 7.99995, still
    // frame 7, and 114286 gives frame 8. At frame 24 text and cursor are both in their hidden
    // halves. A negative time must show both.
    const Case cases[] = {
        {0, {true, true}},
        {114'285, {true, true}},         // frame 7
        {114'286, {true, false}},        // frame 8
        {228'571, {true, false}},        // frame 15
        {228'572, {false, true}},        // frame 16
        {342'858, {false, false}},       // frame 24
        {457'143, {true, true}},         // frame 32: a whole cycle
        {-5'000, {true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(blink_phase_at(c.time_us), c.phase) << c.time_us;

    // Every change is announced, none early, and the phase holds in between.
    std::int64_t t = 0;
    // Forty changes are 320 frames, or ten whole text cycles. The cursor turns at every change,
    // since the text's 16-frame turns fall on every second one of the cursor's.
    for (int change = 0; change < 40; ++change) {
        std::int64_t next = next_blink_change_us(t);
        ASSERT_GT(next, t);
        EXPECT_EQ(blink_phase_at(next - 1), blink_phase_at(t)) << next;
        EXPECT_NE(blink_phase_at(next).cursor_shown, blink_phase_at(t).cursor_shown) << next;
        t = next;
    }
    // Rounding each change to a microsecond must not add up: after 40 steps the time is still
    // within 1 us of the exact 4571428.6.
    EXPECT_NEAR(static_cast<double>(t), 40 * 8 * 1e6 / 70, 1.0);
}

TEST(PngFile, WrittenPictureReadsBackPixelForPixel) {
    Screen screen = blank_screen();
    screen.at(1, 1) = Cell{0xDB, 0x0C};
    screen.at(80, 25) = Cell{'Z', 0x5E};
    Picture picture;
    draw_picture(screen, ALL_SHOWN, picture);
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("kroupel-png-test-" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(write_png(path, picture));
    PngImage image;
    ASSERT_TRUE(read_png(path, image));
    std::filesystem::remove(path);
    EXPECT_EQ(image.width, PICTURE_WIDTH);
    EXPECT_EQ(image.height, PICTURE_HEIGHT);
    EXPECT_EQ(image.pixels, picture.pixels);

    // A path that cannot be opened is reported by false, for writing and reading alike.
    EXPECT_FALSE(write_png("/nonexistent-folder/x.png", picture));
    EXPECT_FALSE(read_png("/nonexistent-folder/x.png", image));
}

}  // namespace
}  // namespace kroupel
