// Where the program meets its kept games: the latest game after every game,
// and a new result's game with its row. Each does nothing without a keeper
// (--no-save) or without a record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/run_state.h"

namespace kroupel {

// The name a row's game is kept under: "row-" and 16 hex digits of the
// row's name, score, time and date, then ".txt".
std::string row_game_file(const HighScoreEntry& row);

void keep_last_game(RunState& state);
// After keep_new_result: the game just played belongs to its result's row,
// kept while the row stands in the table.
void keep_game_of_row(RunState& state, const HighScoreEntry& result);

// What --replay and --verify name: "last", "best:N" (a row 1..5 of the
// kept table) or a file. Not a file: the replay's text, or why there is none.
struct NamedGame {
    bool is_file = true;
    std::optional<std::string> text;
    std::string why_not;
};
NamedGame kept_game_named(RunState& state, std::string_view name);

}  // namespace kroupel
