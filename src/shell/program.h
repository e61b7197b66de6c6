// The whole run of the program: start-up, title, main menu loop, shutdown.
#pragma once

#include "console/console.h"
#include "state/run_state.h"

namespace kroupel {

// Never returns: shutdown ends the program through exit_program(0).
[[noreturn]] void run_program(Console& console, RunState& state);

}  // namespace kroupel
