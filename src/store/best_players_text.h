// The best-players table as a text file a person can read and mend:
//
//   kroupel best players, version 1
//   [AB        ] 0042 25-12-2026 16:49:21
//   end
//
// One row per line, in the table's own order of fields: the name in brackets
// (always ten characters, so a bracket inside a name is no trouble), the
// score, the date and the time. The last line says that nothing was cut off.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/run_state.h"

namespace kroupel {

inline constexpr std::string_view BEST_PLAYERS_HEADER = "kroupel best players, version 1";

// The rows, one per line, between the header and the end line; after them
// the lines of a newer version that this one keeps without knowing them.
std::string format_best_players(const std::vector<HighScoreEntry>& rows,
                                const std::vector<std::string>& foreign_lines = {});

struct ReadBestPlayers {
    std::vector<HighScoreEntry> rows;  // the rows that parsed, in the file's order
    std::vector<std::string> foreign_lines;  // lines a newer version wrote (is_foreign_line)
    // Empty when the whole text was read; otherwise what is wrong with it,
    // in plain words: the text is damaged, and rows holds what could still
    // be read of it.
    std::string problem;
    bool other_version = false;  // written by another version: not to be touched
};

// Any text at all: a row that does not parse is dropped whole, so nothing
// but ten printable characters, four digits, a date and a time can reach
// the table on the screen. A line that is not a row and not a newer
// version's line makes the text damaged.
ReadBestPlayers parse_best_players(std::string_view text);

// One row as its line, without the newline; and back (false when the line
// is not a row).
std::string format_best_players_row(const HighScoreEntry& row);
bool parse_best_players_row(std::string_view line, HighScoreEntry& row);

}  // namespace kroupel
