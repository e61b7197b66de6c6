#include "frontends/terminal/cell_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "frontends/terminal/cp437_ascii.h"

namespace kroupel {
namespace {

TEST(CellStyle, DosColoursOnSixteenAndEightColourTerminals) {
    // Terminal colours: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
    // 6 cyan, 7 light grey, 8..15 their bright versions.
    struct Case {
        TextAttribute attribute;
        short fg16, fg8;
        bool bold8;
        short bg;
    };
    const Case cases[] = {
        {0x07, 7, 7, false, 0},   // light grey on black
        {0x70, 0, 0, false, 7},   // the highlight: black on light grey
        {0x01, 4, 4, false, 0},   // DOS blue is the terminal's 4
        {0x04, 1, 1, false, 0},   // DOS red is the terminal's 1
        {0x06, 3, 3, false, 0},   // brown is the terminal's dark yellow
        {0x03, 6, 6, false, 0},   // cyan
        {0x05, 5, 5, false, 0},   // magenta
        {0x02, 2, 2, false, 0},   // green
        {0x08, 8, 0, true, 0},    // dark grey: bold black on 8 colours
        {0x0B, 14, 6, true, 0},   // light cyan
        {0x0C, 9, 1, true, 0},    // light red
        {0x0E, 11, 3, true, 0},   // yellow
        {0x0F, 15, 7, true, 0},   // white
        {0x1E, 11, 3, true, 4},   // yellow on blue
        {0x4F, 15, 7, true, 1},   // white on red
        {0x6F, 15, 7, true, 3},   // white on brown
        {0x30, 0, 0, false, 6},   // black on cyan
    };
    for (const Case& c : cases) {
        CellStyle sixteen = cell_style(c.attribute, ColorDepth::Sixteen);
        EXPECT_EQ(sixteen.foreground, c.fg16) << int(c.attribute);
        EXPECT_EQ(sixteen.background, c.bg) << int(c.attribute);
        EXPECT_FALSE(sixteen.bold) << int(c.attribute);
        CellStyle eight = cell_style(c.attribute, ColorDepth::Eight);
        EXPECT_EQ(eight.foreground, c.fg8) << int(c.attribute);
        EXPECT_EQ(eight.background, c.bg) << int(c.attribute);
        EXPECT_EQ(eight.bold, c.bold8) << int(c.attribute);
        EXPECT_FALSE(sixteen.blink || eight.blink || sixteen.blank || eight.blank) << int(c.attribute);
    }
}

TEST(CellStyle, AllEightBackgroundsAreDistinct) {
    std::array<short, 8> backgrounds{};
    for (int bg = 0; bg < 8; ++bg)
        backgrounds[bg] = cell_style(TextAttribute(bg << 4 | 0x0F), ColorDepth::Eight).background;
    std::sort(backgrounds.begin(), backgrounds.end());
    EXPECT_EQ(backgrounds, (std::array<short, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(CellStyle, BlinkAndGlyphsInTheirOwnColour) {
    CellStyle blinking = cell_style(0x8F, ColorDepth::Sixteen);  // blinking white
    EXPECT_TRUE(blinking.blink);
    EXPECT_EQ(blinking.foreground, 15);
    EXPECT_TRUE(cell_style(0xF0, ColorDepth::Eight).blink);

    // A dark glyph on its own colour cannot be seen: a space in that colour.
    for (TextAttribute a : {TextAttribute(0x00), TextAttribute(0x11), TextAttribute(0x77)}) {
        for (ColorDepth depth : {ColorDepth::Sixteen, ColorDepth::Eight}) {
            CellStyle style = cell_style(a, depth);
            EXPECT_TRUE(style.blank) << int(a);
            EXPECT_NE(style.foreground, style.background) << int(a);  // a pair that exists
        }
    }
    // Dark grey on black is a visible glyph, also as bold black.
    EXPECT_FALSE(cell_style(0x08, ColorDepth::Eight).blank);
}

TEST(CellStyle, WithoutColoursLightBackgroundsAreReversed) {
    EXPECT_TRUE(cell_style(0x70, ColorDepth::None).reverse);
    EXPECT_TRUE(cell_style(0x1F, ColorDepth::None).reverse);
    EXPECT_FALSE(cell_style(0x07, ColorDepth::None).reverse);
    EXPECT_TRUE(cell_style(0x0F, ColorDepth::None).bold);
    EXPECT_TRUE(cell_style(0x87, ColorDepth::None).blink);
}

TEST(CellStyle, InAsciiTheFullBlockIsAReverseVideoSpaceApartFromTheHead) {
    // The wall (white block) and the head ('#'), on every colour depth.
    for (ColorDepth depth : {ColorDepth::Sixteen, ColorDepth::Eight, ColorDepth::None}) {
        CellStyle wall = ascii_cell_style(0xDB, 0x0F, depth);
        EXPECT_TRUE(wall.reverse);
        EXPECT_FALSE(wall.blank);
        EXPECT_EQ(wall.foreground, cell_style(0x0F, depth).foreground) << "the block's own colour";
        EXPECT_FALSE(ascii_cell_style('#', 0x0F, depth).reverse);
        // The block on a light background without colours stays light.
        EXPECT_TRUE(ascii_cell_style(0xDB, 0x70, depth).reverse);
    }
    // A dark block on its own colour is unseen, as on the PC: a plain space.
    CellStyle unseen = ascii_cell_style(0xDB, 0x11, ColorDepth::Sixteen);
    EXPECT_TRUE(unseen.blank);
    EXPECT_FALSE(unseen.reverse);
}

TEST(Cp437Ascii, EveryCharacterHasAPrintableStandIn) {
    for (int byte = 0; byte < 256; ++byte) {
        char ch = CP437_TO_ASCII[byte];
        EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << byte;
        if (byte >= 0x20 && byte <= 0x7E) {
            EXPECT_EQ(ch, byte);
        }
    }
    EXPECT_EQ(CP437_TO_ASCII[0xDB], ' ');  // full block: a reverse-video space
    EXPECT_EQ(CP437_TO_ASCII[0xA0], 'a');  // á
    EXPECT_EQ(CP437_TO_ASCII[0xA1], 'i');  // í
    EXPECT_EQ(CP437_TO_ASCII[0xCD], '=');  // double horizontal line
    EXPECT_EQ(CP437_TO_ASCII[0xBA], '|');  // double vertical line
    EXPECT_EQ(CP437_TO_ASCII[0xC9], '+');  // a corner
    // Poison stays apart from food, head, body and free cells.
    for (char other : {'O', '#', '*', ' '}) EXPECT_NE(CP437_TO_ASCII[0xB2], other);
}

}  // namespace
}  // namespace kroupel
