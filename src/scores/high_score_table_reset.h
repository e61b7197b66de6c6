// The best-players table as the program starts: nobody has played yet.
#pragma once

#include "console/console.h"
#include "state/run_state.h"

namespace kroupel {

// Today's date as dd-mm-yyyy, as the table shows it.
ShortString<10> today_as_text(Console& console);

// Every slot 1..6: ten '?', score "0000", time "00:00:00" and today's date
// as dd-mm-yyyy, read from the clock for each slot.
void reset_high_score_table(Console& console, HighScoreTable& table);

}  // namespace kroupel
