/*
 * Checks how a finished game's score becomes text, finds its place among the five ranked rows and
 * is written there. Scores are compared as the four characters format_score makes, so the tests
 * pass that text on to score_qualifies, find_rank and insert_result, in that order. Each case
 * starts from table_with_scores and keeps an untouched copy, against which every row is compared
 * afterwards. The initials come last, through store_initials, because insertion leaves the name
 * alone.
 */
#include "scores/high_score_ranking.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kroupel {
namespace {

TEST(FormatScore, FourDigitsWithLeadingZerosCutToFourCharacters) {
    struct Case {
        std::uint16_t score;
        const char* text;
    };
    // Above 9999 the last digit is dropped, not the first: 12345 gives "1234" and 65535 gives
    // "6553". So 10000 reads the same as 1000.
    for (Case c : {Case{0, "0000"}, {7, "0007"}, {9, "0009"}, {10, "0010"}, {42, "0042"},
                   {99, "0099"}, {100, "0100"}, {999, "0999"}, {1000, "1000"}, {9999, "9999"},
                   {10000, "1000"}, {12345, "1234"}, {65535, "6553"}}) {
        ShortString<4> text = format_score(c.score);
        EXPECT_EQ(text.view(), c.text) << c.score;
        EXPECT_EQ(text.length(), 4u) << c.score;
    }
}

// Rows 1..5 get distinct names, dates and times so that every move shows;
// slot 6 holds a row that must never change.
HighScoreTable table_with_scores(const std::array<const char*, 5>& scores) {
    HighScoreTable table;
    for (int slot = 1; slot <= 5; ++slot) {
        std::string n = std::to_string(slot);
        // Five blanks bring the name to ten characters, the full width of the field, so
        // comparisons show no padding differences.
        table[slot].name = "row " + n + "     ";
        table[slot].score = scores[slot - 1];
        table[slot].time = "0" + n + ":00:00";
        table[slot].date = "0" + n + "-01-2000";
    }
    table[6].name = "??????????";
    table[6].score = "0000";
    table[6].time = "00:00:00";
    table[6].date = "09-09-1999";
    return table;
}

TEST(HighScoreRanking, QualifyRankAndInsert) {
    constexpr std::array<const char*, 5> FRESH{"0000", "0000", "0000", "0000", "0000"};
    constexpr std::array<const char*, 5> EXAMPLE{"0050", "0040", "0040", "0030", "0020"};
    // Slots count from 1, so 0 cannot be mistaken for an old slot.
    constexpr int NEW = 0;
    struct Case {
        const char* what;
        std::array<const char*, 5> before;
        std::uint16_t score;
        bool qualifies;
        int rank;
        // Where each slot's row comes from after the insertion: the old slot,
        // or NEW for the row of the new result.
        std::array<int, 5> rows_after;
    };
    // The rank is one more than the number of rows scoring at least as much. For 40 against 50,
    // 40, 40, 30, 20 that is three rows, so rank 4; old row 4 moves to slot 5 and old row 5 drops
    // out. A score equal to slot 5 does not qualify.
    const Case cases[] = {
        {"fresh table, score 0", FRESH, 0, false, 0, {}},
        {"fresh table, score 1", FRESH, 1, true, 1, {NEW, 1, 2, 3, 4}},
        {"equal to slot 5", EXAMPLE, 20, false, 0, {}},
        {"equal scores go below", EXAMPLE, 40, true, 4, {1, 2, 3, NEW, 4}},
        {"equal to slot 1", EXAMPLE, 50, true, 2, {1, NEW, 2, 3, 4}},
        {"above all", EXAMPLE, 60, true, 1, {NEW, 1, 2, 3, 4}},
        {"just above slot 5", EXAMPLE, 21, true, 5, {1, 2, 3, 4, NEW}},
        {"10000 ranks as 1000", EXAMPLE, 10000, true, 1, {NEW, 1, 2, 3, 4}},
        {"65535 ranks as 6553, below an equal 6553",
         {"9000", "7000", "6553", "5000", "0001"}, 65535, true, 4, {1, 2, 3, NEW, 4}},
        {"all equal, same score", {"0040", "0040", "0040", "0040", "0040"}, 40, false, 0, {}},
        {"all equal, one more", {"0040", "0040", "0040", "0040", "0040"}, 41, true, 1,
         {NEW, 1, 2, 3, 4}},
        {"slot 6 is not looked at", {"0050", "0050", "0050", "0050", "0050"}, 10, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HighScoreTable before = table_with_scores(c.before);
        HighScoreTable table = before;
        ShortString<4> text = format_score(c.score);
        // A wrong answer here ends the whole test, because the steps below make sense only for a
        // score that has a place.
        ASSERT_EQ(score_qualifies(table, text), c.qualifies);
        // The rank 0 and the empty rows_after of a case that does not qualify are fillers and are
        // not read.
        if (!c.qualifies) continue;
        int rank = find_rank(table, text);
        ASSERT_EQ(rank, c.rank);
        // The time is longer than its field on purpose: only its first eight characters may arrive
        // in the row.
        insert_result(table, rank, text, "12:34:56 and more");
        for (int slot = 1; slot <= 5; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            int from = c.rows_after[slot - 1];
            if (from == NEW) {
                EXPECT_EQ(table[slot].score, text);
                EXPECT_EQ(table[slot].time.view(), "12:34:56");
                // Name and date are still those of the row that was at the rank.
                EXPECT_EQ(table[slot].name, before[rank].name);
                EXPECT_EQ(table[slot].date, before[rank].date);
            } else {
                EXPECT_EQ(table[slot].name, before[from].name);
                EXPECT_EQ(table[slot].score, before[from].score);
                EXPECT_EQ(table[slot].time, before[from].time);
                EXPECT_EQ(table[slot].date, before[from].date);
            }
        }
        EXPECT_EQ(table[6].name, before[6].name);
        EXPECT_EQ(table[6].score, before[6].score);
        EXPECT_EQ(table[6].time, before[6].time);
        EXPECT_EQ(table[6].date, before[6].date);
    }
}

TEST(HighScoreRanking, StoreInitialsPadsToTenCharactersUnchanged) {
    struct Case {
        const char* initials;
        const char* name;
    };
    // Short input is filled with blanks on the right and long input is cut: "AB" gets eight
    // blanks, twelve letters lose the last two. Empty input gives ten blanks, not the old name.
    for (Case c : {Case{"AB", "AB        "}, {"", "          "}, {" ", "          "},
                   {"ABCDEFGHIJ", "ABCDEFGHIJ"}, {"a.1 -", "a.1 -     "},
                   {"ABCDEFGHIJKL", "ABCDEFGHIJ"}}) {
        HighScoreTable table = table_with_scores({"0050", "0040", "0040", "0030", "0020"});
        const HighScoreTable before = table;
        store_initials(table, 3, ShortString<255>(c.initials));
        EXPECT_EQ(table[3].name.view(), c.name) << '"' << c.initials << '"';
        EXPECT_EQ(table[3].score, before[3].score);
        EXPECT_EQ(table[3].date, before[3].date);
        for (int slot : {1, 2, 4, 5, 6}) EXPECT_EQ(table[slot].name, before[slot].name);
    }
}

}  // namespace
}  // namespace kroupel
