// The game in a desktop window of its own.
#pragma once

#include "startup/start_up.h"

namespace kroupel {

// Runs the program in a window; exits with code 1 when none can be opened.
int run_in_window(Run& run, const LaunchOptions& options);

}  // namespace kroupel
