// The game in the terminal it was started from.
#pragma once

#include "startup/start_up.h"

namespace kroupel {

// Why the game cannot be played here (no terminal), or null.
const char* terminal_cannot_start();

class FileStore;

// Runs the program on the terminal, to its end. What the store could not
// keep it tells itself at the end, once the terminal is given back.
int run_in_terminal(Run& run, const LaunchOptions& options, FileStore* store);

// What --help adds for the terminal.
extern const char* const TERMINAL_HELP;

}  // namespace kroupel
