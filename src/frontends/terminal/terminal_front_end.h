// The game in the terminal it was started from.
#pragma once

#include "startup/start_up.h"

namespace kroupel {

// Why the game cannot be played here (no terminal), or null.
const char* terminal_cannot_start();

// Runs the program on the terminal, to its end.
int run_in_terminal(Run& run, const LaunchOptions& options);

// What --help adds for the terminal.
extern const char* const TERMINAL_HELP;

}  // namespace kroupel
