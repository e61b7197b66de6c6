#include "frontends/terminal/terminal_type.h"

// Functions only; term.h names every capability by a macro, so it stays in
// this file.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace kroupel {

const char* terminal_type_problem(int fd) {
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK) return "cannot use the terminal type";
    // Every frame is drawn by moving the cursor; without that (a "dumb"
    // terminal) each one would land on the line after the last.
    const char* move = tigetstr("cup");
    bool addressable = move != nullptr && move != reinterpret_cast<const char*>(-1);
    del_curterm(cur_term);
    if (!addressable) return "cannot move the cursor on the terminal type";
    return nullptr;
}

}  // namespace kroupel
