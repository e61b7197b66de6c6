// Whole runs of the program on the virtual device, played by a script the
// way a person would: title, menu, settings, games, initials, table,
// instructions, quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "shell/program.h"
#include "support/scripted_device.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::extended;
using testing::operator+;
using testing::is_game_board;
using testing::is_initials_prompt;
using testing::is_main_menu;
using testing::is_table_prompt;
using testing::plain;
using testing::screen_row;
using testing::ScriptedDevice;
using testing::ScriptStep;
using testing::shows_text;

// Holds one scripted run. A test adds its steps in the order in which the screens will come and
// then calls run, which starts the program; each step waits for its screen before it types. The
// device is declared before the console that is built from it. Until the program ends itself,
// ended stays false and exit_code -1, so a run that broke off cannot be taken for an exit with 0.
struct WholeRun {
    ScriptedDevice device;
    Console console{device};
    RunState state;
    bool ended = false;
    int exit_code = -1;

    // The clock is set by hand so that the date written into the high score table is known
    // beforehand.
    WholeRun() { device.set_local_time({2026, 12, 22, 2, 9, 5, 0, 0}); }

    void step(std::string description, std::function<bool(const Screen&)> when,
              std::vector<std::uint8_t> keys) {
        device.add_step({std::move(description), std::move(when), std::move(keys)});
    }
    // Waits for a screen, notes something of it, types nothing.
    void look(std::string description, std::function<bool(const Screen&)> when,
              std::function<void(const Screen&)> note) {
        // The note is taken inside the condition, at the moment the screen matches. Both functions
        // are captured by value because the parameters are gone when the script runs. Whatever the
        // note itself refers to has to live until run returns.
        device.add_step({std::move(description), [when, note](const Screen& s) {
                             if (!when(s)) return false;
                             note(s);
                             return true;
                         },
                         {}});
    }
    // The letter_keys given here has to agree with the steering chosen in the run, since the step
    // plays the game with those keys.
    void play(int score, bool letter_keys) {
        ScriptStep s{"a game to " + std::to_string(score), is_game_board, {}};
        s.play_to_score = score;
        s.letter_keys = letter_keys;
        device.add_step(std::move(s));
    }
    void from_menu(std::vector<std::uint8_t> keys) { step("the main menu", is_main_menu, keys); }

    void run() {
        try {
            run_program(console, state);
        } catch (const ProgramEnded& e) {
            ended = true;
            exit_code = e.code;
        } catch (const NoKeyToCome& e) {
            // The program asked for a key that the script does not have. The screen is printed
            // because it shows where the two parted.
            std::string screen;
            for (int row = 1; row <= SCREEN_ROWS; ++row) screen += screen_row(console.screen(), row) + "\n";
            ADD_FAILURE() << e.what() << "; the script waits for: " << device.waiting_for() << "\n"
                          << screen;
        }
        // Also catches a program that ended properly but too early, with steps still to be played.
        EXPECT_EQ(device.steps_left(), 0u) << "the script waits for: " << device.waiting_for();
    }
};

// Texts with accents go through _cp, since the cells hold code page 437; plain ASCII has the same
// codes there and can be compared as it is.
bool is_title_prompt(const Screen& s) {
    return shows_text(s, 30, 25, "Stiskni libovolnou klávesu"_cp);
}
bool is_settings_box(const Screen& s) { return shows_text(s, 20, 18, "Zmena  ovladani  programu"); }
bool is_instructions(const Screen& s) { return shows_text(s, 1, 1, "ESC pro návrat"_cp); }
bool is_quit_box(const Screen& s) { return shows_text(s, 30, 22, "Jsi si jist ?"); }

const auto ENTER = plain("\r");
const auto RIGHT = extended(SCAN_RIGHT);

TEST(WholeRun, TitleSettingsAGameWithTheNewSettingsInstructionsAndQuit) {
    WholeRun r;
    std::int64_t settings_closed_ms = -1;
    std::string status_line;

    r.step("the title's prompt", is_title_prompt, plain(" "));
    // The moves count from the first item, the new game, where the bar stands each time the menu
    // comes back: one step right is the settings, two the table, three the instructions.
    r.from_menu(RIGHT + ENTER);
    // Letter keys on, then the sound off, then back to the menu.
    r.step("the settings box", is_settings_box, ENTER + extended(SCAN_DOWN) + ENTER + plain("\x1b"));
    // Types nothing, so the next step can still act on this same menu. The time marks the point
    // after which there must be silence.
    r.look("the menu after the settings", is_main_menu,
           [&](const Screen&) { settings_closed_ms = r.device.clock_ms(); });
    r.from_menu(ENTER);
    r.look("the new game's board", is_game_board,
           [&](const Screen& s) { status_line = screen_row(s, 25); });
    r.play(2, /*letter_keys=*/true);
    r.step("the initials", is_initials_prompt, plain("Ab\r"));
    r.step("the table", is_table_prompt, plain(" "));
    r.from_menu(RIGHT + RIGHT + RIGHT + ENTER);
    r.step("the instructions being typed", is_instructions, plain("\x1b"));
    r.from_menu(extended(SCAN_END) + ENTER);
    r.step("the quit box", is_quit_box, plain("a"));
    r.run();

    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.exit_code, 0);

    // The title's slide sounded first: 80 tones of 30 ms rising from 400 Hz.
    const auto& tones = r.device.tones();
    ASSERT_GE(tones.size(), 80u);
    for (int k = 0; k < 80; ++k)
        EXPECT_EQ(tones[k], (ToneRecord{30 * k, 30 * k + 30, unsigned(400 + 3 * k)}));

    // With the sound switched off nothing sounds any more.
    ASSERT_GT(settings_closed_ms, 0);
    // The last tone of the whole run is over by then, so the game, the initials and the
    // instructions made no sound.
    EXPECT_LE(tones.back().stop_ms, settings_closed_ms);

    EXPECT_EQ(status_line,
              "    Ovládání:         Z,X,L,P        Zvuk:         Vypnut        Konec: ESC     ");
    EXPECT_TRUE(r.state.settings.letter_keys);
    EXPECT_TRUE(r.state.settings.sound_off);
    // The same score is kept as a number here and as four digits in the table; the name is filled
    // up to ten characters.
    EXPECT_EQ(r.state.last_score, 2);
    EXPECT_EQ(r.state.high_scores[1].name, std::string_view("Ab        "));
    EXPECT_EQ(r.state.high_scores[1].score, std::string_view("0002"));
    EXPECT_EQ(r.state.high_scores[1].date, std::string_view("22-12-2026"));
    EXPECT_EQ(r.state.high_scores[1].time, r.state.end_time);
    EXPECT_EQ(r.state.high_scores[2].name, std::string_view("??????????"));
}

TEST(WholeRun, SeveralGamesFillTheTableInOrder) {
    WholeRun r;
    std::vector<std::vector<std::string>> tables;  // the five data rows, at each table
    auto note_table = [&](const Screen& s) {
        std::vector<std::string> rows;
        // The five ranks stand on every other row, 12, 14, 16, 18 and 20. A note reads the ten
        // cells of the name and the four of the score, such as "AAA       |0003".
        for (int row = 12; row <= 20; row += 2) {
            std::string name, score;
            for (int c = 22; c <= 31; ++c) name += static_cast<char>(s.at(c, row).ch);
            for (int c = 35; c <= 38; ++c) score += static_cast<char>(s.at(c, row).ch);
            rows.push_back(name + "|" + score);
        }
        tables.push_back(rows);
    };

    r.step("the title's prompt", is_title_prompt, plain(" "));
    struct Game {
        int score;
        const char* initials;  // nullptr: the score does not enter the table
    };
    // The score 0 does not get past the empty rows, which also read 0000, so no initials are asked
    // for. The last 3 equals the first one and has to rank below it.
    const Game games[] = {{3, "AAA\r"}, {1, "BBB\r"}, {5, "CCC\r"}, {0, nullptr}, {3, "EEE\r"}};
    for (const Game& g : games) {
        r.from_menu(ENTER);
        r.play(g.score, /*letter_keys=*/false);
        if (g.initials) r.step("the initials", is_initials_prompt, plain(g.initials));
        // The look records the table and leaves it open; the step after it types the key that
        // closes it.
        r.look("the table", is_table_prompt, note_table);
        r.step("the table", is_table_prompt, plain(" "));
    }
    r.from_menu(RIGHT + RIGHT + ENTER);  // the table from the menu changes nothing
    r.look("the table from the menu", is_table_prompt, note_table);
    r.step("the table from the menu", is_table_prompt, plain(" "));
    // One step left from the first item wraps round to the last one, quit, which the other run
    // reaches with END.
    r.from_menu(extended(SCAN_LEFT) + ENTER);
    r.step("the quit box", is_quit_box, plain("A"));
    r.run();
    ASSERT_TRUE(r.ended);
    // Five games and one visit from the menu. The count has to be right before the loop uses it to
    // index expected.
    ASSERT_EQ(tables.size(), 6u);

    const std::vector<std::vector<std::string>> expected = {
        {"AAA       |0003", "??????????|0000", "??????????|0000", "??????????|0000", "??????????|0000"},
        {"AAA       |0003", "BBB       |0001", "??????????|0000", "??????????|0000", "??????????|0000"},
        {"CCC       |0005", "AAA       |0003", "BBB       |0001", "??????????|0000", "??????????|0000"},
        {"CCC       |0005", "AAA       |0003", "BBB       |0001", "??????????|0000", "??????????|0000"},
        {"CCC       |0005", "AAA       |0003", "EEE       |0003", "BBB       |0001", "??????????|0000"},
        {"CCC       |0005", "AAA       |0003", "EEE       |0003", "BBB       |0001", "??????????|0000"},
    };
    for (std::size_t t = 0; t < tables.size(); ++t)
        for (std::size_t row = 0; row < 5; ++row)
            EXPECT_EQ(tables[t][row], expected[t][row]) << "table " << t << " row " << row;
    // Slot 6 lies below the five rows on the screen and still holds what it started with.
    EXPECT_EQ(r.state.high_scores[6].name, std::string_view("??????????"));
    EXPECT_EQ(r.state.high_scores[6].score, std::string_view("0000"));
}

}  // namespace
}  // namespace kroupel
