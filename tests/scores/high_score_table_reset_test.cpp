/*
 * Checks that a reset fills all six slots alike, the unranked sixth included, and stamps them with
 * the console's local date. The clock must be set before the reset, which reads it.
 */
#include "scores/high_score_table_reset.h"

#include <gtest/gtest.h>

#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;

TEST(HighScoreTableReset, EverySlotHoldsQuestionMarksZerosAndTheStartDate) {
    struct Case {
        int year, month, day;
        const char* date;
    };
    // The date is day first with leading zeros: 5 March 2024 becomes "05-03-2024".
    for (Case c : {Case{2024, 3, 5, "05-03-2024"}, {1999, 11, 23, "23-11-1999"},
                   {2031, 10, 9, "09-10-2031"}, {2000, 1, 31, "31-01-2000"}}) {
        VirtualConsole vc;
        LocalTime start;
        start.year = c.year;
        start.month = c.month;
        start.day = c.day;
        start.hour = 13;
        vc.device.set_local_time(start);
        HighScoreTable table;
        // A left-over name in one slot shows that the reset overwrites what was there.
        table[2].name = "old";
        reset_high_score_table(vc.console, table);
        for (int slot = 1; slot <= 6; ++slot) {
            SCOPED_TRACE(c.date + std::string(" slot ") + std::to_string(slot));
            EXPECT_EQ(table[slot].name.view(), "??????????");
            EXPECT_EQ(table[slot].score.view(), "0000");
            EXPECT_EQ(table[slot].time.view(), "00:00:00");
            EXPECT_EQ(table[slot].date.view(), c.date);
        }
    }
}

}  // namespace
}  // namespace kroupel
