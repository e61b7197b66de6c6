// The kept games as the store's policy reads and writes them (kept_store.h):
//
// - the latest game: the replay's own text (docs/replay-format.md);
// - the games of the rows of the best players, all in one text:
//
//     kroupel games of the best players, version 1
//     game row-0123456789abcdef.txt 1234
//     <the 1234 bytes of that row's replay>
//     end
//
//   each game after a line with the name of its row (row_game_file) and its
//   length in bytes, so that nothing in a replay can be taken for a line of
//   this text. The last line says that nothing was cut off.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/game_record_text.h"

namespace kroupel {

inline constexpr std::string_view ROW_GAMES_HEADER = "kroupel games of the best players, version 1";
// More than the rows of a table: a text with more games is damaged.
inline constexpr std::size_t ROW_GAMES_MOST = 16;
// The largest texts a place of games holds; beyond them a text is damaged.
inline constexpr std::size_t LARGEST_LAST_GAME = REPLAY_MAX_BYTES;
inline constexpr std::size_t LARGEST_ROW_GAMES = ROW_GAMES_MOST * (REPLAY_MAX_BYTES + 64) + 128;

struct ReadLastGame {
    std::string text;     // the game, when it looks like one
    std::string problem;  // empty, or why it is not a kept game
    bool other_version = false;
};
// Only the first line is looked at: the whole game is read when it is played.
ReadLastGame parse_last_game(std::string_view text);

struct RowGame {
    std::string row;   // row_game_file of its row
    std::string game;  // the replay
    bool operator==(const RowGame&) const = default;
};

struct ReadRowGames {
    std::vector<RowGame> games;  // those that could be read, in the text's order
    std::string problem;         // empty when the whole text was read
    bool other_version = false;
};
ReadRowGames parse_row_games(std::string_view text);
std::string format_row_games(const std::vector<RowGame>& games);

}  // namespace kroupel
