// step_probe: one game of the real loop (run_game) on the real terminal
// device, on a board laid out so that the creature reaches 500 points, and
// with them the 80 ms step, in about two minutes of play. bench_game_fast_steps.py
// runs it in a pseudo-terminal and times the steps from what it writes.
//
// After the first pass (the board is drawn, nothing has moved) the probe
// clears the field and lays out its own: a closed path through every cell
// but the bottom row's columns 2..51, where the fifty poison cells go, with
// 500 food on the path ahead of the head (the first ten four cells apart,
// so that the first step length lasts long enough to be timed, then one on
// every cell). The game never shows more than 50 food, but a step runs the
// same code whatever it eats; the food the game places itself lands on free
// cells as always. Then the probe steers along the path, a pass ahead as a
// player does, and after the given number of steps at 80 ms (default 400)
// leaves the game with ESC and ends.
//
// The keys come from the probe instead of the terminal: the device is the
// game's own, only its key queue gets the probe's keys added.
//
//     step_probe [steps at 80 ms]
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <vector>

#include "console/board_glyphs.h"
#include "console/console.h"
#include "harness/steered_device.h"
#include "console/key_codes.h"
#include "frontends/terminal/terminal_device.h"
#include "game/game_loop.h"
#include "game/playfield.h"
#include "harness/field_cycle.h"
#include "harness/field_items.h"
#include "state/run_state.h"

namespace kroupel {
namespace {

constexpr int FOOD_ON_PATH = 500;
constexpr int SPACED_FOOD = 10;  // the first ones, one on every fourth cell
constexpr int SPACING = 4;
constexpr int FAST_STEP_MS = FIRST_STEP_MS - 4 * SPEED_UP_MS;

void lay_out_field(Console& console, const std::vector<FieldCell>& cycle, std::size_t head_at) {
    testing::clear_field(console);
    testing::put_poison_off_the_cycle(console);
    std::size_t ahead = 0;
    for (int k = 0; k < FOOD_ON_PATH; ++k) {
        ahead += k < SPACED_FOOD ? SPACING : 1;
        FieldCell f = cycle[(head_at + ahead) % cycle.size()];
        testing::put_food(console, f.column, f.row);
    }
}

}  // namespace
}  // namespace kroupel

int main(int argc, char** argv) {
    using namespace kroupel;
    int fast_steps_wanted = argc > 1 ? std::atoi(argv[1]) : 400;

    const std::vector<FieldCell> cycle = testing::field_cycle();
    const testing::NextCells next = testing::next_cells(cycle);
    std::size_t start_at = 0;
    for (std::size_t i = 0; i < cycle.size(); ++i)
        if (cycle[i].column == START_COLUMN && cycle[i].row == START_ROW) start_at = i;

    static ProgramClock clock;
    TerminalDevice terminal(clock);
    testing::SteeredDevice device(terminal);
    Console console(device);
    RunState state;
    set_letter_keys(state.settings, false);
    set_sound_off(state.settings, false);

    std::uint16_t score = 0;
    int passes = 0, fast_steps = 0;
    bool left = false, died = false;
    run_game(console, state, score, [&](const Game& game) {
        if (++passes == 1) lay_out_field(console, cycle, start_at);
        died = game.dead;
        if (left) return;
        if (game.moved && game.step_delay == FAST_STEP_MS && ++fast_steps >= fast_steps_wanted) {
            device.press({KEY_ESC});
            left = true;
            return;
        }
        Direction want = testing::direction_along(next, game.head_x, game.head_y);
        if (want != game.direction) device.press({KEY_EXTENDED, testing::arrow_scan_code(want)});
    });
    // A death means the steering went wrong, and the figures stop short.
    return died ? 1 : 0;
}
