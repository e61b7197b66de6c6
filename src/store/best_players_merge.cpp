#include "store/best_players_merge.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace kroupel {

namespace {

// dd-mm-yyyy hh:mm:ss as a text that sorts in time order: yyyymmddhh:mm:ss.
std::string played_at(const HighScoreEntry& row) {
    std::string_view date = row.date.view();
    std::string key;
    if (date.size() == 10) {
        key += date.substr(6, 4);
        key += date.substr(3, 2);
        key += date.substr(0, 2);
    }
    key += row.time.view();
    return key;
}

bool is_reset_row(const HighScoreEntry& row) { return row.score.view() == "0000"; }

}  // namespace

std::vector<HighScoreEntry> table_results(const HighScoreTable& table) {
    std::vector<HighScoreEntry> rows;
    for (int slot = 1; slot <= RANKED_SLOTS; ++slot)
        if (!is_reset_row(table[slot])) rows.push_back(table[slot]);
    return rows;
}

std::vector<HighScoreEntry> merge_best_players(const std::vector<HighScoreEntry>& ours,
                                               const std::vector<HighScoreEntry>& theirs) {
    std::vector<HighScoreEntry> rows = ours;
    rows.insert(rows.end(), theirs.begin(), theirs.end());
    // Score texts have four digits, so text order is number order. The name
    // last, so that the order never depends on which copy merges.
    // Rows that tie are equal in every field shown: their order is no matter.
    std::sort(rows.begin(), rows.end(), [](const HighScoreEntry& a, const HighScoreEntry& b) {
        return std::make_tuple(std::string_view(b.score), played_at(a), std::string_view(a.name)) <
               std::make_tuple(std::string_view(a.score), played_at(b), std::string_view(b.name));
    });
    if (rows.size() > RANKED_SLOTS) rows.resize(RANKED_SLOTS);
    return rows;
}

void place_results(HighScoreTable& table, const std::vector<HighScoreEntry>& rows) {
    std::vector<HighScoreEntry> slots = rows;
    for (int slot = 1; slot <= RANKED_SLOTS; ++slot)
        if (is_reset_row(table[slot])) slots.push_back(table[slot]);
    // The reset's row, should every slot have held a result that is now gone.
    while (slots.size() < RANKED_SLOTS) slots.push_back(table[HIGH_SCORE_SLOTS]);
    for (int slot = 1; slot <= RANKED_SLOTS; ++slot) table[slot] = slots[std::size_t(slot - 1)];
}

}  // namespace kroupel
