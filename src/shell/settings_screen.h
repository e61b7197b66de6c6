// The box over the main menu that switches the steering keys and the sound.
#pragma once

#include "console/console.h"
#include "state/run_state.h"

namespace kroupel {

void settings_screen(Console& console, Settings& settings);

}  // namespace kroupel
