#include "game/playfield.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/board_glyphs.h"
#include "console/cp437.h"
#include "scripted_game.h"

namespace kroupel {
namespace {

using testing::ScriptedGame;
using testing::VirtualConsole;

// The program's generator, written out again: seed := seed * 134775813 + 1
// (mod 2^32), and the high half of the seed modulo n.
struct Generator {
    std::uint32_t seed = 0;
    int below(int n) {
        seed = seed * 134775813u + 1u;
        return int((seed >> 16) % std::uint32_t(n));
    }
};

// A screen cell as the test expects it. Spaces may have any foreground;
// every cell must stand on black without blink.
struct Expected {
    std::uint8_t ch = ' ';
    int attribute = -1;  // -1: any foreground
};

struct ExpectedScreen {
    std::array<Expected, SCREEN_COLUMNS * SCREEN_ROWS> cells{};
    Expected& at(int column, int row) { return cells[(row - 1) * SCREEN_COLUMNS + column - 1]; }
    void write(int& column, int row, std::string_view text, int attribute) {
        for (char ch : text) at(column++, row) = Expected{static_cast<std::uint8_t>(ch), attribute};
    }
};

// The board of a new game worked out from the generator and the placement
// rule: draw a column, then a row, again until the cell is a space.
ExpectedScreen expected_board(Generator& generator, const Settings& settings) {
    ExpectedScreen screen;
    for (int c = 1; c <= 80; ++c) screen.at(c, 3) = screen.at(c, 23) = {0xDB, 0x09};
    for (int r = 4; r <= 22; ++r) screen.at(1, r) = screen.at(80, r) = {0xDB, 0x09};
    screen.at(40, 13) = {'#', 0x0F};
    int column = 5;
    screen.write(column, 25, "Ovládání: "_cp, 0x0F);
    screen.write(column, 25, settings.control_label, 0x0C);
    screen.write(column, 25, "        Zvuk:"_cp, 0x0F);
    screen.write(column, 25, settings.sound_label, 0x0C);
    screen.write(column, 25, "        Konec: "_cp, 0x0F);
    screen.write(column, 25, "ESC", 0x0C);
    EXPECT_EQ(column, 76) << "the status line ends at column 75";
    auto place = [&](std::uint8_t glyph, int attribute) {
        for (;;) {
            int c = generator.below(78) + 2;
            int r = generator.below(19) + 4;
            if (screen.at(c, r).ch == ' ') {
                screen.at(c, r) = {glyph, attribute};
                return;
            }
        }
    };
    for (int i = 0; i < 50; ++i) place(0xB2, 0x0C);
    for (int i = 0; i < 50; ++i) place('O', 0x0A);
    column = 60;
    screen.write(column, 2, "SKORE: 0000", 0x0F);
    return screen;
}

void expect_screen(const VirtualConsole& vc, ExpectedScreen& expected) {
    int wrong = 0;
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
            const Expected& want = expected.at(c, r);
            std::uint8_t ch = vc.char_at(c, r);
            TextAttribute attribute = vc.attribute_at(c, r);
            bool right = ch == want.ch && background_of(attribute) == 0 && !blinks(attribute) &&
                         (want.attribute < 0 || attribute == want.attribute);
            if (!right && ++wrong <= 10)
                ADD_FAILURE() << "cell (" << c << "," << r << ") holds " << int(ch) << " in "
                              << int(attribute) << ", expected " << int(want.ch) << " in "
                              << want.attribute;
        }
    EXPECT_EQ(wrong, 0);
}

// Plays a game that ends with ESC before the creature has moved, which
// leaves the board as it was drawn.
void play_board_only(ScriptedGame& game) {
    game.steering[1] = testing::ESC_KEY;
    game.run();
    ASSERT_FALSE(game.starved);
    ASSERT_EQ(game.moves(), 0);
}

TEST(Playfield, FirstBoardOfARunFollowsTheGeneratorCellForCell) {
    ScriptedGame game;
    // The menu leaves green on black; start from a grey background to see
    // that the board is cleared to black anyway.
    game.vc.console.set_text_attribute(0x70);
    play_board_only(game);
    Generator generator;
    ExpectedScreen expected = expected_board(generator, game.state.settings);
    expect_screen(game.vc, expected);
    EXPECT_EQ(game.vc.console.random_seed(), generator.seed);
}

TEST(Playfield, SecondBoardContinuesTheSequenceAndDiffers) {
    ScriptedGame game;
    play_board_only(game);
    std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS> first_cells = game.vc.console.screen().cells;

    game.steering[1] = testing::ESC_KEY;
    game.passes.clear();
    game.run();  // the same console: the generator goes on
    ASSERT_EQ(game.moves(), 0);

    Generator generator;
    expected_board(generator, game.state.settings);
    ExpectedScreen second = expected_board(generator, game.state.settings);
    expect_screen(game.vc, second);

    int differing = 0;
    for (std::size_t i = 0; i < first_cells.size(); ++i)
        differing += first_cells[i].ch != game.vc.console.screen().cells[i].ch;
    EXPECT_GT(differing, 50) << "most items stand elsewhere on the second board";
}

TEST(Playfield, StatusLineShowsTheCurrentLabels) {
    ScriptedGame game;
    game.state.settings.letter_keys = 1;
    game.state.settings.control_label = "        Z,X,L,P";
    game.state.settings.sound_off = 1;
    game.state.settings.sound_label = "         Vypnut";
    play_board_only(game);
    EXPECT_EQ(game.vc.trimmed_row(25),
              "    Ovládání:         Z,X,L,P        Zvuk:         Vypnut        Konec: ESC");
    EXPECT_EQ(game.vc.attribute_at(19, 25), 0x0C);
    EXPECT_EQ(game.vc.attribute_at(38, 25), 0x0F);  // the Z of "Zvuk:"
}

TEST(Playfield, DrawingLeavesWhiteAndTheSetUpCounts) {
    VirtualConsole vc;
    RunState state = testing::default_run_state();
    draw_playfield(vc.console, state.settings);
    EXPECT_EQ(foreground_of(vc.console.text_attribute()), 15);
    EXPECT_EQ(testing::count_on_field(vc, POISON_GLYPH), POISON_COUNT);
    EXPECT_EQ(testing::count_on_field(vc, FOOD_GLYPH), FOOD_COUNT);
    EXPECT_EQ(testing::count_on_field(vc, HEAD_GLYPH), 1);
    EXPECT_EQ(testing::count_on_field(vc, FREE_CELL), 1381);
    EXPECT_EQ(vc.trimmed_row(24), "");
    EXPECT_EQ(vc.trimmed_row(1), "");
}

TEST(PickFreeCell, DrawsColumnThenRowUntilASpaceComesUp) {
    // Only two field cells are free, in opposite corners; which one comes up
    // first, and after how many draws, follows from the generator alone.
    VirtualConsole vc;
    for (int r = 4; r <= 22; ++r)
        for (int c = 2; c <= 79; ++c) testing::put_poison(vc.console, c, r);
    testing::put_glyph(vc.console, 2, 4, ' ', 15);
    testing::put_glyph(vc.console, 79, 22, ' ', 15);

    Generator generator;
    int column = 0, row = 0;
    do {
        column = generator.below(78) + 2;
        row = generator.below(19) + 4;
    } while (!(column == 2 && row == 4) && !(column == 79 && row == 22));

    FieldCell cell = pick_free_cell(vc.console);
    EXPECT_EQ(cell.column, column);
    EXPECT_EQ(cell.row, row);
    EXPECT_EQ(vc.console.random_seed(), generator.seed);
}

TEST(PlaceFood, PutsLightGreenFoodOnAFreeCellAndLeavesWhite) {
    VirtualConsole vc;
    for (int r = 4; r <= 22; ++r)
        for (int c = 2; c <= 79; ++c)
            if (c != 50 || r != 10) testing::put_poison(vc.console, c, r);
    vc.console.set_text_color(3);
    place_food(vc.console);
    EXPECT_EQ(vc.char_at(50, 10), 'O');
    EXPECT_EQ(vc.attribute_at(50, 10), 0x0A);
    EXPECT_EQ(foreground_of(vc.console.text_attribute()), 15);
}

}  // namespace
}  // namespace kroupel
