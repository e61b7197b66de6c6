/*
 * Runs the whole program from start-up through the title to the main menu and checks the state and
 * screen it reaches. Each test sets up a ProgramRun, schedules keys on its simulated clock and
 * then calls run(). That call also returns while the program is still waiting for a key, so the
 * menu or the quit box can be inspected as it stands; the ended flag tells a real exit from such a
 * wait.
 */
#include "shell/program.h"

#include <gtest/gtest.h>

#include "console/cursor_shapes.h"
#include "console/key_codes.h"
#include "support/program_run.h"
#include "widgets/menu_bar.h"

namespace kroupel {
namespace {

using testing::ProgramRun;

constexpr std::int64_t LATER = ProgramRun::MENU_KEYS_MS;

TEST(Program, StartUpResetsTheTableWithTodaysDateAndSetsTheDefaults) {
    ProgramRun p;
    p.run();
    // Slots count from 1. Day and month of the date are padded to two digits, here 05 and 03.
    for (int slot = 1; slot <= HIGH_SCORE_SLOTS; ++slot) {
        const HighScoreEntry& e = p.state.high_scores[slot];
        EXPECT_EQ(e.name, std::string_view("??????????")) << slot;
        EXPECT_EQ(e.score, std::string_view("0000"));
        EXPECT_EQ(e.time, std::string_view("00:00:00"));
        EXPECT_EQ(e.date, std::string_view("05-03-2026"));
    }
    const Settings& s = p.state.settings;
    EXPECT_EQ(s.control_label, std::string_view("Kurzorove sipky"));
    EXPECT_EQ(s.sound_label, std::string_view("         Zapnut"));
    EXPECT_FALSE(s.letter_keys);
    EXPECT_FALSE(s.sound_off);
    EXPECT_EQ(s.menu_attribute, GREEN_ON_BLACK);
    // The menu shows five items, so slot 6 has to stay empty.
    EXPECT_TRUE(p.state.menu_items[6].empty());
}

TEST(Program, DatesOfTwoDigitDaysAndMonthsNeedNoPadding) {
    ProgramRun p;
    // The month comes before the day here, while the table prints the day first: 12, 31 becomes
    // 31-12.
    p.vc.device.set_local_time({1999, 12, 31, 5, 23, 0, 0, 0});
    p.run();
    EXPECT_EQ(p.state.high_scores[1].date, std::string_view("31-12-1999"));
}

TEST(Program, MainMenuScreen) {
    ProgramRun p;
    p.run();
    EXPECT_EQ(p.vc.trimmed_row(1), "");
    // The line character takes several bytes in UTF-8, so it cannot be repeated with the string
    // constructor that fills with one char. Two corners and 75 of them make 77 columns, and three
    // blanks complete the 80.
    EXPECT_EQ(p.vc.row_text(2), "╔" + [] { std::string s; for (int i = 0; i < 75; ++i) s += "═"; return s; }() + "╗   ");
    EXPECT_EQ(p.vc.text_at(1, 3, 77), "║" + std::string(75, ' ') + "║");
    EXPECT_EQ(p.vc.text_at(1, 4, 77),
              "║                             Kroupel TOBLI - menu :                        ║");
    EXPECT_EQ(p.vc.text_at(1, 6, 1), "╚");
    EXPECT_EQ(p.vc.text_at(77, 6, 1), "╝");
    EXPECT_EQ(p.vc.attribute_at(1, 2), 0x0F);
    // The caption starts at column 31; column 30 still has the attribute of the frame.
    EXPECT_EQ(p.vc.attribute_at(31, 4), 0x0B);
    EXPECT_EQ(p.vc.attribute_at(30, 4), 0x0F);
    EXPECT_EQ(p.vc.text_at(33, 25, 17), "(c) MELDANIX 1992");
    EXPECT_EQ(p.vc.attribute_at(33, 25), 0x0B);
    EXPECT_EQ(p.vc.row_text(13),
              "HRA          ZMENA KLAVES          TABULKA          INSTRUKCE          KONEC    ");
    // Column 1 is the first cell of HRA and column 14 the first of ZMENA KLAVES, so this shows
    // slot 1 highlighted and slot 2 not.
    EXPECT_EQ(p.vc.attribute_at(1, 13), HIGHLIGHT);
    EXPECT_EQ(p.vc.attribute_at(14, 13), GREEN_ON_BLACK);
}

// If these keys survived, the right arrow would move to the second item and Enter would open it.
// That no key is still to come shows they did arrive and were dropped.
TEST(Program, KeysPendingBeforeTheMenuAreDiscarded) {
    ProgramRun p;
    // Typed during the title, together with the key that ends it.
    p.vc.device.extended_key_at(ProgramRun::TITLE_KEY_MS, SCAN_RIGHT);
    p.vc.device.key_at(ProgramRun::TITLE_KEY_MS, KEY_ENTER);
    p.run();
    EXPECT_EQ(p.vc.attribute_at(1, 13), HIGHLIGHT);
    EXPECT_EQ(p.vc.keys_to_come(), 0u);
}

// End jumps to KONEC and Enter opens the box. The answer has to come at least 1 ms later, because
// keys that arrive together with Enter are discarded before the box starts to wait.
void choose_quit(ProgramRun& p, std::int64_t at_ms, std::uint8_t confirm_key) {
    p.vc.device.extended_key_at(at_ms, SCAN_END);
    p.vc.device.key_at(at_ms, KEY_ENTER);
    p.vc.device.key_at(at_ms + 1, confirm_key);
}

TEST(Program, QuitConfirmedWithAEndsWithExitCode0AndTheNormalCursor) {
    for (std::uint8_t key : {std::uint8_t('A'), std::uint8_t('a')}) {
        ProgramRun p;
        choose_quit(p, LATER, key);
        p.run();
        ASSERT_TRUE(p.ended);
        EXPECT_EQ(p.exit_code, 0);
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(p.vc.trimmed_row(row), "");
        EXPECT_EQ(p.vc.console.screen().cursor_start_line, CURSOR_NORMAL);
        EXPECT_EQ(foreground_of(p.vc.console.text_attribute()), 15);
    }
}

TEST(Program, QuitDeclinedReturnsToAFreshMenuOnSlot1) {
    ProgramRun p;
    choose_quit(p, LATER, 'n');
    p.run();
    EXPECT_FALSE(p.ended);
    EXPECT_EQ(p.vc.trimmed_row(22), "") << "the box is gone";
    EXPECT_EQ(p.vc.attribute_at(1, 13), HIGHLIGHT);
    // Column 72 is where KONEC starts. The highlight has left it, although it was the item just
    // chosen.
    EXPECT_EQ(p.vc.attribute_at(72, 13), GREEN_ON_BLACK);
}

// From slot 1 the left arrow wraps round to slot 5, KONEC. ESC then acts like Enter and opens the
// quit box, where the run is left waiting.
TEST(Program, EscOnTheMenuRunsTheHighlightedItem) {
    ProgramRun p;
    p.vc.device.extended_key_at(LATER, SCAN_LEFT);
    p.vc.device.key_at(LATER, KEY_ESC);
    p.run();
    EXPECT_EQ(p.state.menu_selection, 5);
    EXPECT_EQ(p.vc.text_at(30, 22, 21), "Jsi si jist ?   A / N");
}

TEST(Program, TableFromTheMenuIsShownWithoutFromGame) {
    ProgramRun p;
    // Set beforehand so that the check below can tell a cleared flag from one that was never
    // touched. Two steps right lead from slot 1 to slot 3, TABULKA.
    p.state.from_game = true;
    p.vc.device.extended_key_at(LATER, SCAN_RIGHT);
    p.vc.device.extended_key_at(LATER, SCAN_RIGHT);
    p.vc.device.key_at(LATER, KEY_ENTER);
    p.run();
    EXPECT_FALSE(p.state.from_game);
    EXPECT_EQ(p.state.last_score, 0);
}

TEST(QuitBox, DrawsOverTheMenuAndWaitsForAOrN) {
    ProgramRun p;
    p.vc.device.extended_key_at(LATER, SCAN_END);
    p.vc.device.key_at(LATER, KEY_ENTER);
    // Enter, ESC, letters, a digit and a space, none of them an answer in Czech. The escape \x1b
    // ends before the x only because x is not a hex digit; a letter from a to f there would become
    // part of it.
    p.vc.device.keys_at(LATER + 1, "\r\x1bxyY9 ");
    p.vc.device.extended_key_at(LATER + 1, SCAN_DOWN);
    p.run();
    EXPECT_FALSE(p.ended);
    EXPECT_FALSE(p.state.quit_confirmed);
    EXPECT_EQ(p.vc.text_at(28, 21, 25), "╔═══════════════════════╗");
    EXPECT_EQ(p.vc.text_at(28, 22, 25), "║ Jsi si jist ?   A / N ║");
    EXPECT_EQ(p.vc.text_at(28, 23, 25), "╚═══════════════════════╝");
    EXPECT_EQ(p.vc.trimmed_row(13),
              "HRA          ZMENA KLAVES          TABULKA          INSTRUKCE          KONEC");
    struct Expected {
        int column;
        TextAttribute attribute;
    };
    // The text starts at column 30, which puts A at 30 + 16 = 46 and N at 50. Their neighbours are
    // checked too, so each highlight has to be exactly one cell wide.
    for (Expected e : {Expected{28, 2}, {30, 2}, {45, 2}, {46, HIGHLIGHT}, {47, 2}, {49, 2},
                       {50, HIGHLIGHT}, {51, 2}, {52, 2}})
        EXPECT_EQ(p.vc.attribute_at(e.column, 22), e.attribute) << e.column;
    EXPECT_EQ(p.vc.console.text_attribute(), GREEN_ON_BLACK);
}

TEST(QuitBox, KeysTypedBeforeTheBoxCannotAnswerIt) {
    ProgramRun p;
    p.vc.device.extended_key_at(LATER, SCAN_END);
    p.vc.device.key_at(LATER, KEY_ENTER);
    // With the same time as Enter, this key is already queued when the box opens. One millisecond
    // later it would have confirmed the exit.
    p.vc.device.key_at(LATER, 'A');  // arrives together with Enter, before the box
    p.run();
    EXPECT_FALSE(p.ended);
    EXPECT_FALSE(p.state.quit_confirmed);
}

}  // namespace
}  // namespace kroupel
