// The box that asks whether the player really wants to quit.
#pragma once

#include "console/console.h"
#include "state/run_state.h"

namespace kroupel {

// Sets quit_confirmed when the answer is yes (A in Czech, Y in English);
// no (N) leaves it as it was.
void confirm_quit(Console& console, RunState& state);

}  // namespace kroupel
