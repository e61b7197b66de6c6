// Rows of the best players' table as the store's tests write them: the name
// padded to ten, the score in four digits, a date and a time of day.
#pragma once

#include <string>
#include <vector>

#include "store/best_players_text.h"

namespace kroupel::testing {

// "NAME 0042 25-12-2026 16:49:21" into a row; the name is padded to ten.
inline HighScoreEntry row(const std::string& name, const std::string& score,
                          const std::string& date = "25-12-2026", const std::string& time = "12:00:00") {
    HighScoreEntry entry;
    std::string padded = name;
    padded.resize(10, ' ');
    entry.name = padded;
    entry.score = score;
    entry.date = date;
    entry.time = time;
    return entry;
}

// The same with the score as a number, written in four digits.
inline HighScoreEntry row(const std::string& name, int score, const std::string& time = "12:00:00") {
    std::string digits = std::to_string(score);
    return row(name, std::string(4 - digits.size(), '0') + digits, "25-12-2026", time);
}

// The rows as the file's lines.
inline std::vector<std::string> lines_of(const std::vector<HighScoreEntry>& rows) {
    std::vector<std::string> lines;
    for (const HighScoreEntry& r : rows) lines.push_back(format_best_players_row(r));
    return lines;
}

}  // namespace kroupel::testing
