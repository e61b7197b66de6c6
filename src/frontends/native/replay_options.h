// --verify NAME checks a recorded game on the virtual device. NAME is a
// file, "last" (the latest game) or "best:N" (the game of row N of the best
// players). The options themselves are rows of the start-up's table.
#pragma once

#include <string>

#include "startup/launch_options.h"

namespace kroupel {

// Prints the verdict; the exit code of --verify.
int verify_named_game(const std::string& name, const LaunchOptions& options);

}  // namespace kroupel
