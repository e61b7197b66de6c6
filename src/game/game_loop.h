// One game: from the fresh playfield to the results screen.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "state/run_state.h"

namespace kroupel {

// score is the caller's variable (last_score): 0 at the start, the final
// score at the end. Ends by calling results_screen(1, score).
void play_game(Console& console, RunState& state, std::uint16_t& score);

}  // namespace kroupel
