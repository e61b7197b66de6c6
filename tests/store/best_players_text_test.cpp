/*
 * Takes the text form of the best players table through both directions: rows are formatted and
 * parsed back, and texts built by hand are parsed to see what is refused and what is still taken
 * from them. A result of parse_best_players is judged by its rows, its problem text, its
 * other_version flag and its foreign lines. An empty problem means that the text was accepted in
 * full. Rows can come together with a problem, so the tests look at both.
 */
#include "store/best_players_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kroupel {
namespace {

// Nothing is padded or checked here, so a name has to be given at its full ten characters, spaces
// included, to equal what is read back from a text.
HighScoreEntry row(std::string_view name, std::string_view score, std::string_view date,
                   std::string_view time) {
    HighScoreEntry entry;
    entry.name = name;
    entry.score = score;
    entry.date = date;
    entry.time = time;
    return entry;
}

// Flattens a table to one string, a line for each row in table order, so that one comparison
// covers the fields and the order and a failure prints both tables.
std::string text_of(const std::vector<HighScoreEntry>& rows) {
    std::string text;
    for (const HighScoreEntry& r : rows)
        text += std::string(r.name.view()) + "|" + std::string(r.score.view()) + "|" +
                std::string(r.date.view()) + "|" + std::string(r.time.view()) + "\n";
    return text;
}

// A row has a fixed width of 37 characters: 12 for the name in its brackets, 4 for the score, 10
// for the date, 8 for the time and 3 spaces between them.
const std::string GOOD_ROW = "[AB        ] 0042 25-12-2026 16:49:21";

TEST(BestPlayersText, ReadsBackWhatItWrites) {
    const std::vector<std::vector<HighScoreEntry>> tables = {
        {},
        {row("AB        ", "0042", "25-12-2026", "16:49:21")},
        // Every printable character a player can type, brackets too.
        {row("[]] ~!\"#$%", "9999", "01-01-1990", "00:00:00"),
         row("          ", "0001", "31-12-2099", "23:59:59"),
         row("??????????", "0000", "05-03-2026", "04:14:30")},
    };
    for (const auto& rows : tables) {
        std::string text = format_best_players(rows);
        ReadBestPlayers read = parse_best_players(text);
        EXPECT_EQ(read.problem, "") << text;
        // The problem alone would not do: a reader that lost a row without a word would pass the
        // line above.
        EXPECT_EQ(text_of(read.rows), text_of(rows)) << text;
    }
}

TEST(BestPlayersText, NamesItsFormatOnTheFirstLineAndEndsWithAnEndLine) {
    EXPECT_EQ(format_best_players({row("AB        ", "0042", "25-12-2026", "16:49:21")}),
              "kroupel best players, version 1\n" + GOOD_ROW + "\nend\n");
}

// A text that is not a whole table of this version is not trusted at all:
// the game starts afresh and leaves the file alone.
// A text cut off or run on still gives the rows that are whole in it.
TEST(BestPlayersText, TextsThatAreNoWholeTableSayWhyAndGiveWhatIsWhole) {
    const std::string header = "kroupel best players, version 1\n";
    // The defaults stand for a text that gives no rows and is not of another version, so a case
    // names these fields only where it differs.
    struct Case {
        std::string text;
        std::string problem;
        std::size_t rows = 0;
        bool other_version = false;
    };
    // Rows count only when their line is whole: the text cut after 20 characters of its first row
    // gives 0, the one cut in its second row gives 1. A last line of "en" is an end line cut off,
    // not a bad row. The binary text gives its length because it holds NUL characters, at which a
    // plain literal would stop.
    const Case cases[] = {
        {"", "it is empty"},
        {"\n", "its first line does not name the format"},
        {"kroupel best players, version 2\n" + GOOD_ROW + "\nend\n",
         "it is written in another version of the format", 0, true},
        {"kroupel settings, version 1\nsound on\nend\n", "its first line does not name the format"},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "its first line does not name the format"},
        {" " + header + GOOD_ROW + "\nend\n", "its first line does not name the format"},
        {header + GOOD_ROW + "\n", "it stops before its end line, as if cut off", 1},
        {header + GOOD_ROW.substr(0, 20), "it stops before its end line, as if cut off"},
        {header + GOOD_ROW + "\n" + GOOD_ROW.substr(0, 30), "it stops before its end line, as if cut off", 1},
        {header, "it stops before its end line, as if cut off"},
        {header + GOOD_ROW + "\nen", "it stops before its end line, as if cut off", 1},
        {header + GOOD_ROW + "\nend\n" + GOOD_ROW + "\n", "there is more after its end line", 1},
        {header + "end\n\n", "there is more after its end line"},
    };
    for (const Case& c : cases) {
        ReadBestPlayers read = parse_best_players(c.text);
        EXPECT_EQ(read.problem, c.problem) << c.text;
        EXPECT_EQ(read.rows.size(), c.rows) << c.text;
        EXPECT_EQ(read.other_version, c.other_version) << c.text;
        // Half a row or half an end line must not pass for a line of a newer version, or it would
        // be written back with the next save.
        EXPECT_TRUE(read.foreign_lines.empty()) << c.text;
    }
}

TEST(BestPlayersText, ToleratesWhatEditorsDoToTheLineEnds) {
    const std::string header = "kroupel best players, version 1";
    // The first text has a carriage return before each newline, the second has no newline after
    // its end line. A row with one character too many is refused, so the first can be read only if
    // the carriage return is taken off.
    for (const std::string& text : {header + "\r\n" + GOOD_ROW + "\r\nend\r\n",
                                    header + "\n" + GOOD_ROW + "\nend"}) {
        ReadBestPlayers read = parse_best_players(text);
        EXPECT_EQ(read.problem, "");
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0].name.view(), "AB        ");
    }
}

// Hostile or mistyped rows: each is dropped whole, the good rows around it
// stay, and the file counts as damaged.
TEST(BestPlayersText, DropsEveryRowThatIsNotExactlyARow) {
    // Many of these keep the full 37 characters and break one field only, so a check of the length
    // alone would let them through. The row with a NUL in its name gives that length outright, as
    // the string would otherwise end at the NUL.
    const std::string bad_rows[] = {
        "",
        "garbage",
        std::string(100'000, 'A'),                       // a huge line
        "[AB        ] 0042 25-12-2026 16:49:21 ",        // one more character
        "[AB        ] 0042 25-12-2026 16:49:2",          // one fewer
        "[ABCDEFGHIJK] 0042 25-12-2026 16:49:21",        // eleven characters of name
        "[ABCDEFGHI] 0042 25-12-2026 16:49:21",          // nine
        "[AB\x1b[2J    ] 0042 25-12-2026 16:49:21",      // an escape sequence
        "[AB\t       ] 0042 25-12-2026 16:49:21",        // a tab
        std::string("[AB\0       ] 0042 25-12-2026 16:49:21", 37),
        "[AB\x7f       ] 0042 25-12-2026 16:49:21",      // DEL
        "[AB\xc3\xa1      ] 0042 25-12-2026 16:49:21",   // UTF-8: not what the editor takes
        "[AB\xdb       ] 0042 25-12-2026 16:49:21",      // a block glyph's byte
        "[AB        ] 042  25-12-2026 16:49:21",         // a score of three digits
        "[AB        ] 00042 25-12-2026 16:49:21",        // five
        "[AB        ] -042 25-12-2026 16:49:21",
        "[AB        ] 0x42 25-12-2026 16:49:21",
        "[AB        ] 00 4 25-12-2026 16:49:21",
        "[AB        ] 0042 32-12-2026 16:49:21",         // day 32
        "[AB        ] 0042 00-12-2026 16:49:21",
        "[AB        ] 0042 25-13-2026 16:49:21",         // month 13
        "[AB        ] 0042 25/12/2026 16:49:21",
        "[AB        ] 0042 25-12-20a6 16:49:21",
        "[AB        ] 0042 25-12-2026 24:00:00",         // hour 24
        "[AB        ] 0042 25-12-2026 16:60:21",
        "[AB        ] 0042 25-12-2026 16:49:61",
        "[AB        ] 0042 25-12-2026 16-49-21",
        "(AB        ) 0042 25-12-2026 16:49:21",
        "[AB        ]  0042 25-12-2026 16:49:2",
        "AB         0042 25-12-2026 16:49:21  ",        // no brackets
    };
    const std::string header = "kroupel best players, version 1\n";
    // Stands after the bad line, to show that reading goes on past it.
    const std::string other = "[CD        ] 0007 01-01-2027 10:00:00";
    for (const std::string& bad : bad_rows) {
        ReadBestPlayers read = parse_best_players(header + GOOD_ROW + "\n" + bad + "\n" + other + "\nend\n");
        EXPECT_EQ(read.problem, "1 line is not a row of the table") << bad;
        ASSERT_EQ(read.rows.size(), 2u) << bad;
        EXPECT_EQ(read.rows[0].name.view(), "AB        ");
        EXPECT_EQ(read.rows[1].name.view(), "CD        ");
        HighScoreEntry entry;
        // The row parser has to refuse the line by itself too, not only as part of a table.
        EXPECT_FALSE(parse_best_players_row(bad, entry)) << bad;
    }
    // Bad lines are counted, not just noticed, and they may stand before the first row.
    ReadBestPlayers two = parse_best_players(header + "x\ny\n" + GOOD_ROW + "\nend\n");
    EXPECT_EQ(two.problem, "2 lines are not a row of the table");
    EXPECT_EQ(two.rows.size(), 1u);
}

// A newer version may add lines of its own: they are no damage, and are
// written back as they were, after the rows.
TEST(BestPlayersText, KeepsTheLinesOfANewerVersion) {
    const std::string header = "kroupel best players, version 1\n";
    // Such a line starts with a word of small letters, in which a dash may stand, then a space and
    // more text.
    const std::vector<std::string> foreign = {"replay AB 0123abcd", "played-on 25-12-2026 by the window"};
    ReadBestPlayers read =
        parse_best_players(header + GOOD_ROW + "\n" + foreign[0] + "\n" + foreign[1] + "\nend\n");
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.foreign_lines, foreign);
    EXPECT_EQ(format_best_players(read.rows, read.foreign_lines),
              header + GOOD_ROW + "\n" + foreign[0] + "\n" + foreign[1] + "\nend\n");
    // Each of these misses that form in one way: a capital letter, a tab in place of the space, a
    // plus sign in the word, or a word with nothing after it.
    for (const std::string& not_foreign : {std::string("Replay AB"), std::string("replay\tAB"),
                                           std::string("re+play AB"), std::string("replay")}) {
        ReadBestPlayers damaged = parse_best_players(header + not_foreign + "\nend\n");
        EXPECT_EQ(damaged.problem, "1 line is not a row of the table") << not_foreign;
        EXPECT_TRUE(damaged.foreign_lines.empty()) << not_foreign;
    }
}

}  // namespace
}  // namespace kroupel
