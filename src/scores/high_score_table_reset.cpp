/*
 * Fills the best-players table with placeholder rows that carry the current date.
 */
#include "scores/high_score_table_reset.h"

#include <string>

#include "console/two_digits.h"

namespace kroupel {

ShortString<10> today_as_text(Console& console) {
    int year = 0, month = 0, day = 0, weekday = 0;
    console.get_date(year, month, day, weekday);
    // Two-digit day and month, two dashes and a four-digit year come to exactly the ten characters
    // the text can hold.
    return ShortString<10>(two_digits(day) + "-" + two_digits(month) + "-" + std::to_string(year));
}

void reset_high_score_table(Console& console, HighScoreTable& table) {
    for (int slot = 1; slot <= HIGH_SCORE_SLOTS; ++slot) {
        HighScoreEntry& entry = table[slot];
        entry.name = "??????????";
        entry.score = "0000";
        entry.time = "00:00:00";
        entry.date = today_as_text(console);  // read from the clock for each slot
    }
}

}  // namespace kroupel
