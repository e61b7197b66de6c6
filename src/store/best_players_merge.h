// Two copies of the game may run at once and both add results: the table
// that is kept is the best five of what is kept and what this copy adds.
// Each result is its own row, even when it equals another in every field
// (two players may reach the same score in the same second).
#pragma once

#include <vector>

#include "state/run_state.h"

namespace kroupel {

// The rows of slots 1..5 that hold results. A score of 0 never enters the
// table, so a "0000" row is the reset's and is not kept.
std::vector<HighScoreEntry> table_results(const HighScoreTable& table);

// Both lists together, every row of them, ranked as the table ranks them:
// the higher score first, and of equal scores the one played earlier (a
// new result that equals old ones goes below them); the best five. ours is
// never what theirs already holds: the results this run adds to it.
std::vector<HighScoreEntry> merge_best_players(const std::vector<HighScoreEntry>& ours,
                                               const std::vector<HighScoreEntry>& theirs);

// Slots 1.. take the rows, best first; the slots after them keep the reset's
// rows. Slot 6 is never touched.
void place_results(HighScoreTable& table, const std::vector<HighScoreEntry>& rows);

}  // namespace kroupel
