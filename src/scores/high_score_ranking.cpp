/*
 * Turns a finished score into text, ranks it in the table and fills its row in two steps:
 * insert_result makes room and sets score and time, then store_initials adds the name under the
 * same rank.
 */
#include "scores/high_score_ranking.h"

#include <string>

namespace kroupel {

ShortString<4> format_score(std::uint16_t score) {
    std::string digits = std::to_string(score);
    if (score < 10)
        digits = "000" + digits;
    else if (score < 100)
        digits = "00" + digits;
    else if (score < 1000)
        digits = "0" + digits;
    return ShortString<4>(digits);  // a fifth digit is cut off here
}

bool score_qualifies(const HighScoreTable& table, const ShortString<4>& score_text) {
    bool qualifies = false;
    for (int slot = 1; slot <= RANKED_SLOTS; ++slot)
        if (table[slot].score < score_text) qualifies = true;
    return qualifies;
}

int find_rank(const HighScoreTable& table, const ShortString<4>& score_text) {
    // The score qualifies: when slots 1..4 are not smaller, slot 5 is.
    int rank = 1;
    while (rank < RANKED_SLOTS && !(table[rank].score < score_text)) ++rank;
    return rank;
}

void insert_result(HighScoreTable& table, int rank, const ShortString<4>& score_text,
                   std::string_view end_time) {
    // Runs from the bottom up so that each row is copied before it is overwritten: for rank 3,
    // slot 4 goes to 5, then 3 to 4. For rank 5 nothing moves.
    for (int slot = RANKED_SLOTS; slot > rank; --slot) table[slot] = table[slot - 1];
    table[rank].time = end_time;
    table[rank].score = score_text;
}

void store_initials(HighScoreTable& table, int rank, const ShortString<255>& initials) {
    ShortString<255> padded = initials;
    while (padded.length() < 10) padded.append(' ');
    table[rank].name = padded;
}

}  // namespace kroupel
