// straight_steps_probe: one game of the real loop (run_game) on the real
// terminal device, laid out for measuring what a straight step of a long
// creature writes to the terminal. bench_terminal_bytes.py runs it in a
// pseudo-terminal and counts the bytes of each step.
//
// After the first pass the probe clears the field, puts the fifty poison
// cells on the bottom row and 25 food right ahead of the head, so that the
// creature grows to 26 segments, then steers it along a rectangle: left to
// column 6, up to row 5, right to column 75, down to row 20, left to
// column 10. After the given number of straight steps (default 60) it
// leaves with ESC.
//
// After every step it writes a line to the file descriptor given first:
//     step ATE TURNED
// with ATE 1 when the head moved onto food and TURNED 1 when the step went
// another way than the one before; the bytes the step wrote come before it.
//
//     straight_steps_probe REPORT_FD [straight steps]
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <string>

#include "console/board_glyphs.h"
#include "console/console.h"
#include "harness/steered_device.h"
#include "console/cursor_shapes.h"
#include "console/key_codes.h"
#include "console/shared_routines.h"
#include "frontends/terminal/terminal_device.h"
#include "game/game_loop.h"
#include "game/playfield.h"
#include "state/run_state.h"

namespace kroupel {
namespace {

constexpr int FOOD_AHEAD = 25;

struct Corner {
    int column, row;
    Direction then;  // the way on from it
    std::uint8_t scan_code;
};

constexpr Corner CORNERS[] = {
    {START_COLUMN, START_ROW, DIRECTION_LEFT, SCAN_LEFT},
    {6, START_ROW, DIRECTION_UP, SCAN_UP},
    {6, 5, DIRECTION_RIGHT, SCAN_RIGHT},
    {75, 5, DIRECTION_DOWN, SCAN_DOWN},
    {75, 20, DIRECTION_LEFT, SCAN_LEFT},
};
constexpr int LAST_COLUMN = 10;  // of the last side, along row 20

void put_glyph(Console& console, int column, int row, std::uint8_t glyph, int color) {
    console.set_text_color(color);
    console.move_cursor(column, row);
    console.write_char(glyph);
}

void lay_out_field(Console& console) {
    for (int r = FIELD_FIRST_ROW; r <= FIELD_LAST_ROW; ++r)
        for (int c = FIELD_FIRST_COLUMN; c <= FIELD_LAST_COLUMN; ++c)
            if (c != START_COLUMN || r != START_ROW) put_glyph(console, c, r, FREE_CELL, CREATURE_COLOR);
    for (int c = 2; c < 2 + POISON_COUNT; ++c) put_glyph(console, c, FIELD_LAST_ROW, POISON_GLYPH, POISON_COLOR);
    for (int k = 1; k <= FOOD_AHEAD; ++k) put_glyph(console, START_COLUMN - k, START_ROW, FOOD_GLYPH, FOOD_COLOR);
    console.set_text_color(CREATURE_COLOR);
}

void report(int fd, const std::string& line) {
    std::string text = line + "\n";
    [[maybe_unused]] ssize_t written = write(fd, text.data(), text.size());
}

}  // namespace
}  // namespace kroupel

int main(int argc, char** argv) {
    using namespace kroupel;
    int report_fd = argc > 1 ? std::atoi(argv[1]) : -1;
    int straight_wanted = argc > 2 ? std::atoi(argv[2]) : 60;

    static ProgramClock clock;
    TerminalDevice terminal(clock);
    testing::SteeredDevice device(terminal);
    Console console(device);
    RunState state;
    state.settings.control_label = "Kurzorove sipky";
    state.settings.sound_label = "         Zapnut";
    set_cursor_shape(console, CURSOR_HIDDEN);  // as the game plays

    std::uint16_t score = 0;
    int passes = 0, straight = 0;
    std::size_t corner = 0;
    Direction last_way = DIRECTION_NONE;
    bool left = false, died = false;
    run_game(console, state, score, [&](const Game& game) {
        if (++passes == 1) lay_out_field(console);
        died = game.dead;
        if (left) return;
        if (game.moved) {
            bool ate = game.cell == FOOD_GLYPH;
            bool turned = game.direction != last_way;
            last_way = game.direction;
            report(report_fd, "step " + std::to_string(ate) + " " + std::to_string(turned));
            if (!ate && !turned) ++straight;
        }
        bool at_end = corner == std::size(CORNERS) && game.head_x == LAST_COLUMN;
        if (straight >= straight_wanted || at_end) {
            device.press({KEY_ESC});
            left = true;
            return;
        }
        if (corner < std::size(CORNERS) && game.head_x == CORNERS[corner].column &&
            game.head_y == CORNERS[corner].row) {
            device.press({KEY_EXTENDED, CORNERS[corner].scan_code});
            ++corner;
        }
    });
    return died ? 1 : 0;
}
