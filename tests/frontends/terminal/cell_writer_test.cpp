// The cell writer over real terminal descriptions, without a terminal: the
// bytes it makes for screens, and what a step of the creature costs.
#include "frontends/terminal/cell_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/board_glyphs.h"
#include "frontends/picture/picture.h"
#include "frontends/terminal/terminal_string.h"

namespace kroupel {
namespace {

TerminalCapabilities load(const std::string& term) {
    TerminalCapabilities caps;
    EXPECT_TRUE(load_terminal_capabilities(term.c_str(), caps)) << term;
    return caps;
}

Screen blank_screen(TextAttribute attribute = 0x07) {
    Screen screen;
    for (Cell& cell : screen.cells) cell = {' ', attribute};
    screen.cursor_start_line = 0x20;  // hidden, as in play
    return screen;
}

// What the writer sends to draw `wanted` on a cleared 80x25 terminal.
std::string first_drawing(const TerminalCapabilities& caps, bool unicode, const Screen& wanted,
                          bool pc_colors = false) {
    CellWriter writer(caps, unicode, true, pc_colors);
    writer.set_terminal_size(25, 80);
    std::string out;
    writer.clear(out);
    out.clear();
    writer.draw(out, nullptr, wanted);
    return out;
}

Screen one_cell(int column, int row, std::uint8_t ch, TextAttribute attribute) {
    Screen screen = blank_screen();
    screen.at(column, row) = {ch, attribute};
    return screen;
}

TEST(CellWriter, ColoursAndAttributesAsEachTerminalCanShowThem) {
    struct Case {
        const char* name;
        std::string term;
        bool unicode;
        Cell cell;
        std::vector<std::string> sent, not_sent;
    };
    const Case cases[] = {
        // Bright blue on blue with 8 colours: bold and the same colour twice.
        {"bright on its own base", "linux", true, {'A', 0x19}, {"\x1b[1m", "\x1b[34m", "\x1b[44m"}, {}},
        {"bright on its own base", "putty", true, {'A', 0x19}, {"\x1b[1m", "\x1b[34m", "\x1b[44m"}, {}},
        // The PC's bright colours by value on a direct-colour terminal,
        // the dark ones by their index.
        {"direct bright", "xterm-direct", true, {'A', 0x1F}, {"38:2::255:255:255", "\x1b[44m"}, {"38:2::0:0:15"}},
        {"direct grey", "xterm-direct", true, {'A', 0x08}, {"38:2::85:85:85"}, {}},
        {"direct dark", "xterm-direct", true, {'A', 0x47}, {"\x1b[37m", "\x1b[41m"}, {}},
        {"direct bright", "tmux-direct", true, {'A', 0x0E}, {"38:2::255:255:85"}, {}},
        // putty cannot show reverse video with colours: the full block in
        // ASCII is a space in the colours swapped.
        {"reverse swapped", "putty", false, {0xDB, 0x02}, {"\x1b[30m", "\x1b[42m"}, {"\x1b[7m"}},
        {"reverse kept", "xterm", false, {0xDB, 0x02}, {"\x1b[7m", "\x1b[32m", "\x1b[40m"}, {}},
        // Its ncv names blink: the colours come without it.
        {"no blink with colours", "linux-16color", true, {'A', 0x9E}, {}, {"\x1b[5m"}},
        {"blink", "linux", true, {'A', 0x9E}, {"\x1b[5m"}, {}},
        // Padding is never sent.
        {"no padding", "vt100", false, {'A', 0x0F}, {"\x1b[1m"}, {"$<"}},
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps = load(c.term);
        std::string out = first_drawing(caps, c.unicode, one_cell(10, 5, c.cell.ch, c.cell.attribute));
        for (const std::string& s : c.sent)
            EXPECT_NE(out.find(s), std::string::npos) << c.name << " " << c.term << ": " << testing::PrintToString(out);
        for (const std::string& s : c.not_sent)
            EXPECT_EQ(out.find(s), std::string::npos) << c.name << " " << c.term << ": " << testing::PrintToString(out);
    }
}

// A cell that draws nothing in its foreground (a space, NUL, 0xFF, or a
// glyph in its own background colour) goes out without blink or bold:
// terminals that show blink as a bright background would light it.
TEST(CellWriter, ACellThatShowsNoGlyphGetsNoAttributeOfTheGlyph) {
    struct Case {
        Cell cell;
        bool lit;
    };
    const Case cases[] = {
        // Blank glyphs; glyphs in their own background colour.
        {{' ', 0x8F}, false},  {{0x00, 0x8F}, false}, {{0xFF, 0x8F}, false}, {{' ', 0x0F}, false},
        {{'A', 0x91}, false},  {{0xDB, 0xC4}, false}, {{'A', 0x80}, false},  {{0xDB, 0x00}, false},
        // Something lit: a bright glyph on its own base colour included.
        {{'A', 0x8F}, true},   {{0xB0, 0x8F}, true},  {{0xDB, 0x8F}, true},  {{'A', 0x0F}, true},
        {{'A', 0x99}, true},   {{'_', 0x8E}, true},   {{'A', 0x19}, true},   {{0xDB, 0xCC}, true},
    };
    struct Terminal {
        std::string term;
        bool unicode;
        bool bright_by_bold;  // its bright colours are bold ones
    };
    const Terminal terminals[] = {
        {"xterm-256color", true, false}, {"xterm-256color", false, false}, {"putty", true, true},
        {"putty-256color", true, false}, {"linux", true, true},            {"xterm", false, true},
        {"vt100", false, true},          {"xterm-direct", true, false},
    };
    for (const Terminal& t : terminals) {
        TerminalCapabilities caps = load(t.term);
        std::string blink_on = caps.blink, bold_on = caps.bold;
        ASSERT_FALSE(blink_on.empty()) << t.term;
        for (const Case& c : cases) {
            std::string name = t.term + (t.unicode ? " UTF-8 " : " C ") + std::to_string(int(c.cell.ch)) + "/" +
                               std::to_string(int(c.cell.attribute));
            std::string out = first_drawing(caps, t.unicode, one_cell(10, 5, c.cell.ch, c.cell.attribute));
            bool blinks = (c.cell.attribute & 0x80) != 0;
            bool bright = (c.cell.attribute & 0x08) != 0;
            EXPECT_EQ(out.find(blink_on) != std::string::npos, c.lit && blinks) << name << ": " << testing::PrintToString(out);
            EXPECT_EQ(out.find(bold_on) != std::string::npos, c.lit && bright && t.bright_by_bold)
                << name << ": " << testing::PrintToString(out);
        }
    }
}

// The blank rest of a row after a blinking text, drawn in the same
// attribute: the blink ends with the last glyph.
TEST(CellWriter, BlinkEndsWithTheLastGlyphOfABlinkingText) {
    for (const std::string term : {"putty", "rxvt", "xterm-256color"}) {
        TerminalCapabilities caps = load(term);
        Screen wanted = blank_screen(0x8F);
        const std::string text = "Stiskni";
        for (std::size_t k = 0; k < text.size(); ++k) wanted.at(int(k) + 1, 24) = {std::uint8_t(text[k]), 0x8F};
        std::string out = first_drawing(caps, true, wanted);
        std::size_t last_glyph = out.rfind('i');
        ASSERT_NE(last_glyph, std::string::npos);
        std::size_t after = out.find(' ', last_glyph);
        ASSERT_NE(after, std::string::npos) << term;
        std::size_t plain = out.rfind(caps.sgr0.substr(0, 3), after);
        EXPECT_TRUE(plain != std::string::npos && plain > last_glyph) << term << ": " << testing::PrintToString(out.substr(last_glyph));
        EXPECT_EQ(out.find(caps.blink, last_glyph), std::string::npos) << term;
    }
}

std::string rgb(bool foreground, std::uint32_t color) {
    return std::string(foreground ? "\x1b[38;2;" : "\x1b[48;2;") + std::to_string(color >> 16) + ";" +
           std::to_string((color >> 8) & 0xFF) + ";" + std::to_string(color & 0xFF) + "m";
}

// Where the terminal takes 24-bit colour, every one of the PC's colours,
// foreground and background, goes out as the VGA's own RGB value, black
// too; the terminal's palette is never asked.
TEST(CellWriter, ThePcsOwnColoursByTheirRgbValues) {
    for (const std::string term : {"xterm-256color", "xterm", "xterm-direct", "putty", "linux"}) {
        TerminalCapabilities caps = load(term);
        for (int background = 0; background < 8; ++background) {
            for (int foreground = 0; foreground < 16; ++foreground) {
                if (foreground == background) continue;  // drawn as a blank
                auto attribute = static_cast<TextAttribute>(background << 4 | foreground);
                std::string out = first_drawing(caps, true, one_cell(10, 5, 'A', attribute), true);
                std::size_t glyph = out.find('A');
                ASSERT_NE(glyph, std::string::npos);
                std::string before = out.substr(0, glyph);
                std::string name = term + " " + std::to_string(attribute);
                EXPECT_NE(before.find(rgb(true, VGA_PALETTE[foreground])), std::string::npos)
                    << name << ": " << testing::PrintToString(before.substr(before.rfind('H')));
                EXPECT_NE(before.find(rgb(false, VGA_PALETTE[background])), std::string::npos) << name;
                // Bright colours by value, never as bold.
                EXPECT_EQ(before.find("\x1b[1m"), std::string::npos) << name;
                for (int n = 0; n < 8; ++n)
                    for (const char* form : {"\x1b[3", "\x1b[4", "\x1b[9", "\x1b[10", "\x1b[38;5;", "\x1b[48;5;"})
                        EXPECT_EQ(before.find(form + std::to_string(n) + "m"), std::string::npos)
                            << name << ": palette colour " << testing::PrintToString(form) << n;
            }
        }
    }
    // Without: the terminal's own palette.
    TerminalCapabilities caps = load("xterm-256color");
    std::string out = first_drawing(caps, true, one_cell(10, 5, 'A', 0x19));
    EXPECT_NE(out.find("\x1b[94m\x1b[44mA"), std::string::npos) << testing::PrintToString(out);
    EXPECT_EQ(out.find("38;2"), std::string::npos);
}

TEST(TerminalCapabilities, ThePcsColoursWhereTheTerminalTakes24BitColour) {
    struct Case {
        std::string term;
        const char* colorterm;
        const char* turned_off;
        bool pc_colors;
    };
    const Case cases[] = {
        {"xterm-256color", "truecolor", nullptr, true},
        {"xterm-256color", "24bit", nullptr, true},
        {"xterm", "truecolor", nullptr, true},
        {"xterm-256color", nullptr, nullptr, false},
        {"xterm-256color", "", nullptr, false},
        {"xterm-256color", "yes", nullptr, false},
        {"xterm-256color", "TRUECOLOR ", nullptr, false},
        {"xterm-direct", nullptr, nullptr, true},
        {"tmux-direct", nullptr, nullptr, true},
        {"xterm-direct", "truecolor", "1", false},
        {"xterm-256color", "truecolor", "yes", false},
        {"xterm-256color", "truecolor", "", true},  // set but empty: not turned off
        {"vt100", "truecolor", nullptr, false},     // a type without colours
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps = load(c.term);
        EXPECT_EQ(takes_pc_colors(caps, c.colorterm, c.turned_off), c.pc_colors)
            << c.term << " " << (c.colorterm ? c.colorterm : "(unset)") << " " << (c.turned_off ? c.turned_off : "(unset)");
    }
}

TEST(CellWriter, ClearingMakesTheWholeTerminalTheScrollRegion) {
    struct Case {
        std::string term;
        int rows, columns;
        std::string region;  // empty: the type has none to set
    };
    const Case cases[] = {
        {"xterm-256color", 25, 80, "\x1b[1;25r"},
        {"vt100", 25, 80, "\x1b[1;25r"},  // its description says 24
        {"linux", 40, 120, "\x1b[1;40r"},
        {"ansi", 25, 80, ""},
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps = load(c.term);
        CellWriter writer(caps, true, true);
        writer.set_terminal_size(c.rows, c.columns);
        std::string out;
        writer.clear(out);
        if (c.region.empty()) EXPECT_EQ(out.find("r"), std::string::npos) << c.term;
        else EXPECT_NE(out.find(c.region), std::string::npos) << c.term << ": " << testing::PrintToString(out);
        // After it the first cell is placed by address, never relative to
        // a cursor that is not known.
        out.clear();
        writer.draw(out, nullptr, one_cell(1, 25, 'x', 0x07));
        EXPECT_NE(out.find("\x1b[1;1H"), std::string::npos) << c.term << ": " << testing::PrintToString(out.substr(0, 40));
    }
}

// The last cell of a terminal that scrolls when it is written.
TEST(CellWriter, TheLastCellNeverScrollsTheTerminal) {
    struct Case {
        std::string term;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"xterm", {"zy"}},                           // waits to wrap: written in place
        {"cygwin", {"z\by\b\x1b[@z"}},  // y pushed into place by inserting z
        {"ansi", {"z\x1b[Dy\x1b[D\x1b[1@z"}},
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps = load(c.term);
        Screen wanted = blank_screen();
        wanted.at(79, 25) = {'z', 0x07};
        wanted.at(80, 25) = {'y', 0x07};
        CellWriter writer(caps, true, true);
        writer.set_terminal_size(25, 80);
        std::string out;
        Screen before = blank_screen();
        writer.draw(out, &before, wanted);
        for (const std::string& s : c.sent)
            EXPECT_NE(out.find(s), std::string::npos) << c.term << ": " << testing::PrintToString(out);
    }
}

TEST(TerminalString, ParametersAreNumbersAndPaddingIsDropped) {
    struct Case {
        std::string_view format;
        bool numbers;
    };
    const Case cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", true},
        {"\x1b[%p1%{8}%-%dm", true},   // %- subtracts
        {"%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", true},
        {"%p1%'A'%+%c", true},
        {"\x1b[%p1%s", false},         // reads the number as an address
        {"%p1%:-5s", false},
        {"%p1%l%d", false},
        {"%p1%5.2s", false},
    };
    for (const Case& c : cases) EXPECT_EQ(takes_only_numbers(c.format), c.numbers) << testing::PrintToString(c.format);
    EXPECT_EQ(expand_terminal_string("\x1b[%p1%s", {1}), std::nullopt);
    EXPECT_EQ(expand_terminal_string(nullptr, {1}), std::nullopt);
    EXPECT_EQ(expand_terminal_string("\x1b[%i%p1%d;%p2%dH$<20000>", {4, 9}), "\x1b[5;10H");
    EXPECT_EQ(without_padding("a$<5>b$<20*/>c$<x>"), "abc$<x>");
}

// What a straight step of a long creature costs: the new head, the old head
// turned body and the freed tail cell, drawn from where the last step
// left the cursor. Over a slow link this is what the game costs.
TEST(CellWriter, AStraightStepOfALongCreatureTakesAFewBytes) {
    constexpr TextAttribute FIELD = 0x0F;
    struct Point {
        int column, row;
    };
    // Round a rectangle: left, up, right, down.
    std::vector<Point> path;
    for (int c = 60; c >= 6; --c) path.push_back({c, 12});
    for (int r = 11; r >= 5; --r) path.push_back({6, r});
    for (int c = 7; c <= 75; ++c) path.push_back({c, 5});
    for (int r = 6; r <= 20; ++r) path.push_back({75, r});
    constexpr std::size_t LENGTH = 26;

    auto screen_at = [&](std::size_t head) {
        Screen screen = blank_screen(FIELD);
        for (std::size_t k = head + 1 - LENGTH; k <= head; ++k)
            screen.at(path[k].column, path[k].row) = {k == head ? HEAD_GLYPH : BODY_GLYPH, FIELD};
        // The head is written last: the program's cursor stands after it.
        screen.cursor_column = path[head].column + 1;
        screen.cursor_row = path[head].row;
        return screen;
    };
    auto straight = [&](std::size_t head) {
        const Point &a = path[head - 2], &b = path[head - 1], &c = path[head];
        return b.column - a.column == c.column - b.column && b.row - a.row == c.row - b.row;
    };

    struct Case {
        std::string term;
        bool unicode;
        std::size_t largest = 20;
        bool pc_colors = false;
    };
    const Case cases[] = {
        {"xterm-256color", true}, {"xterm", true}, {"xterm-256color", false}, {"xterm", false},
        {"screen", true},         {"vt220", false}, {"vt100", false},         {"linux", true},
        {"putty", false},         {"xterm-direct", true},
        // Its single steps take 3 bytes each: the first step up after a
        // left-moving tail's step takes 23.
        {"ansi", true, 23},
        // The PC's own colours by RGB value.
        {"xterm-256color", true, 20, true}, {"xterm", false, 20, true}, {"xterm-direct", true, 20, true},
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps = load(c.term);
        CellWriter writer(caps, c.unicode, true, c.pc_colors);
        writer.set_terminal_size(25, 80);
        std::string out;
        writer.clear(out);
        Screen shown = screen_at(LENGTH - 1);
        writer.draw(out, nullptr, shown);
        std::vector<std::size_t> bytes;
        for (std::size_t head = LENGTH; head < path.size(); ++head) {
            Screen next = screen_at(head);
            out.clear();
            writer.draw(out, &shown, next);
            shown = next;
            if (straight(head)) bytes.push_back(out.size());
        }
        ASSERT_GT(bytes.size(), 100u);
        std::vector<std::size_t> sorted = bytes;
        std::sort(sorted.begin(), sorted.end());
        std::size_t median = sorted[sorted.size() / 2];
        EXPECT_LE(sorted.back(), c.largest) << c.term << (c.unicode ? " UTF-8" : " C") << (c.pc_colors ? " RGB" : "");
        EXPECT_LE(median, 12u) << c.term << (c.unicode ? " UTF-8" : " C") << (c.pc_colors ? " RGB" : "");
    }
}

}  // namespace
}  // namespace kroupel
