/*
 * Checks how two lists of results become one ranking, and how that ranking is laid into the table
 * of slots. merge_best_players takes what this copy adds and what is kept, orders them by score
 * and then by time, and keeps the best five. place_results writes such a list into a table from
 * slot 1 on, and table_results reads the results back without the rows a reset left. Rows are
 * compared as text.
 */
#include "store/best_players_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/best_players_text.h"
#include "support/best_players_rows.h"

namespace kroupel {
namespace {

using testing::lines_of;
using testing::row;

// ours: the results this copy adds; theirs: what is kept now.
TEST(BestPlayersMerge, TwoCopiesOfTheGameLoseNeithersResults) {
    struct Case {
        const char* what;
        std::vector<HighScoreEntry> ours, theirs, merged;
    };
    // In the case of the best five, ten scores from 90 down to 5 lie alternately in the two lists;
    // 90, 80, 70, 60 and 50 stay and the other five drop out. Equal rows are not folded into one:
    // A with 0050 on both sides gives two rows, since nothing tells a repeated result from a
    // second one.
    const Case cases[] = {
        {"the other copy added one to the table this one started from",
         {row("OURS", "0045", "25-12-2026", "13:00:00")},
         {row("THEIRS", "0048", "25-12-2026", "13:01:00"), row("A", "0050"), row("B", "0040")},
         {row("A", "0050"), row("THEIRS", "0048", "25-12-2026", "13:01:00"),
          row("OURS", "0045", "25-12-2026", "13:00:00"), row("B", "0040")}},
        {"the best five of both",
         {row("A", "0090"), row("B", "0070"), row("C", "0050"), row("D", "0030"), row("E", "0010")},
         {row("F", "0080"), row("G", "0060"), row("H", "0040"), row("I", "0020"), row("J", "0005")},
         {row("A", "0090"), row("F", "0080"), row("B", "0070"), row("G", "0060"), row("C", "0050")}},
        {"equal scores: the one played earlier stands above, whichever copy merges",
         {row("LATE", "0040", "26-12-2026", "09:00:00")},
         {row("EARLY", "0040", "25-12-2026", "23:00:00")},
         {row("EARLY", "0040", "25-12-2026", "23:00:00"), row("LATE", "0040", "26-12-2026", "09:00:00")}},
        {"earlier in the year, not in the text of the date",
         {row("JAN", "0040", "31-01-2027")},
         {row("DEC", "0040", "01-12-2026")},
         {row("DEC", "0040", "01-12-2026"), row("JAN", "0040", "31-01-2027")}},
        {"a result equal to a kept one in every field is a row of its own",
         {row("A", "0050")},
         {row("A", "0050"), row("B", "0040")},
         {row("A", "0050"), row("A", "0050"), row("B", "0040")}},
        {"the same name and score at two times are two results",
         {row("A", "0050", "25-12-2026", "12:00:00")},
         {row("A", "0050", "25-12-2026", "12:05:00")},
         {row("A", "0050", "25-12-2026", "12:00:00"), row("A", "0050", "25-12-2026", "12:05:00")}},
        {"nothing kept yet", {row("A", "0001")}, {}, {row("A", "0001")}},
        {"a kept file's own order does not matter",
         {},
         {row("C", "0010"), row("A", "0030"), row("B", "0020")},
         {row("A", "0030"), row("B", "0020"), row("C", "0010")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines_of(merge_best_players(c.ours, c.theirs)), lines_of(c.merged)) << c.what;
        // The sides are swapped and the outcome must be the same, so two copies that merge in
        // either order agree on the table.
        EXPECT_EQ(lines_of(merge_best_players(c.theirs, c.ours)), lines_of(c.merged)) << c.what;
    }
}

// Slots count from 1. A row of question marks with a score of 0000 stands for an empty place.
HighScoreTable reset_table() {
    HighScoreTable table;
    for (int slot = 1; slot <= HIGH_SCORE_SLOTS; ++slot)
        table[slot] = row("??????????", "0000", "05-03-2026", "00:00:00");
    return table;
}

TEST(BestPlayersMerge, TheResetsRowsAreNotResultsAndStayBelowThem) {
    HighScoreTable table = reset_table();
    EXPECT_TRUE(table_results(table).empty());
    // The two results go to slots 1 and 2, their names padded to ten characters. The date and time
    // come from the defaults of row().
    place_results(table, {row("A", "0030"), row("B", "0020")});
    EXPECT_EQ(format_best_players_row(table[1]), "[A         ] 0030 25-12-2026 12:00:00");
    EXPECT_EQ(format_best_players_row(table[2]), "[B         ] 0020 25-12-2026 12:00:00");
    for (int slot = 3; slot <= HIGH_SCORE_SLOTS; ++slot)
        EXPECT_EQ(format_best_players_row(table[slot]), "[??????????] 0000 05-03-2026 00:00:00");
    EXPECT_EQ(table_results(table).size(), 2u);

    // Five results take every ranked slot; slot 6 keeps the reset's row.
    place_results(table, {row("A", "0050"), row("B", "0040"), row("C", "0030"), row("D", "0020"),
                          row("E", "0010")});
    // Slot 6 lies below the ranked ones, so a full list of five leaves it alone.
    EXPECT_EQ(table_results(table).size(), 5u);
    EXPECT_EQ(table[5].name.view(), "E         ");
    EXPECT_EQ(format_best_players_row(table[6]), "[??????????] 0000 05-03-2026 00:00:00");
    // Fewer again (a merge never gives fewer, but the table must stay whole).
    place_results(table, {row("A", "0050")});
    // Slot 2 held B with 0040 a moment ago. With one result placed it must read 0000 again, or an
    // old result would stay in the ranking.
    EXPECT_EQ(table[2].score.view(), "0000");
}

}  // namespace
}  // namespace kroupel
