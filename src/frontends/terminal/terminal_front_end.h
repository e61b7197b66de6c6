// The game in the terminal it was started from.
#pragma once

#include "frontends/native/launch_options.h"

namespace kroupel {

// Runs the program on the terminal; returns only with an exit code when the
// terminal cannot be used.
int run_in_terminal(const LaunchOptions& options);

// What --help adds for the terminal.
extern const char* const TERMINAL_HELP;

}  // namespace kroupel
