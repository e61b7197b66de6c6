// The instructions page, typed out line by line; ESC cuts it short.
#pragma once

#include "console/console.h"
#include "state/run_state.h"

namespace kroupel {

void instructions_screen(Console& console, RunState& state);

}  // namespace kroupel
