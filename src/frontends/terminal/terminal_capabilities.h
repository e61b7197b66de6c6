// What a terminal type can do, as its description (terminfo) tells it:
// read once, copied, then used without the description library's state.
#pragma once

#include <string>

#include "frontends/terminal/cell_style.h"
#include "frontends/terminal/cursor_motion.h"
#include "frontends/terminal/pen_change.h"

namespace kroupel {

// Bits of ncv: attributes the terminal cannot show together with colours.
inline constexpr int NCV_REVERSE = 4;
inline constexpr int NCV_BLINK = 8;
inline constexpr int NCV_BOLD = 32;

// The largest size a description may give (lines#, cols#); beyond, it
// gives none.
inline constexpr int LARGEST_DESCRIBED_SIZE = 9999;

struct TerminalCapabilities {
    // Strings by their terminfo names; empty where the terminal has none,
    // or where a string would not expand.
    std::string cup, hpa, vpa, cub1, cub, cuf, cuu1, cuu, cud, cud1;
    std::string sgr0, setaf, setab, bold, blink, rev;
    std::string rmam, smam, ich1, ich, smir, rmir, csr, clear, ed;
    std::string civis, cnorm, cvvis, Ss, Se, smcup, rmcup;
    bool am = false, xenl = false, msgr = false;
    int colors = 0;
    int ncv = 0;
    int lines = 0, cols = 0;  // 0: the description gives no size
    bool direct_color = false;  // colours by RGB value beyond the first 8
};

// Reads the description of the type in TERM (term_name null) or of the
// one named; false when there is none.
bool load_terminal_capabilities(const char* term_name, TerminalCapabilities& capabilities);

// The colours the device draws with on this terminal.
ColorDepth color_depth(const TerminalCapabilities& capabilities);

// Whether the PC's own colours go out by their RGB values: the terminal
// takes 24-bit colour, as COLORTERM says (truecolor or 24bit) or its
// description does (a direct-colour one), and the player has not turned it
// off (KROUPEL_NO_TRUECOLOR set and not empty). Arguments are the
// variables' values, null when unset.
bool takes_pc_colors(const TerminalCapabilities& capabilities, const char* colorterm,
                     const char* turned_off);

// The motion and pen strings, pointing into capabilities.
CursorMotions cursor_motions(const TerminalCapabilities& capabilities, bool line_feed_adds_return);
PenStrings pen_strings(const TerminalCapabilities& capabilities);

}  // namespace kroupel
