// Blinking text on a terminal that does not blink (its description has no
// blink, or it ignores it): the device blinks those cells itself, at the
// VGA's rate and in its phase, as the window shows them.
#pragma once

#include "console/screen.h"
#include "frontends/terminal/terminal_capabilities.h"

namespace kroupel {

// Whether the terminal shows the blink attribute with the colours the
// device uses: it has the string, its ncv does not forbid it, and it is not
// a terminal known to ignore it (kitty: TERM xterm-kitty, or
// KITTY_WINDOW_ID set). term and kitty_window_id are the variables'
// values, null when unset.
bool terminal_blinks(const TerminalCapabilities& capabilities, const char* term, const char* kitty_window_id);

// The screen as it looks in one half of the blink cycle, for a terminal
// that does not blink: no blink attribute anywhere, and in the half where
// blinking text is hidden, a blinking cell that shows a glyph is a blank in
// its colours.
Screen with_blink_drawn(const Screen& screen, bool text_shown);

// Whether some cell's look changes with the blink cycle.
bool shows_blinking_text(const Screen& screen);

}  // namespace kroupel
