/*
 * Pins down the bytes that take a terminal from one pen to another. A table pairs two pens with
 * the exact escape sequences expected, run against one set of xterm strings, and a second test
 * takes one of those strings away. An empty result means nothing needs sending; nullopt means the
 * change cannot be made.
 */
#include "frontends/terminal/pen_change.h"

#include <gtest/gtest.h>

namespace kroupel {
namespace {

PenStrings xterm_pen_strings() {
    PenStrings s;
    s.plain = "\x1b(B\x1b[m";
    // The terminfo conditionals choose the form by colour number: 2 gives 32, 15 gives 97 (9, then
    // 15 - 8 = 7), and 16 or more gives 38;5;n.
    s.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    s.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    s.bold = "\x1b[1m";
    s.blink = "\x1b[5m";
    s.reverse = "\x1b[7m";
    return s;
}

Pen pen(short foreground, short background, bool bold = false, bool blink = false) {
    Pen p;
    p.foreground = foreground;
    p.background = background;
    p.bold = bold;
    p.blink = blink;
    return p;
}

TEST(PenChange, ChangesOnlyWhatDiffers) {
    struct Case {
        const char* name;
        Pen from, to;
        std::string_view expected;
    };
    // Turning bold or blink off goes through plain, which drops the colours too, so both are sent
    // again even where one is unchanged.
    const Case cases[] = {
        {"same", pen(15, 0), pen(15, 0), ""},
        {"foreground", pen(10, 0), pen(15, 0), "\x1b[97m"},
        {"background", pen(15, 0), pen(15, 4), "\x1b[44m"},
        {"both", pen(11, 1), pen(2, 4), "\x1b[32m\x1b[44m"},
        {"from not known", Pen{}, pen(7, 0), "\x1b[37m\x1b[40m"},
        {"bold on", pen(7, 0), pen(7, 0, true), "\x1b[1m"},
        {"bold off: all anew", pen(7, 0, true), pen(2, 0), "\x1b(B\x1b[m\x1b[32m\x1b[40m"},
        {"blink on", pen(7, 1, true), pen(7, 1, true, true), "\x1b[5m"},
        {"blink off", pen(7, 1, true, true), pen(7, 1, true), "\x1b(B\x1b[m\x1b[1m\x1b[37m\x1b[41m"},
        {"no colours", Pen{}, pen(-1, -1, true), "\x1b[1m"},
    };
    PenStrings s = xterm_pen_strings();
    for (const Case& c : cases) EXPECT_EQ(pen_change(s, c.from, c.to), std::string(c.expected)) << c.name;
}

// A missing string matters where the change needs it: with blink null, turning blink on fails, yet
// a new foreground still works.
TEST(PenChange, NothingWhenTheTerminalLacksAString) {
    PenStrings s = xterm_pen_strings();
    s.blink = nullptr;
    EXPECT_EQ(pen_change(s, pen(7, 0), pen(7, 0, false, true)), std::nullopt);
    EXPECT_EQ(pen_change(s, pen(7, 0), pen(2, 0)), std::string("\x1b[32m"));
}

}  // namespace
}  // namespace kroupel
