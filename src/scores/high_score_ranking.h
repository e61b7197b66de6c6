// Ranking a finished score into the best-players table. Every comparison is
// between score texts, never numbers: the texts have four digits with leading
// zeros, so text order is number order for every score below 10000.
// Only slots 1..5 are read or written; slot 6 keeps its start-up contents.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/short_string.h"
#include "state/run_state.h"

namespace kroupel {

// The score in decimal with leading zeros to four digits, cut to four
// characters: 65535 gives "6553", 10000 gives "1000".
ShortString<4> format_score(std::uint16_t score);

// True when some slot 1..5 holds a smaller score text; an equal one does not count.
bool score_qualifies(const HighScoreTable& table, const ShortString<4>& score_text);

// The first slot from the top whose score text is smaller, so that a result
// equal to existing ones goes below them. Only for a score that qualifies.
int find_rank(const HighScoreTable& table, const ShortString<4>& score_text);

// Moves the rows from rank down by one (slot 5's row is lost) and gives the
// rank slot the score text and the first eight characters of end_time. Its
// name and date stay until store_initials.
void insert_result(HighScoreTable& table, int rank, const ShortString<4>& score_text,
                   std::string_view end_time);

// The initials padded with spaces to ten characters, as the rank slot's name.
void store_initials(HighScoreTable& table, int rank, const ShortString<255>& initials);

}  // namespace kroupel
