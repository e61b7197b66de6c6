/*
 * Plays the results page on a virtual console with scripted keys and its own clock, and checks
 * screen, tones, time and table. After a game the page types the score and a verdict, asks for
 * initials if the score qualifies, then shows the table until a key comes; from the menu it shows
 * the table alone. Each test sets up a StartedRun, schedules its keys, calls results_screen, and
 * then looks at the result, mostly through expect_table. The waiting key is checked last, since
 * reading it takes it from the queue.
 */
#include "scores/results_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/melody.h"
#include "scores/high_score_table_reset.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::to_utf8;
using testing::VirtualConsole;

constexpr const char* VERDICT_IN = "TO SI ZASLOUZI ZAPIS DO TABULKY NEJLEPSICH !";
constexpr const char* VERDICT_OUT = "TO JE SICE HEZKE, ALE UZ TO TU JEDNOU BYLO !";
constexpr const char* PROMPT = "Stiskni cokoli pro návrat do menu";
// Both verdicts are 44 characters long, so the figure holds for either: 62 characters at 40 ms
// make 2480 ms. Changing a text means changing the 44 here and the columns checked below.
constexpr std::int64_t TYPED_MS = (18 + 44) * 40;  // announcement and verdict

// A run started on 5 March 2024 with a freshly reset table.
struct StartedRun {
    VirtualConsole vc;
    RunState state;

    explicit StartedRun(bool sound_off = 0) {
        LocalTime start;
        start.year = 2024;
        start.month = 3;
        start.day = 5;
        start.hour = 9;
        vc.device.set_local_time(start);
        // The reset takes its date from the device's clock, so the local time has to be set first;
        // data_row's default date relies on it.
        reset_high_score_table(vc.console, state.high_scores);
        state.settings.sound_off = sound_off;
        state.end_time = "12:34:56";
    }
};

std::string data_row(const std::string& name, const std::string& score, const std::string& time,
                     const std::string& date = "05-03-2024") {
    // The pieces add up to the table's 45 columns only if name, score, date and time are 10, 4, 10
    // and 8 characters; callers pad names themselves.
    return "│ " + name + " │ " + score + " │ " + date + " │ " + time + " │";
}
const std::string NOBODY = data_row("??????????", "0000", "00:00:00");

const char* const TABLE_HEAD[] = {
    "╒═══════════════════════════════════════════╕",
    "│           TABULKA  NEJLEPSICH             │",
    "╞════════════╤══════╤═══════════════════════╡",
    "│            │      │         KDY ?         │",
    "│   KDO ?    │ JAK? ├────────────┬──────────┤",
    "│            │      │   DATUM    │   CAS    │",
    "╞════════════╪══════╪════════════╪══════════╡",
};
constexpr const char* SEPARATOR = "├────────────┼──────┼────────────┼──────────┤";
constexpr const char* BOTTOM = "└────────────┴──────┴────────────┴──────────┘";

// The table with these data rows for slots 1..5, rows 5 to 21 from column 20,
// and the prompt on row 24.
void expect_table(const VirtualConsole& vc, const std::vector<std::string>& rows) {
    for (int row = 5; row <= 11; ++row)
        EXPECT_EQ(vc.text_at(20, row, 45), TABLE_HEAD[row - 5]) << "row " << row;
    // Slot 1 stands on row 12 and slot 5 on row 20; the odd rows between them hold the separators.
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(vc.text_at(20, 10 + 2 * slot, 45), rows[slot - 1]) << "slot " << slot;
    for (int row : {13, 15, 17, 19}) EXPECT_EQ(vc.text_at(20, row, 45), SEPARATOR) << row;
    EXPECT_EQ(vc.text_at(20, 21, 45), BOTTOM);
    // The first wrong cell ends this helper, which avoids hundreds of messages, but the calling
    // test goes on.
    for (int row = 5; row <= 21; ++row)
        for (int column = 20; column <= 64; ++column)
            ASSERT_EQ(vc.attribute_at(column, row), 0x0A) << column << "," << row;
    EXPECT_EQ(vc.trimmed_row(24), std::string(25, ' ') + PROMPT);
    // The prompt is 33 characters on the screen; its accented letter takes one cell, so the byte
    // length of the string would not do.
    for (int column = 26; column < 26 + 33; ++column)
        EXPECT_EQ(vc.attribute_at(column, 24), 0x8F) << "blinking white";
    // Rows 1 to 4 are left to the callers, since they are blank or hold the typed texts depending
    // on how the page was reached.
    for (int row : {22, 23, 25}) EXPECT_EQ(vc.trimmed_row(row), "") << row;
}

// One click per typed character, 40 ms apart, from start_ms.
std::vector<ToneRecord> clicks(std::string_view text, std::int64_t start_ms = 0) {
    // A click sounds for the first 20 ms of its character's 40. The text is walked byte by byte,
    // so it has to be plain ASCII for the times to come out right.
    std::vector<ToneRecord> out;
    for (char ch : text) {
        out.push_back(ToneRecord{start_ms, start_ms + 20, ch == ' ' ? 740u : 440u});
        start_ms += 40;
    }
    return out;
}

// When play_melody_until_key returns if it starts at start_ms and a key comes at key_ms.
std::int64_t melody_ends(std::int64_t start_ms, std::int64_t key_ms) {
    std::int64_t t = start_ms;
    int note = 1;
    // The key is looked at only between notes, after the gap. So at least one note is played even
    // if the key is already there, and a key in the middle of a note waits for its end. After the
    // last note the tune starts again at note 1.
    do {
        t += MELODY_DURATIONS[note] + MELODY_GAP_MS;
        if (++note > MELODY_LENGTH) note = 1;
    } while (t < key_ms);
    return t;
}

void expect_only_pending(VirtualConsole& vc, std::uint8_t key) {
    // The page must leave the key that ended it in the queue for its caller. Without a key there
    // is nothing to read, so the helper stops here instead of going on to read_key.
    ASSERT_TRUE(vc.console.key_pending());
    EXPECT_EQ(vc.console.read_key(), key);
    EXPECT_FALSE(vc.console.key_pending());
    EXPECT_EQ(vc.keys_to_come(), 0u);
}

TEST(ResultsScreen, TypesScoreAndVerdictThenAsksForInitialsWithABlockCursor) {
    for (bool sound_off : {false, true}) {
        SCOPED_TRACE(sound_off ? "sound off" : "sound on");
        StartedRun run(sound_off);
        VirtualConsole& vc = run.vc;
        // No key is scripted, so the run stops where the editor waits for the first initial, and
        // the checks below see the page in the middle of its work.
        vc.run_until_starved([&] { results_screen(vc.console, run.state, 1, 7); });
        EXPECT_EQ(vc.trimmed_row(1), std::string(34, ' ') + "TVUJ  VYKON:  0007");
        EXPECT_EQ(vc.trimmed_row(3), std::string(19, ' ') + VERDICT_IN);
        for (int column = 35; column <= 52; ++column) EXPECT_EQ(vc.attribute_at(column, 1), 0x0E);
        for (int column = 20; column <= 63; ++column) EXPECT_EQ(vc.attribute_at(column, 3), 0x0E);
        EXPECT_EQ(vc.trimmed_row(13), std::string(21, ' ') + "Tvoje inicialy ? ..........");
        // The question fills columns 22 to 48: 17 characters with the blank, then ten dots. That
        // puts the cursor on column 39, the first dot.
        for (int column = 22; column <= 48; ++column) EXPECT_EQ(vc.attribute_at(column, 13), 0x03);
        EXPECT_EQ(vc.console.cursor_column(), 39);
        EXPECT_EQ(vc.console.cursor_row(), 13);
        EXPECT_EQ(vc.console.screen().cursor_look(), CursorLook::Block);
        EXPECT_EQ(vc.console.text_attribute(), 0x0C) << "the initials are typed in light red";
        EXPECT_EQ(vc.clock_ms(), TYPED_MS) << "40 ms a character either way";
        if (sound_off) {
            EXPECT_TRUE(vc.tones().empty());
        } else {
            std::vector<ToneRecord> expected = clicks("TVUJ  VYKON:  0007");
            // The verdict's clicks follow the announcement's without a pause, from 18 * 40 = 720
            // ms.
            for (ToneRecord t : clicks(VERDICT_IN, 18 * 40)) expected.push_back(t);
            EXPECT_EQ(vc.tones(), expected);
        }
        // The result is in at its rank, still with the old name.
        EXPECT_EQ(run.state.high_scores[1].score.view(), "0007");
        EXPECT_EQ(run.state.high_scores[1].time.view(), "12:34:56");
        EXPECT_EQ(run.state.high_scores[1].name.view(), "??????????");
        // The typewriter's inputs keep the last line typed.
        EXPECT_EQ(run.state.typewriter.message_text.view(), VERDICT_IN);
        EXPECT_EQ(run.state.typewriter.type_column, 20);
        EXPECT_EQ(run.state.typewriter.type_row, 3);
        EXPECT_FALSE(run.state.typewriter.type_skip);
    }
}

TEST(ResultsScreen, AQualifyingScoreEntersTheTableOnAClearedScreen) {
    StartedRun run;
    VirtualConsole& vc = run.vc;
    // The texts are done at 2480 ms, so these keys find the editor already waiting, and Enter at
    // 3000 is the moment the table goes up.
    vc.device.keys_at(3000, "AB\r");
    vc.device.key_at(6000, 'k');
    results_screen(vc.console, run.state, 1, 7);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(vc.trimmed_row(row), "") << row;
    expect_table(vc, {data_row("AB        ", "0007", "12:34:56"), NOBODY, NOBODY, NOBODY, NOBODY});
    EXPECT_EQ(vc.console.screen().cursor_look(), CursorLook::Hidden);
    // The tune starts once the table is up and ends after the note the key came in.
    ASSERT_GT(vc.tones().size(), 62u);
    // The 62 typed characters take entries 0 to 61 of the tone list, so entry 62 is the first note
    // of the tune.
    EXPECT_EQ(vc.tones()[62], (ToneRecord{3000, 3100, 349}));
    EXPECT_EQ(vc.clock_ms(), melody_ends(3000, 6000));
    expect_only_pending(vc, 'k');
}

TEST(ResultsScreen, AScoreThatDoesNotQualifyLeavesTheTextsAboveTheTable) {
    for (bool sound_off : {false, true}) {
        SCOPED_TRACE(sound_off ? "sound off" : "sound on");
        StartedRun run(sound_off);
        VirtualConsole& vc = run.vc;
        const char* scores[] = {"0009", "0008", "0005", "0004", "0003"};
        // The lowest score is 0003 and the game below also scores 3: a tie with slot 5 does not
        // qualify.
        for (int slot = 1; slot <= 5; ++slot) run.state.high_scores[slot].score = scores[slot - 1];
        const HighScoreTable before = run.state.high_scores;
        // Typed during the texts and while the table is drawn: all discarded.
        vc.device.keys_at(100, "xy\r");
        // This key comes at the very moment the verdict is finished, the latest point at which a
        // key still has to be thrown away. If it stayed in the queue, the page would end before
        // 'k'.
        vc.device.extended_key_at(TYPED_MS, SCAN_UP);
        vc.device.key_at(4000, 'k');
        results_screen(vc.console, run.state, 1, 3);
        EXPECT_EQ(vc.trimmed_row(1), std::string(34, ' ') + "TVUJ  VYKON:  0003");
        EXPECT_EQ(vc.trimmed_row(3), std::string(19, ' ') + VERDICT_OUT);
        EXPECT_EQ(vc.trimmed_row(2), "");
        EXPECT_EQ(vc.trimmed_row(4), "");
        expect_table(vc, {data_row("??????????", "0009", "00:00:00"),
                          data_row("??????????", "0008", "00:00:00"),
                          data_row("??????????", "0005", "00:00:00"),
                          data_row("??????????", "0004", "00:00:00"),
                          data_row("??????????", "0003", "00:00:00")});
        for (int slot = 1; slot <= 6; ++slot) {
            EXPECT_EQ(run.state.high_scores[slot].name, before[slot].name);
            EXPECT_EQ(run.state.high_scores[slot].score, before[slot].score);
            EXPECT_EQ(run.state.high_scores[slot].time, before[slot].time);
        }
        EXPECT_EQ(vc.console.screen().cursor_look(), CursorLook::Hidden);
        if (sound_off) {
            EXPECT_TRUE(vc.tones().empty());
            EXPECT_EQ(vc.clock_ms(), 4000) << "the silent wait ends when the key comes";
        } else {
            ASSERT_GT(vc.tones().size(), 62u);
            EXPECT_EQ(vc.tones()[62], (ToneRecord{TYPED_MS, TYPED_MS + 100, 349}));
            // With sound the page ends at the first note boundary at or after 4000 ms, not at the
            // key itself.
            EXPECT_EQ(vc.clock_ms(), melody_ends(TYPED_MS, 4000));
        }
        expect_only_pending(vc, 'k');
    }
}

TEST(ResultsScreen, FromTheMenuOnlyTheTable) {
    for (bool sound_off : {false, true}) {
        SCOPED_TRACE(sound_off ? "sound off" : "sound on");
        StartedRun run(sound_off);
        VirtualConsole& vc = run.vc;
        vc.console.move_cursor(1, 1);
        vc.console.write_text("menu left-overs");
        vc.device.key_at(0, 'z');  // pending before the call
        vc.device.key_at(1000, 'k');
        // A score of 500 would beat every row of the fresh table, but a call from the menu must
        // ignore it; the five rows stay as the reset left them.
        results_screen(vc.console, run.state, false, 500);
        for (int row = 1; row <= 4; ++row) EXPECT_EQ(vc.trimmed_row(row), "") << row;
        expect_table(vc, {NOBODY, NOBODY, NOBODY, NOBODY, NOBODY});
        EXPECT_EQ(vc.console.screen().cursor_look(), CursorLook::Hidden);
        if (sound_off) {
            EXPECT_TRUE(vc.tones().empty());
            // The end at 1000 and not at 0 shows that the key pending before the call was dropped.
            EXPECT_EQ(vc.clock_ms(), 1000);
        } else {
            ASSERT_FALSE(vc.tones().empty());
            EXPECT_EQ(vc.tones()[0], (ToneRecord{0, 100, 349})) << "no clicks, the tune at once";
            EXPECT_EQ(vc.clock_ms(), melody_ends(0, 1000));
        }
        expect_only_pending(vc, 'k');
    }
}

TEST(ResultsScreen, EscInTheEditorEntersTheResultWithABlankName) {
    // ESC typed during the texts cannot cut them short; it reaches the editor.
    for (std::int64_t esc_at : {std::int64_t{100}, std::int64_t{3000}}) {
        SCOPED_TRACE("ESC at " + std::to_string(esc_at));
        StartedRun run;
        VirtualConsole& vc = run.vc;
        run.state.end_time = "23:59:01";
        // In the later case two letters reach the editor 10 ms before ESC. The name still has to
        // come out blank, so ESC discards what was typed; the early ESC comes before any letter.
        if (esc_at > TYPED_MS) vc.device.keys_at(esc_at - 10, "AB");
        vc.device.key_at(esc_at, KEY_ESC);
        vc.device.key_at(5000, 'k');
        results_screen(vc.console, run.state, 1, 42);
        EXPECT_EQ(vc.trimmed_row(1), "");
        expect_table(vc, {data_row("          ", "0042", "23:59:01"), NOBODY, NOBODY, NOBODY,
                          NOBODY});
        EXPECT_EQ(run.state.high_scores[1].name.view(), "          ");
        ASSERT_GE(vc.tones().size(), 62u);
        // Entry 61 is the verdict's last character, which starts at 61 * 40 = 2440 ms. An ESC at
        // 100 ms that cut the text short would leave fewer clicks or earlier ones.
        EXPECT_EQ(vc.tones()[61].start_ms, TYPED_MS - 40) << "the verdict was typed to its end";
        expect_only_pending(vc, 'k');
    }
}

TEST(ResultsScreen, AKeyTypedDuringTheAnnouncementIsTheFirstInitial) {
    {
        StartedRun run;
        VirtualConsole& vc = run.vc;
        // When the score qualifies, keys typed during the texts are kept for the editor, whereas
        // without a place in the table they are discarded.
        vc.device.key_at(100, 'Q');
        vc.run_until_starved([&] { results_screen(vc.console, run.state, 1, 7); });
        EXPECT_EQ(vc.trimmed_row(1), std::string(34, ' ') + "TVUJ  VYKON:  0007");
        EXPECT_EQ(vc.trimmed_row(3), std::string(19, ' ') + VERDICT_IN);
        // The first insertion blanked the dots.
        EXPECT_EQ(vc.trimmed_row(13), std::string(21, ' ') + "Tvoje inicialy ? Q");
        EXPECT_EQ(vc.attribute_at(39, 13), 0x0C);
        EXPECT_EQ(vc.console.cursor_column(), 40);
        EXPECT_EQ(vc.clock_ms(), TYPED_MS);
    }
    {
        StartedRun run;
        VirtualConsole& vc = run.vc;
        vc.device.key_at(100, 'Q');
        // The second run finishes the entry: the early Q and the R typed at 3000 must join in
        // order to "QR".
        vc.device.keys_at(3000, "R\r");
        vc.device.key_at(5000, 'k');
        results_screen(vc.console, run.state, 1, 7);
        EXPECT_EQ(vc.text_at(20, 12, 45), data_row("QR        ", "0007", "12:34:56"));
    }
}

TEST(ResultsScreen, DataRowsLineUpWithTheFramesVerticalLines) {
    StartedRun run;
    VirtualConsole& vc = run.vc;
    HighScoreTable& table = run.state.high_scores;
    // Every field of slot 1 is filled to its full width, so a field placed one column off would
    // touch a line or leave a gap.
    table[1] = HighScoreEntry{};
    table[1].name = "ABCDEFGHIJ";
    table[1].score = "9999";
    table[1].time = "23:59:59";
    table[1].date = "31-12-2099";
    table[2].name = "          ";
    vc.device.key_at(1000, 'k');
    results_screen(vc.console, run.state, 0, 0);
    // Where each vertical line begins; above it the frame runs across.
    struct Line {
        int column;
        int first_row;
    };
    // These are the frame characters with a vertical stroke. The plain horizontal ones are left
    // out, so the search tells whether a line passes through a cell.
    const std::u32string VERTICAL = U"╒╕│╞╤╡├┬┤╪┼└┴┘";
    for (Line line : {Line{20, 5}, {33, 7}, {40, 7}, {53, 9}, {64, 5}}) {
        for (int row = 5; row <= 21; ++row) {
            char32_t cell = CP437_TO_UNICODE[vc.char_at(line.column, row)];
            bool vertical = VERTICAL.find(cell) != std::u32string::npos;
            // The comparison works both ways: the line must be there from first_row down and must
            // be absent above it. Column 53, for example, divides date from time only from row 9
            // on.
            EXPECT_EQ(vertical, row >= line.first_row) << line.column << "," << row;
            // Data rows are the even ones from 12 to 20; there a junction would be wrong even
            // though it has a vertical stroke.
            if (row >= 12 && row % 2 == 0) {
                EXPECT_EQ(cell, U'│') << line.column << "," << row;
            }
        }
    }
    for (int row = 5; row <= 21; ++row) {
        // Columns 19 and 65 lie just outside the table, so a row that is shifted or too long shows
        // up here.
        EXPECT_EQ(vc.char_at(19, row), ' ') << row;
        EXPECT_EQ(vc.char_at(65, row), ' ') << row;
    }
    // The fields: name 22..31, score 35..38, date 42..51, time 55..62.
    EXPECT_EQ(vc.text_at(22, 12, 10), "ABCDEFGHIJ");
    EXPECT_EQ(vc.text_at(35, 12, 4), "9999");
    EXPECT_EQ(vc.text_at(42, 12, 10), "31-12-2099");
    EXPECT_EQ(vc.text_at(55, 12, 8), "23:59:59");
    EXPECT_EQ(vc.text_at(20, 14, 45), data_row("          ", "0000", "00:00:00"));
}

TEST(ResultsScreen, SeveralGamesInARowOnOneRun) {
    struct Game {
        std::uint16_t from_game;
        std::uint16_t score;
        const char* initials;  // typed and confirmed when the score qualifies
        const char* end_time;
        std::vector<std::string> rows;  // slots 1..5 afterwards: name, score, time
    };
    const std::string Q = "??????????";
    auto row = [](const std::string& name, const char* score, const char* time) {
        return data_row(name, score, time);
    };
    const std::string NB = NOBODY;
    // Each game builds on the table the one before left. The second 5 goes below AA but above BB,
    // and the second 1 ties with slot 5 and is refused. The 2 then pushes EE out, the 9999 comes
    // from the menu and is ignored, and 10000 is stored as "1000", which still ranks above 0012.
    const Game games[] = {
        {1, 5, "AA", "10:00:01", {row("AA        ", "0005", "10:00:01"), NB, NB, NB, NB}},
        {1, 3, "BB", "10:00:02",
         {row("AA        ", "0005", "10:00:01"), row("BB        ", "0003", "10:00:02"), NB, NB,
          NB}},
        {1, 5, "CC", "10:00:03",
         {row("AA        ", "0005", "10:00:01"), row("CC        ", "0005", "10:00:03"),
          row("BB        ", "0003", "10:00:02"), NB, NB}},
        {1, 0, nullptr, "10:00:04",
         {row("AA        ", "0005", "10:00:01"), row("CC        ", "0005", "10:00:03"),
          row("BB        ", "0003", "10:00:02"), NB, NB}},
        {1, 12, "DD", "10:00:05",
         {row("DD        ", "0012", "10:00:05"), row("AA        ", "0005", "10:00:01"),
          row("CC        ", "0005", "10:00:03"), row("BB        ", "0003", "10:00:02"), NB}},
        {1, 1, "EE", "10:00:06",
         {row("DD        ", "0012", "10:00:05"), row("AA        ", "0005", "10:00:01"),
          row("CC        ", "0005", "10:00:03"), row("BB        ", "0003", "10:00:02"),
          row("EE        ", "0001", "10:00:06")}},
        {1, 1, nullptr, "10:00:07",
         {row("DD        ", "0012", "10:00:05"), row("AA        ", "0005", "10:00:01"),
          row("CC        ", "0005", "10:00:03"), row("BB        ", "0003", "10:00:02"),
          row("EE        ", "0001", "10:00:06")}},
        {1, 2, "FFFFFFFFFF", "10:00:08",
         {row("DD        ", "0012", "10:00:05"), row("AA        ", "0005", "10:00:01"),
          row("CC        ", "0005", "10:00:03"), row("BB        ", "0003", "10:00:02"),
          row("FFFFFFFFFF", "0002", "10:00:08")}},
        {0, 9999, nullptr, "10:00:09",
         {row("DD        ", "0012", "10:00:05"), row("AA        ", "0005", "10:00:01"),
          row("CC        ", "0005", "10:00:03"), row("BB        ", "0003", "10:00:02"),
          row("FFFFFFFFFF", "0002", "10:00:08")}},
        {1, 10000, "GG", "10:00:10",
         {row("GG        ", "1000", "10:00:10"), row("DD        ", "0012", "10:00:05"),
          row("AA        ", "0005", "10:00:01"), row("CC        ", "0005", "10:00:03"),
          row("BB        ", "0003", "10:00:02")}},
    };
    StartedRun run;
    VirtualConsole& vc = run.vc;
    const HighScoreEntry slot6 = run.state.high_scores[6];
    int n = 0;
    for (const Game& game : games) {
        SCOPED_TRACE("game " + std::to_string(++n));
        // Odd games are silent and even ones have sound, so the switch is also tested between
        // games of one run.
        run.state.settings.sound_off = static_cast<std::uint16_t>(n % 2);
        run.state.end_time = game.end_time;
        // The clock runs on from game to game, so each game's keys are scheduled from the current
        // time.
        std::int64_t now = vc.clock_ms();
        if (game.initials) {
            // 3000 ms is past the 2480 ms of typing, and Enter follows in the same millisecond,
            // after the letters. The closing key comes 2 seconds later, when the table is up.
            vc.device.keys_at(now + 3000, game.initials);
            vc.device.key_at(now + 3000, KEY_ENTER);
        }
        vc.device.key_at(now + 5000, 'k');
        results_screen(vc.console, run.state, game.from_game, game.score);
        expect_table(vc, game.rows);
        for (int slot = 1; slot <= 5; ++slot) {
            // An inserted row keeps the date of the row it displaced, and all rows began with the
            // reset's date, so the date stays the same after every game.
            EXPECT_EQ(to_utf8(run.state.high_scores[slot].date.view()), "05-03-2024");
        }
        expect_only_pending(vc, 'k');
    }
    // Rows pushed out of slot 5 are lost; they must not spill into slot 6.
    EXPECT_EQ(run.state.high_scores[6].name, slot6.name);
    EXPECT_EQ(run.state.high_scores[6].score, slot6.score);
    EXPECT_EQ(run.state.high_scores[6].time, slot6.time);
    EXPECT_EQ(run.state.high_scores[6].date, slot6.date);
}

}  // namespace
}  // namespace kroupel
