/*
 * Plays scripted games on a virtual console and checks what the passes recorded along with the
 * clock, the tones and the screen. Keys come in two ways: placed on the device at a clock time, or
 * through steering, where number n is pressed before move n. Where the path matters, the field is
 * emptied first so that no random item lies in the way. The creature starts at column 40 of row 13
 * and a step lasts 280 ms below 10 points, so expected times are often a move count times 280. The
 * last test calls play_game itself and follows it into the results.
 */
#include "game/game_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "console/board_glyphs.h"
#include "console/key_codes.h"
#include "scripted_game.h"

namespace kroupel {
namespace {

using testing::arrow;
using testing::clear_field;
using testing::ESC_KEY;
using testing::KeyPress;
using testing::put_food;
using testing::put_poison;
using testing::ScriptedGame;

// An arrow is two bytes, a 0 and then its scan code; a letter or ESC is a single byte.
const KeyPress LEFT = arrow(SCAN_LEFT);
const KeyPress RIGHT = arrow(SCAN_RIGHT);
const KeyPress UP = arrow(SCAN_UP);
const KeyPress DOWN = arrow(SCAN_DOWN);

// Every item off the field, then food on the given cells of row 13 or wherever.
std::function<void(Console&)> field_with(std::vector<FieldCell> food,
                                         std::vector<FieldCell> poison = {}) {
    // The lists are captured by value, because the game runs this function long after the
    // parameters are gone.
    return [=](Console& console) {
        clear_field(console);
        for (FieldCell f : food) put_food(console, f.column, f.row);
        for (FieldCell p : poison) put_poison(console, p.column, p.row);
    };
}

TEST(GameLoop, BeforeTheFirstKeyNothingMovesAndTheLoopDoesNotWait) {
    ScriptedGame game;
    game.run();
    EXPECT_TRUE(game.starved);
    ASSERT_FALSE(game.passes.empty());
    for (const auto& pass : game.passes) {
        EXPECT_FALSE(pass.moved);
        // A pass reads the cell at the head's position, so a creature that stands still reads its
        // own glyph.
        EXPECT_EQ(pass.cell, HEAD_GLYPH) << "each pass reads the unmoved head";
        EXPECT_EQ(pass.clock_ms, 0);
        EXPECT_EQ(pass.length, 1);
    }
    EXPECT_EQ(game.vc.char_at(40, 13), '#');
    EXPECT_TRUE(game.vc.tones().empty());
}

TEST(GameLoop, TheFirstKeyActsTheMomentItComes) {
    ScriptedGame game;
    game.set_up_field = field_with({});
    game.vc.device.extended_key_at(5000, SCAN_UP);
    // Two full steps fit between the keys, 5000 to 5280 and 5280 to 5560, and the pass that starts
    // at 5560 reads the ESC.
    game.vc.device.key_at(5000 + 280 * 2, KEY_ESC);
    game.run();
    ASSERT_FALSE(game.starved);
    ASSERT_GE(game.vc.tones().size(), 1u);
    EXPECT_EQ(game.vc.tones()[0], (ToneRecord{5000, 5010, 400}));
    EXPECT_EQ(game.moves(), 2);
}

TEST(GameLoop, AStepWaitingForTheSecondByteOfAKeyStartsWhenTheByteComes) {
    ScriptedGame game;
    game.set_up_field = field_with({});
    // Steps start at 10, 290, 570 and 850 ms; the pass at 850 finds the lone
    // 0 of an arrow and blocks for its code until 852.
    game.vc.device.extended_key_at(10, SCAN_RIGHT);
    // The 0 arrives during the step from 570 to 850 and its code only at 852, so the fourth step
    // starts 2 ms late and the fifth at 852 + 280 = 1132. The ESC at 1200 falls inside that fifth
    // step, late enough for its click to be recorded.
    game.vc.device.key_at(600, 0);
    game.vc.device.key_at(852, SCAN_UP);
    game.vc.device.key_at(1200, KEY_ESC);
    game.run();
    ASSERT_GE(game.vc.tones().size(), 5u);
    EXPECT_EQ(game.vc.tones()[3], (ToneRecord{852, 862, 400}));
    EXPECT_EQ(game.vc.tones()[4].start_ms, 1132) << "the step after it ends at 1132";
}

TEST(GameLoop, EscBeforeTheFirstMoveEndsAtOnceWithoutTuneOrPause) {
    ScriptedGame game;
    game.vc.device.set_local_time(LocalTime{1994, 3, 5, 6, 9, 5, 7, 0});
    game.vc.device.key_at(3000, KEY_ESC);
    game.state.last_score = 12;
    game.run();
    ASSERT_FALSE(game.starved);
    EXPECT_EQ(game.moves(), 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.vc.clock_ms(), 3000);
    EXPECT_TRUE(game.vc.tones().empty());
    EXPECT_EQ(game.vc.trimmed_row(1), "");
    EXPECT_TRUE(game.state.from_game);
    // The clock started at 09:05:07 and the ESC came 3000 ms later.
    EXPECT_EQ(game.state.end_time.view(), "09:05:10");
}

TEST(GameLoop, EscDuringPlayEndsInThatPassWithTheHeadInPlace) {
    ScriptedGame game;
    game.set_up_field = field_with({});
    // The ESC is read in place of move 4, so three moves take the head from column 40 to 37 and
    // the clock stops at 840.
    game.steering = {{1, LEFT}, {4, ESC_KEY}};
    game.run();
    EXPECT_EQ(game.moves(), 3);
    EXPECT_FALSE(game.last().moved);
    EXPECT_EQ(game.last().head_x, 37);
    EXPECT_EQ(game.last().clock_ms, 3 * 280);
    EXPECT_EQ(game.vc.clock_ms(), 3 * 280) << "no pause after ESC";
    EXPECT_EQ(game.vc.tones().size(), 3u) << "three clicks and no tune";
    EXPECT_EQ(game.vc.trimmed_row(1), "");
    EXPECT_EQ(game.vc.text_at(36, 13, 5), " #   ");
    EXPECT_TRUE(game.state.from_game);
}

TEST(GameLoop, EndTimeHasTwoDigitsEach) {
    // The last field of the start time is in hundredths: 59.50 s plus 600 ms is 60.10 s, which
    // carries through minutes and hours to 00:00:00. In the first row 58 s plus 1500 ms is cut to
    // 59, not rounded up.
    for (auto [start, at_ms, expected] :
         {std::tuple{LocalTime{2024, 1, 1, 1, 23, 59, 58, 0}, 1500, "23:59:59"},
          std::tuple{LocalTime{2024, 1, 1, 1, 23, 59, 59, 50}, 600, "00:00:00"},
          std::tuple{LocalTime{2024, 1, 1, 1, 10, 10, 10, 0}, 1, "10:10:10"}}) {
        ScriptedGame game;
        game.vc.device.set_local_time(start);
        game.vc.device.key_at(at_ms, KEY_ESC);
        game.run();
        EXPECT_EQ(game.state.end_time.view(), expected);
    }
}

struct DeathCase {
    const char* name;
    std::vector<FieldCell> food;
    std::vector<FieldCell> poison;
    std::map<int, KeyPress> steering;
    // Counts the fatal step too: from column 40 to the wall in column 1 it is 39.
    int moves;
    FieldCell fatal;
    // Columns count from 1, so a message at column 30 has 29 spaces before it.
    int message_column;
    std::string message;
};

const std::string WALL_MESSAGE = "NARAZIL JSEM...  UMIRAM !!!!";
const std::string POISON_MESSAGE = "PRAVE JSEM SEZRAL JED...   UMIRAM !!!!";
const std::string BODY_MESSAGE = "SEBE SAM NESEZERU !!!!";

TEST(GameLoop, Deaths) {
    // In "own body" four food make five segments; moves 5 and 6 free columns 40 and 39, and move 7
    // comes down on column 37, which is still occupied. In "the tail's cell" the head enters the
    // cell the tail would leave in that same step, and this is fatal because the tail has not
    // moved yet. The one-segment reverse goes to column 39 and then 41 steps right to column 80,
    // 42 moves in all.
    const DeathCase cases[] = {
        {"wall", {}, {}, {{1, LEFT}}, 39, {1, 13}, 30, WALL_MESSAGE},
        {"poison", {}, {{37, 13}}, {{1, LEFT}}, 3, {37, 13}, 20, POISON_MESSAGE},
        {"own body",
         {{39, 13}, {38, 13}, {37, 13}, {36, 13}},
         {},
         {{1, LEFT}, {5, UP}, {6, RIGHT}, {7, DOWN}},
         7,
         {37, 13},
         30,
         BODY_MESSAGE},
        {"the tail's cell",
         {{39, 13}, {39, 12}, {40, 12}},
         {},
         {{1, LEFT}, {2, UP}, {3, RIGHT}, {4, DOWN}},
         4,
         {40, 13},
         30,
         BODY_MESSAGE},
        {"reversing with two segments", {{39, 13}}, {}, {{1, LEFT}, {2, RIGHT}}, 2, {40, 13}, 30,
         BODY_MESSAGE},
        // With one segment the reverse is a plain move: on to the right wall.
        {"reversing with one segment", {}, {}, {{1, LEFT}, {2, RIGHT}}, 42, {80, 13}, 30,
         WALL_MESSAGE},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedGame game;
        game.set_up_field = field_with(c.food, c.poison);
        game.steering = c.steering;
        game.run();
        ASSERT_FALSE(game.starved);
        EXPECT_EQ(game.moves(), c.moves);
        const auto& last = game.last();
        EXPECT_EQ(last.head_x, c.fatal.column);
        EXPECT_EQ(last.head_y, c.fatal.row);
        // The head is drawn over what killed it, and the tail stayed.
        EXPECT_EQ(game.vc.char_at(c.fatal.column, c.fatal.row), '#');
        // The last pass is the fatal one and the one before it the last move survived; the length
        // grows by one because the head went on and the tail was held.
        EXPECT_EQ(last.length, game.passes[game.passes.size() - 2].length + 1);
        std::string row1 = std::string(std::size_t(c.message_column - 1), ' ') + c.message;
        EXPECT_EQ(game.vc.trimmed_row(1), row1);
        EXPECT_EQ(game.vc.attribute_at(c.message_column, 1), 0x0B);
        EXPECT_EQ(game.score, c.food.size());
        // The death tune follows the last step directly.
        std::int64_t end = std::int64_t(c.moves) * 280;
        EXPECT_EQ(last.clock_ms, end);
        const auto& tones = game.vc.tones();
        ASSERT_EQ(tones.size(), std::size_t(c.moves) + 4);
        EXPECT_EQ(tones[std::size_t(c.moves)], (ToneRecord{end, end + 500, 500}));
        EXPECT_EQ(tones.back(), (ToneRecord{end + 1500, end + 2000, 200}));
        EXPECT_EQ(game.vc.clock_ms(), end + 2000);
        EXPECT_TRUE(game.state.from_game);
    }
}

TEST(GameLoop, SoundOffKeepsTheStepsAndPausesInSilenceAfterADeath) {
    for (bool sound_off : {false, true}) {
        SCOPED_TRACE(sound_off);
        ScriptedGame game;
        game.state.settings.sound_off = sound_off;
        game.set_up_field = field_with({});
        game.steering = {{1, LEFT}};
        game.run();
        ASSERT_EQ(game.moves(), 39);
        for (std::size_t i = 1; i < game.passes.size(); ++i) {
            if (game.passes[i].moved) {
                EXPECT_EQ(game.passes[i].clock_ms - game.passes[i - 1].clock_ms, 280);
            }
        }
        // The same total is expected with sound on and off: the silent game must still spend the
        // time of the clicks and of the 2000 ms tune.
        EXPECT_EQ(game.vc.clock_ms(), 39 * 280 + 2000);
        if (sound_off) {
            EXPECT_TRUE(game.vc.tones().empty());
        } else {
            ASSERT_EQ(game.vc.tones().size(), 39u + 4u);
            for (int k = 0; k < 39; ++k)
                EXPECT_EQ(game.vc.tones()[std::size_t(k)], (ToneRecord{280 * k, 280 * k + 10, 400}));
        }
    }
}

// The program's generator and placement rule again, to foretell where the
// replacement food goes.
FieldCell next_free_cell(std::uint32_t seed, const Screen& screen) {
    // Each draw multiplies the 32-bit seed, letting it wrap, and uses the upper half: the column
    // first (2 to 79), then the row (4 to 22). The order matters, as does dropping both draws when
    // the cell is taken. Seed 0 becomes 1, giving column 2, then 134775814, whose upper half 2056
    // leaves 4 when divided by 19, giving row 8. The field must have a free cell, or the loop does
    // not end.
    for (;;) {
        seed = seed * 134775813u + 1u;
        int column = int((seed >> 16) % 78u) + 2;
        seed = seed * 134775813u + 1u;
        int row = int((seed >> 16) % 19u) + 4;
        if (screen.at(column, row).ch == ' ') return {column, row};
    }
}

TEST(GameLoop, FoodGrowsTheCreatureByOneWithTheTailHeldAndIsReplacedInThePass) {
    ScriptedGame game;
    game.set_up_field = field_with({{39, 13}, {38, 13}});
    game.steering = {{1, LEFT}, {4, ESC_KEY}};
    struct Seen {
        FieldCell tail;
        int food_on_field;
        FieldCell foretold;
        std::string score;
    };
    std::vector<Seen> seen;
    Screen before{};
    std::uint32_t seed_before = 0;
    game.after_pass = [&](const Game& g) {
        // The standing pass before the first move and the ESC pass are left out, which leaves one
        // record for each of the three moves.
        if (g.moved)
            seen.push_back(Seen{{g.body.tail->x, g.body.tail->y},
                                testing::count_on_field(game.vc, FOOD_GLYPH),
                                next_free_cell(seed_before, before),
                                game.vc.text_at(60, 2, 11)});
        // Saved after the record is made, so that the next pass is foretold from the screen and
        // seed it started with. The old screen serves because eating frees no cell: the tail is
        // held, and the cell entered was already taken by the food.
        before = game.vc.console.screen();
        seed_before = game.vc.console.random_seed();
    };
    game.run();
    ASSERT_EQ(seen.size(), 3u);
    const auto lengths = {2, 3, 3};
    auto length = lengths.begin();
    for (std::size_t i = 0; i < 3; ++i, ++length)
        EXPECT_EQ(game.passes[i + 1].length, *length) << "move " << i + 1;
    // The tail waits in column 40 through both meals and first moves on in move 3, which eats
    // nothing.
    EXPECT_EQ(seen[0].tail.column, 40);
    EXPECT_EQ(seen[1].tail.column, 40);
    EXPECT_EQ(seen[2].tail.column, 39);
    EXPECT_EQ(seen[0].score, "SKORE: 0001");
    EXPECT_EQ(seen[1].score, "SKORE: 0002");
    // Both eaten foods were replaced in their own pass, where the
    // generator says.
    for (int i : {0, 1}) {
        // Two food were put down and each one eaten is replaced within its pass, so the count
        // stays at 2.
        EXPECT_EQ(seen[std::size_t(i)].food_on_field, 2);
        FieldCell f = seen[std::size_t(i)].foretold;
        EXPECT_EQ(game.passes[std::size_t(i) + 1].cell, 'O');
        EXPECT_EQ(game.vc.char_at(f.column, f.row), 'O') << f.column << "," << f.row;
        EXPECT_EQ(game.vc.attribute_at(f.column, f.row), 0x0A);
    }
    EXPECT_EQ(game.vc.text_at(37, 13, 4), "#** ");
    EXPECT_EQ(game.vc.attribute_at(38, 13), 0x0F);
    EXPECT_EQ(game.score, 2);
}

struct SteeringCase {
    bool letter_keys;
    KeyPress key;
    int dx, dy;  // of the first move; 0, 0: the key does not steer
};

TEST(GameLoop, BothSteeringSchemesFromStandstill) {
    const SteeringCase cases[] = {
        {0, UP, 0, -1},     {0, DOWN, 0, 1},     {0, LEFT, -1, 0},   {0, RIGHT, 1, 0},
        {1, {'z'}, -1, 0},  {1, {'Z'}, -1, 0},   {1, {'x'}, 1, 0},   {1, {'X'}, 1, 0},
        {1, {'p'}, 0, -1},  {1, {'P'}, 0, -1},   {1, {'l'}, 0, 1},   {1, {'L'}, 0, 1},
        // Letters mean nothing under the arrow scheme, nor other keys.
        {0, {'z'}, 0, 0},   {0, {'x'}, 0, 0},    {0, {'p'}, 0, 0},   {0, {'L'}, 0, 0},
        {0, arrow(SCAN_HOME), 0, 0},             {0, {'q'}, 0, 0},
        // Under the letter scheme only the code of an arrow key counts,
        // as a character: Left is 'K', Up 'H', Right 'M', Down 'P'.
        {1, LEFT, 0, 0},    {1, UP, 0, 0},       {1, RIGHT, 0, 0},   {1, DOWN, 0, -1},
        {1, {'a'}, 0, 0},   {1, {'q'}, 0, 0},
    };
    for (const SteeringCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "letter_keys " << c.letter_keys << ", key "
                                        << int(c.key.back()));
        ScriptedGame game;
        game.state.settings.letter_keys = c.letter_keys;
        game.set_up_field = field_with({});
        game.steering = {{1, c.key}, {2, ESC_KEY}};
        game.run();
        // The ESC is tied to move 2, so a key that does not steer leaves the game waiting with no
        // further key to come, and it ends starved instead of by ESC.
        if (c.dx == 0 && c.dy == 0) {
            EXPECT_TRUE(game.starved);
            EXPECT_EQ(game.moves(), 0);
            continue;
        }
        ASSERT_EQ(game.moves(), 1);
        // The last pass reads the ESC; the one before it made the single move.
        EXPECT_EQ(game.passes[game.passes.size() - 2].head_x, 40 + c.dx);
        EXPECT_EQ(game.passes[game.passes.size() - 2].head_y, 13 + c.dy);
    }
}

TEST(GameLoop, EscQuitsUnderBothSchemes) {
    for (bool letter_keys : {false, true}) {
        ScriptedGame game;
        game.state.settings.letter_keys = letter_keys;
        game.set_up_field = field_with({});
        game.steering = {{1, letter_keys ? KeyPress{'x'} : RIGHT}, {3, ESC_KEY}};
        game.run();
        EXPECT_FALSE(game.starved);
        EXPECT_EQ(game.moves(), 2) << letter_keys;
        EXPECT_EQ(game.vc.trimmed_row(1), "");
    }
}

TEST(GameLoop, KeysHeldOrPastedCostAtMostFifteenStepsAndAnEscBehindThemIsLost) {
    // 40 keys at once and an ESC: 15 fit in the keyboard buffer, the ESC is
    // lost. Pressed again once a step has taken a key, the ESC finds room
    // behind the 13 keys left; without the bound the creature would run on
    // for 40 steps into the wall.
    for (std::uint16_t letter_keys : {std::uint16_t{0}, std::uint16_t{1}}) {
        ScriptedGame game;
        game.state.settings.letter_keys = letter_keys;
        game.set_up_field = field_with({});
        KeyPress burst;
        for (int i = 0; i < 40; ++i) {
            KeyPress left = letter_keys ? KeyPress{'z'} : LEFT;
            burst.insert(burst.end(), left.begin(), left.end());
        }
        // The 41st key, pressed while the buffer is already full.
        burst.push_back(KEY_ESC);
        game.steering = {{1, burst}, {3, ESC_KEY}};
        game.run();
        EXPECT_FALSE(game.starved) << letter_keys;
        // Moves 1 and 2 take two of the 15 buffered keys, the second ESC queues behind the other
        // 13, and moves 3 to 15 use those up. The next pass reads the ESC with the head at column
        // 25.
        EXPECT_EQ(game.moves(), 15) << letter_keys;
        EXPECT_TRUE(game.last().cell != WALL_GLYPH) << letter_keys;
        EXPECT_EQ(game.last().head_x, 40 - 15) << letter_keys;
        EXPECT_EQ(game.last().clock_ms, 15 * 280) << letter_keys;
        EXPECT_EQ(game.vc.trimmed_row(1), "") << "ended by ESC, not by a death";
    }
}

TEST(GameLoop, AnExtendedKeyUnderTheLetterSchemeTakesTwoPasses) {
    // Moving left, Down is pressed before move 3. The arrow scheme turns at
    // once; the letter scheme reads the zero in move 3 and the code 80 ('P',
    // up) in move 4.
    struct Case {
        bool letter_keys;
        KeyPress left;
        FieldCell third, fourth;
    };
    // Two moves left reach column 38 in both schemes. The arrow scheme then goes down twice; the
    // letter scheme keeps going left on the zero, to column 37, and turns up to row 12 on the
    // code.
    for (const Case& c : {Case{0, LEFT, {38, 14}, {38, 15}}, Case{1, {'z'}, {37, 13}, {37, 12}}}) {
        ScriptedGame game;
        game.state.settings.letter_keys = c.letter_keys;
        game.set_up_field = field_with({});
        game.steering = {{1, c.left}, {3, DOWN}, {5, ESC_KEY}};
        game.run();
        ASSERT_EQ(game.moves(), 4);
        // Keeping only the passes that moved makes index 2 the third move and index 3 the fourth.
        std::vector<testing::PassRecord> moves;
        for (const auto& p : game.passes)
            if (p.moved) moves.push_back(p);
        EXPECT_EQ(moves[2].head_x, c.third.column) << c.letter_keys;
        EXPECT_EQ(moves[2].head_y, c.third.row) << c.letter_keys;
        EXPECT_EQ(moves[3].head_x, c.fourth.column) << c.letter_keys;
        EXPECT_EQ(moves[3].head_y, c.fourth.row) << c.letter_keys;
    }
}

TEST(GameLoop, LeavingByAnExceptionReleasesTheBody) {
    // The sanitizer build reports any node left behind.
    ScriptedGame game;
    game.set_up_field = field_with({{39, 13}, {38, 13}, {37, 13}, {36, 13}});
    game.steering = {{1, LEFT}};
    struct Stop {};
    game.after_pass = [](const Game& g) {
        // Four food in a row bring the length to 5 at move 4, so the exception leaves the loop
        // while five segments are held.
        if (g.body.length == 5) throw Stop{};
    };
    EXPECT_THROW(game.run(), Stop);
}

TEST(PlayGame, SetsTheCallersScoreAndFromGameAndGoesOnToTheResults) {
    testing::VirtualConsole vc;
    RunState state = testing::default_run_state();
    // A value other than 0, so that the check below can tell a score set by the game from one left
    // alone.
    state.last_score = 321;
    vc.device.key_at(1, KEY_ESC);
    // The ESC ends the game without a point, and play_game goes straight on to the results. No
    // further key is scheduled, so the wait there throws and brings control back to the test.
    try {
        play_game(vc.console, state, state.last_score);
    } catch (const NoKeyToCome&) {
        // the results screen waits for a key
    }
    EXPECT_EQ(state.last_score, 0);
    EXPECT_TRUE(state.from_game);
    EXPECT_EQ(state.end_time.length(), 8u);
}

}  // namespace
}  // namespace kroupel
