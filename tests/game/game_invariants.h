// What must hold on the screen and in the body list after every pass of a
// game, checked from outside the game.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/game_loop.h"
#include "support/virtual_console.h"

namespace kroupel::testing {

// The head segment shows HEAD_GLYPH and every other segment BODY_GLYPH, the
// list runs from tail to head through adjacent cells, there is one segment
// more than the score, 50 poison and 50 food stand on the field, the walls
// are whole, nothing else shows a body, the score reads four digits and row
// 1 stays empty while the game goes on. The last pass of a game may differ
// only as its ending explains: the head over what killed it, the tail left
// in place, one food less after the whole board was eaten.
::testing::AssertionResult pass_invariants(const VirtualConsole& vc, const Game& game,
                                           std::uint16_t score);

// The step the game should take at this score: 280 ms, 50 ms less from
// each of 10, 50, 100 and 500 points.
int expected_step_ms(std::uint16_t score);

}  // namespace kroupel::testing
