/*
 * Fills the best-players table with placeholder rows that carry the console's current date.
 */
#include "scores/high_score_table_reset.h"

#include <string>

#include "console/date_text.h"

namespace kroupel {

ShortString<10> today_as_text(Console& console) {
    LocalTime now;
    console.get_date(now.year, now.month, now.day, now.weekday);
    return date_as_text(now);
}

void reset_high_score_table(Console& console, HighScoreTable& table) {
    for (int slot = 1; slot <= HIGH_SCORE_SLOTS; ++slot) {
        HighScoreEntry& entry = table[slot];
        entry.name = "??????????";
        // Ranking compares score texts, so four zeros give way to a score of 1 or more, but not to
        // another 0.
        entry.score = "0000";
        entry.time = "00:00:00";
        entry.date = today_as_text(console);  // read from the clock for each slot
    }
}

}  // namespace kroupel
