/*
 * Tells whether a terminal blinks text by itself, and builds either phase of the blink as a screen
 * without blink attributes.
 */
#include "frontends/terminal/drawn_blink.h"

#include <algorithm>
#include <cstring>

#include "console/text_attribute.h"
#include "frontends/picture/picture_changes.h"

namespace kroupel {

bool terminal_blinks(const TerminalCapabilities& capabilities, const char* term, const char* kitty_window_id) {
    if (capabilities.blink.empty()) return false;
    // ncv lists attributes that cannot be combined with colours, so without colours it does not
    // rule blink out.
    if ((capabilities.ncv & NCV_BLINK) && color_depth(capabilities) != ColorDepth::None) return false;
    // kitty takes the blink attribute and draws it still.
    if (term != nullptr && std::strncmp(term, "xterm-kitty", 11) == 0) return false;
    // This catches kitty under another terminal name; an empty id counts as unset.
    if (kitty_window_id != nullptr && *kitty_window_id != '\0') return false;
    return true;
}

Screen with_blink_drawn(const Screen& screen, bool text_shown) {
    Screen drawn = screen;
    for (Cell& cell : drawn.cells) {
        if (!blinks(cell.attribute)) continue;
        if (!text_shown && blinks_visibly(cell)) cell.ch = ' ';
        // Cleared in both phases, so the terminal is not asked to blink too.
        cell.attribute = static_cast<TextAttribute>(cell.attribute & ~BLINK_BIT);
    }
    return drawn;
}

bool shows_blinking_text(const Screen& screen) {
    return std::any_of(screen.cells.begin(), screen.cells.end(), [](const Cell& cell) { return blinks_visibly(cell); });
}

}  // namespace kroupel
