/*
 * Checks the string that cursor_motion returns for a move between two cells, given a terminal's
 * motion strings. Rows and columns count from 0, and %i in the addresses makes them count from 1.
 * The first test gives every string to pick from, the second the full address alone.
 */
#include "frontends/terminal/cursor_motion.h"

#include <gtest/gtest.h>

namespace kroupel {
namespace {

// xterm's strings.
CursorMotions xterm_motions() {
    CursorMotions m;
    m.address = "\x1b[%i%p1%d;%p2%dH";
    m.column_address = "\x1b[%i%p1%dG";
    m.row_address = "\x1b[%i%p1%dd";
    m.left_one = "\b";
    m.left = "\x1b[%p1%dD";
    m.right = "\x1b[%p1%dC";
    m.up_one = "\x1b[A";
    m.up = "\x1b[%p1%dA";
    m.down_one = "\n";
    m.down = "\x1b[%p1%dB";
    return m;
}

TEST(CursorMotion, TakesTheShortestWayTheTerminalOffers) {
    struct Case {
        int from_row, from_column, row, column;
        std::string_view expected;
    };
    // The fewest bytes win: three columns left are "\b\b\b" (3) against "\x1b[3D" (4). Four
    // columns left tie at 4 bytes, and the single parameterized string is expected. From column 40
    // to 2, "\x1b[3G" (4) beats "\x1b[38D" (5).
    const Case cases[] = {
        {12, 40, 12, 40, ""},
        {-1, -1, 12, 39, "\x1b[13;40H"},  // from nowhere known: the address
        {12, 40, 12, 37, "\b\b\b"},
        {12, 40, 12, 36, "\x1b[4D"},
        {12, 40, 12, 2, "\x1b[3G"},
        {12, 40, 12, 43, "\x1b[3C"},  // never cuf1, which may overwrite
        {12, 40, 13, 39, "\n\b"},
        {12, 40, 11, 40, "\x1b[A"},
        {12, 40, 3, 40, "\x1b[4d"},
        {12, 40, 3, 7, "\x1b[4;8H"},
        {0, 79, 24, 0, "\x1b[25;1H"},
    };
    CursorMotions m = xterm_motions();
    for (const Case& c : cases)
        EXPECT_EQ(cursor_motion(m, c.from_row, c.from_column, c.row, c.column), c.expected)
            << c.from_row << "," << c.from_column << " to " << c.row << "," << c.column;
}

TEST(CursorMotion, WithoutRelativeStringsUsesTheAddress) {
    CursorMotions m;
    m.address = "\x1b[%i%p1%d;%p2%dH";
    EXPECT_EQ(cursor_motion(m, 12, 40, 12, 39), "\x1b[13;40H");
    EXPECT_EQ(cursor_motion(m, 12, 40, 13, 40), "\x1b[14;41H");
}

}  // namespace
}  // namespace kroupel
