// When the program's time stands still because nobody can see it or play:
// its window is minimised (or the page hidden), or the focus it had has gone
// to another window. A window that never had the focus, as on an X server
// without a window manager to give it, plays on. A plain rule over what the
// desktop said last, so that the window and the page decide alike.
#pragma once

namespace kroupel {

struct OutOfSight {
    bool had_focus = false;
    bool focused = false;
    bool minimised = false;  // or hidden

    void focus_gained() { had_focus = focused = true; }
    void focus_lost() { focused = false; }
    void minimise() { minimised = true; }
    void restore() { minimised = false; }

    bool stands_still() const { return minimised || (had_focus && !focused); }
};

}  // namespace kroupel
