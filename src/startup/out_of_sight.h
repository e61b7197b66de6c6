// When the program's time stands still because nobody can see it or play:
// its window is minimised or unmapped (or the page hidden), or the focus it
// had has gone to another window. A window that never had the focus, as on
// an X server without a window manager to give it, plays on; and one shown
// again plays on whether or not anything gives it the focus back, since
// nothing may (a bare X server maps it again and says no more). A plain rule
// over what the desktop said last, so that the window and the page decide
// alike.
#pragma once

namespace kroupel {

struct OutOfSight {
    bool had_focus = false;
    bool focused = false;
    bool minimised = false;  // or hidden

    void focus_gained() { had_focus = focused = true; }
    void focus_lost() { focused = false; }
    void minimise() { minimised = true; }
    // In sight again: the focus it had before is forgotten, so that only a
    // focus it gets and loses from now on stands it still.
    void restore() {
        if (minimised) had_focus = focused;
        minimised = false;
    }

    bool stands_still() const { return minimised || (had_focus && !focused); }
};

}  // namespace kroupel
