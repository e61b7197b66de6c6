// Blinking text drawn by the device on a terminal that does not blink.
#include "frontends/terminal/drawn_blink.h"

#include <gtest/gtest.h>

#include <string>

namespace kroupel {
namespace {

TEST(DrawnBlink, WhichTerminalsBlinkThemselves) {
    // The loaded description (term) and the two environment values are separate inputs, so a row
    // can make them disagree: xterm-256color's description blinks with its own TERM, yet
    // TERM=xterm-kitty or a window id of "3" turns the answer to false. An empty window id counts
    // the same as none.
    struct Case {
        std::string term;
        const char* term_variable;
        const char* kitty_window_id;
        bool blinks;
    };
    const Case cases[] = {
        {"xterm-256color", "xterm-256color", nullptr, true},
        {"putty", "putty", nullptr, true},
        {"linux", "linux", nullptr, true},
        {"vt100", "vt100", nullptr, true},
        {"kitty", "kitty", nullptr, false},                    // no blink in its description
        {"linux-16color", "linux-16color", nullptr, false},    // not with colours (ncv)
        {"xterm-256color", "xterm-kitty", nullptr, false},     // kitty's own type
        {"xterm-256color", "xterm-256color", "3", false},      // inside kitty
        {"xterm-256color", "xterm-256color", "", true},
        {"ansi", "ansi", nullptr, true},
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps;
        // ASSERT ends the whole test here, later rows included: without a loaded description the
        // answer below would mean nothing.
        ASSERT_TRUE(load_terminal_capabilities(c.term.c_str(), caps)) << c.term;
        EXPECT_EQ(terminal_blinks(caps, c.term_variable, c.kitty_window_id), c.blinks)
            << c.term << " TERM=" << c.term_variable << " KITTY_WINDOW_ID=" << (c.kitty_window_id ? c.kitty_window_id : "(unset)");
    }
}

TEST(DrawnBlink, TheHiddenHalfBlanksOnlyWhatShowsAGlyph) {
    // Bit 7 of the attribute is the blink, bits 4 to 6 the background and the low four the
    // foreground. Both halves lose bit 7: 0x8E becomes 0x0E. The hidden half also turns the
    // character into a space, unless foreground equals background, as in 0x91.
    struct Case {
        Cell cell;
        Cell shown, hidden;
    };
    const Case cases[] = {
        {{'A', 0x8E}, {'A', 0x0E}, {' ', 0x0E}},
        {{0xDB, 0xCF}, {0xDB, 0x4F}, {' ', 0x4F}},  // the block: its background shows
        {{'A', 0x0E}, {'A', 0x0E}, {'A', 0x0E}},    // not blinking
        {{' ', 0x8E}, {' ', 0x0E}, {' ', 0x0E}},    // nothing to hide
        {{'A', 0x99}, {'A', 0x19}, {' ', 0x19}},
        {{'A', 0x91}, {'A', 0x11}, {'A', 0x11}},    // in its own background colour
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.at(7, 3) = c.cell;
        screen.cursor_column = 9;
        Screen shown = with_blink_drawn(screen, true), hidden = with_blink_drawn(screen, false);
        std::string name = std::to_string(int(c.cell.ch)) + "/" + std::to_string(int(c.cell.attribute));
        EXPECT_EQ(shown.at(7, 3), c.shown) << name;
        EXPECT_EQ(hidden.at(7, 3), c.hidden) << name;
        EXPECT_EQ(hidden.cursor_column, 9);
        // The blink bit alone is not enough: a space with 0x8E gives two equal halves, so the
        // screen must report no blinking text.
        EXPECT_EQ(shows_blinking_text(screen), c.shown != c.hidden) << name;
        EXPECT_FALSE(shows_blinking_text(shown)) << name;
    }
}

}  // namespace
}  // namespace kroupel
