// The game in a desktop window of its own.
#pragma once

#include "startup/start_up.h"

namespace kroupel {

class FileStore;

// Runs the program in a window; exits with code 1 when none can be opened.
// The store is the run's (none with --no-save), for what it tells.
int run_in_window(Run& run, const LaunchOptions& options, FileStore* store);

}  // namespace kroupel
