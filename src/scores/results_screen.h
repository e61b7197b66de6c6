// The screen after every game and behind the TABULKA menu item: the score,
// the verdict, the initials and the best-players table.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "state/run_state.h"

namespace kroupel {

// from_game: a game has just ended with score; otherwise the table alone.
// Returns with the key that ended the wait still pending.
void results_screen(Console& console, RunState& state, bool from_game, std::uint16_t score);

}  // namespace kroupel
