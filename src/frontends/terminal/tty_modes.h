// The tty's modes: the game's (keys one by one, no echo, Ctrl-S, Ctrl-Q,
// Ctrl-V and Ctrl-O as keys) and the user's own, given back at the end.
#pragma once

#include <termios.h>

namespace kroupel {

struct TtyModes {
    termios original{};
    bool saved = false;
};

TtyModes save_tty_modes(int fd);
void set_game_modes(int fd, const TtyModes& modes);
void restore_tty_modes(int fd, const TtyModes& modes);

// Whether the tty's output turns a line feed into a carriage return and a
// line feed (then "\n" does not move straight down).
bool line_feed_adds_return(int fd);

// What libraries print on standard error must not land on the game's
// screen: it goes to /dev/null while the game runs. Returns the saved
// descriptor (-1: nothing to give back).
int silence_stderr();
void restore_stderr(int saved);

}  // namespace kroupel
