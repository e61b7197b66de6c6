/*
 * Carries the text of the game just played to the games keeper, as the latest game or under its
 * row, and finds it again by a short name. A row has no id of its own, so row_game_file derives
 * one from its four fields: saving and looking up agree only while those texts stay the same.
 */
#include "store/kept_games.h"

#include <cstdint>

#include "state/game_keeper.h"
#include "store/best_players_merge.h"
#include "store/store.h"

namespace kroupel {

std::string row_game_file(const HighScoreEntry& row) {
    // FNV-1a in 64 bits. Another constant, separator or order of the parts would give the rows
    // other names, and games already kept would not be found.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    auto add = [&](std::string_view part) {
        for (char ch : part) {
            hash ^= static_cast<unsigned char>(ch);
            hash *= 0x100000001B3ull;
        }
        // Without it, name "ab" with score "c" would hash like "a" with "bc".
        hash ^= 0xFF;  // between the parts
        hash *= 0x100000001B3ull;
    };
    add(row.name.view());
    add(row.score.view());
    add(row.time.view());
    add(row.date.view());
    static constexpr char HEX[] = "0123456789abcdef";
    std::string name = "row-";
    for (int shift = 60; shift >= 0; shift -= 4) name += HEX[(hash >> shift) & 0xF];
    return name + ".txt";
}

void keep_last_game(RunState& state) {
    if (!state.games || state.last_game.empty()) return;
    state.games->keep_last(state.last_game);
}

void keep_game_of_row(RunState& state, const HighScoreEntry& result) {
    if (!state.games || state.last_game.empty()) return;
    const std::vector<HighScoreEntry> rows = table_results(state.high_scores);
    for (const HighScoreEntry& row : rows) {
        // A result that did not reach the table matches no row, so its game is not kept here.
        if (row.name == result.name && row.score == result.score && row.time == result.time &&
            row.date == result.date) {
            state.games->keep_for_row(row, state.last_game);
            return;
        }
    }
}

NamedGame kept_game_named(RunState& state, std::string_view name) {
    NamedGame named;
    bool last = name == "last";
    // "best:3" is a row; "best:6" and "best:10" stay file names.
    bool best = name.size() == 6 && name.substr(0, 5) == "best:" && name[5] >= '1' && name[5] <= '5';
    if (!last && !best) return named;
    named.is_file = false;
    if (!state.games) {
        named.why_not = "with --no-save no game is kept";
        return named;
    }
    if (last) {
        named.text = state.games->read_last();
        if (!named.text) named.why_not = "no game has been kept yet";
        return named;
    }
    int slot = name[5] - '0';
    const std::vector<HighScoreEntry> rows = state.store ? state.store->read_best_players() : std::vector<HighScoreEntry>{};
    if (std::size_t(slot) > rows.size()) {
        named.why_not = "the table of the best players has no row " + std::to_string(slot);
        return named;
    }
    named.text = state.games->read_for_row(rows[std::size_t(slot) - 1]);
    if (!named.text) named.why_not = "the game of row " + std::to_string(slot) + " was not kept";
    return named;
}

}  // namespace kroupel
