#include "game/game_loop.h"

namespace kroupel {

// Placeholder until the game is built: back to the menu at once.
void play_game(Console&, RunState&, std::uint16_t& score) { score = 0; }

}  // namespace kroupel
