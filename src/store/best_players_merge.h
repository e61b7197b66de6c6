// Two copies of the game may run at once and both add results: the table
// that is kept is the best five of both, each row once.
#pragma once

#include <vector>

#include "state/run_state.h"

namespace kroupel {

// The rows of slots 1..5 that hold results. A score of 0 never enters the
// table, so a "0000" row is the reset's and is not kept.
std::vector<HighScoreEntry> table_results(const HighScoreTable& table);

// Both lists together, each row once, ranked as the table ranks them: the
// higher score first, and of equal scores the one played earlier (a new
// result that equals old ones goes below them); the best five.
std::vector<HighScoreEntry> merge_best_players(const std::vector<HighScoreEntry>& ours,
                                               const std::vector<HighScoreEntry>& theirs);

// Slots 1.. take the rows, best first; the slots after them keep the reset's
// rows. Slot 6 is never touched.
void place_results(HighScoreTable& table, const std::vector<HighScoreEntry>& rows);

}  // namespace kroupel
