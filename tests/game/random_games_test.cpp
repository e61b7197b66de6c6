// Many games, each steered by a random stream of keys at random virtual
// times, with the invariants checked after every pass.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "console/key_codes.h"
#include "game/game_loop.h"
#include "game/playfield.h"
#include "game_invariants.h"
#include "scripted_game.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;

constexpr int GAMES_PER_SEED = 2000;
constexpr int LONG_GAMES_PER_SEED = 20;

// Mostly keys that steer in the game's scheme; some of the other scheme,
// some that steer nothing, and now and then ESC.
void press_random_key(VirtualDevice& device, std::mt19937& rng, std::int64_t at_ms,
                      bool letter_keys) {
    static constexpr std::uint8_t ARROWS[] = {SCAN_LEFT, SCAN_RIGHT, SCAN_UP, SCAN_DOWN};
    static constexpr char LETTERS[] = "zxplZXPL";
    static constexpr std::uint8_t OTHERS[] = {'a', 'q', ' ', KEY_ENTER, '5'};
    static constexpr std::uint8_t OTHER_SCANS[] = {SCAN_HOME, SCAN_END, SCAN_DELETE, SCAN_F1};
    int kind = int(rng() % 100);
    bool own = kind < 78;
    bool other_scheme = kind >= 78 && kind < 88;
    if (kind >= 98) {
        device.key_at(at_ms, KEY_ESC);
    } else if ((own && !letter_keys) || (other_scheme && letter_keys)) {
        device.extended_key_at(at_ms, ARROWS[rng() % 4]);
    } else if (own || other_scheme) {
        device.key_at(at_ms, static_cast<std::uint8_t>(LETTERS[rng() % 8]));
    } else if (kind % 2) {
        device.key_at(at_ms, OTHERS[rng() % 5]);
    } else {
        device.extended_key_at(at_ms, OTHER_SCANS[rng() % 4]);
    }
}

// How many free or food cells can be reached from a cell, counted up to
// enough. Called on most passes of the long games, so it keeps its marks
// between calls and tells them apart by a generation number.
int open_area(const VirtualConsole& vc, int column, int row, int enough) {
    static std::array<unsigned, SCREEN_COLUMNS * SCREEN_ROWS> marked{};
    static std::array<int, SCREEN_COLUMNS * SCREEN_ROWS> todo{};
    static unsigned generation = 0;
    ++generation;
    const Screen& screen = vc.console.screen();
    auto index = [](int c, int r) { return (r - 1) * SCREEN_COLUMNS + (c - 1); };
    int waiting = 0, area = 0;
    todo[std::size_t(waiting++)] = index(column, row);
    marked[std::size_t(index(column, row))] = generation;
    while (waiting > 0 && area < enough) {
        int at = todo[std::size_t(--waiting)];
        ++area;
        for (int step : {-1, 1, -SCREEN_COLUMNS, SCREEN_COLUMNS}) {
            int next = at + step;
            int c = next % SCREEN_COLUMNS + 1, r = next / SCREEN_COLUMNS + 1;
            if (next < 0 || r < FIELD_FIRST_ROW || r > FIELD_LAST_ROW || c < FIELD_FIRST_COLUMN ||
                c > FIELD_LAST_COLUMN)
                continue;
            std::uint8_t ch = screen.cells[std::size_t(next)].ch;
            if ((ch != ' ' && ch != 'O') || marked[std::size_t(next)] == generation) continue;
            marked[std::size_t(next)] = generation;
            todo[std::size_t(waiting++)] = next;
        }
    }
    return area;
}

class RandomGames : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomGames, InvariantsHoldAfterEveryPass) {
    std::mt19937 rng(GetParam());
    // One console for all: each board continues the generator of the last.
    VirtualConsole vc;
    RunState state = testing::default_run_state();
    int passes = 0, deaths = 0, escapes = 0, starved = 0, best = 0;
    for (int g = 0; g < GAMES_PER_SEED; ++g) {
        state.settings.letter_keys = rng() % 2 == 1;
        state.settings.sound_off = rng() % 2 == 1;
        std::int64_t at = vc.clock_ms() + rng() % 500;
        int keys = 1 + int(rng() % 40);
        for (int k = 0; k < keys; ++k) {
            press_random_key(vc.device, rng, at, state.settings.letter_keys);
            // Bursts of keys at once, keys within a step, and long straight runs.
            int gap_kind = int(rng() % 10);
            at += gap_kind == 0 ? 0 : gap_kind < 7 ? 1 + rng() % 600 : 600 + rng() % 4000;
        }

        std::uint16_t score = 0;
        std::int64_t last_clock = vc.clock_ms();
        bool moving = false;
        bool over = false;
        auto check = [&](const Game& game) {
            ++passes;
            ASSERT_FALSE(over) << "a pass after the end of the game";
            over = game.dead || game.esc_pressed || game.board_full;
            deaths += game.dead;
            escapes += game.esc_pressed;
            ASSERT_TRUE(testing::pass_invariants(vc, game, score)) << "game " << g;
            if (game.moved) {
                // Once moving, every step lasts what the score says.
                if (moving) {
                    ASSERT_EQ(vc.clock_ms() - last_clock, testing::expected_step_ms(score));
                }
                moving = true;
            } else if (moving) {
                ASSERT_TRUE(game.esc_pressed) << "the creature stopped without ESC";
            }
            last_clock = vc.clock_ms();
        };
        try {
            run_game(vc.console, state, score, check);
        } catch (const NoKeyToCome&) {
            // Only a creature that has not started can wait for a key.
            ASSERT_FALSE(moving) << "game " << g;
            ++starved;
            continue;
        }
        ASSERT_TRUE(over);
        best = std::max(best, int(score));
        if (HasFatalFailure()) return;
    }
    // The streams must give games of all kinds, or the test proves little.
    EXPECT_GT(deaths, GAMES_PER_SEED / 3);
    EXPECT_GT(escapes, 0);
    EXPECT_GT(passes, GAMES_PER_SEED * 10);
    RecordProperty("passes", passes);
    RecordProperty("best_score", best);
    RecordProperty("starved", starved);
}

// The same with keys that look where they go: pressed at random times, most
// of them turning towards a free or food cell next to the head (food
// first), the rest anything at all. These creatures live long, grow, speed
// up and wind their bodies about, and die in the end by their own mistakes.
TEST_P(RandomGames, InvariantsHoldInLongGamesSteeredByLookingKeys) {
    std::mt19937 rng(GetParam() + 1000);
    VirtualConsole vc;
    RunState state = testing::default_run_state();
    int passes = 0, best = 0, total = 0;
    for (int g = 0; g < LONG_GAMES_PER_SEED; ++g) {
        bool letters = rng() % 2;
        state.settings.letter_keys = letters;
        state.settings.sound_off = rng() % 2 == 1;
        std::uint16_t score = 0;
        std::int64_t last_clock = 0, key_due = -1;
        bool moving = false;
        std::int64_t start = vc.clock_ms() + rng() % 300;
        if (letters)
            vc.device.key_at(start, 'p');
        else
            vc.device.extended_key_at(start, SCAN_UP);
        auto steer = [&](const Game& game) {
            ++passes;
            ASSERT_TRUE(testing::pass_invariants(vc, game, score)) << "game " << g;
            if (game.moved && moving) {
                ASSERT_EQ(vc.clock_ms() - last_clock, testing::expected_step_ms(score));
            }
            moving = moving || game.moved;
            last_clock = vc.clock_ms();
            if (!game.moved || game.dead) return;
            struct Way {
                Direction direction;
                int dx, dy;
                std::uint8_t scan;
                char letter;
            };
            static constexpr Way WAYS[] = {{DIRECTION_LEFT, -1, 0, SCAN_LEFT, 'z'},
                                           {DIRECTION_RIGHT, 1, 0, SCAN_RIGHT, 'x'},
                                           {DIRECTION_UP, 0, -1, SCAN_UP, 'p'},
                                           {DIRECTION_DOWN, 0, 1, SCAN_DOWN, 'l'}};
            // How much room each way leads into; a way is roomy when the
            // whole body would fit with room to spare.
            int room = game.body.length + 20;
            int areas[4] = {-1, -1, -1, -1};
            auto area = [&](int i) {
                if (areas[i] < 0) {
                    int c = game.head_x + WAYS[i].dx, r = game.head_y + WAYS[i].dy;
                    std::uint8_t ch = vc.char_at(c, r);
                    areas[i] = ch == ' ' || ch == 'O' ? open_area(vc, c, r, room) : 0;
                }
                return areas[i];
            };
            auto roomy = [&](int i) { return area(i) >= room; };
            int ahead = -1;
            for (int i = 0; i < 4; ++i)
                if (WAYS[i].direction == game.direction) ahead = i;
            if (ahead >= 0 && roomy(ahead)) {
                // No need to turn: now and then a turn anyway, or any key at
                // all at some time within this step or the next.
                if (vc.clock_ms() < key_due || rng() % 6 != 0) return;
                if (rng() % 200 == 0) {
                    key_due = vc.clock_ms() + rng() % (game.step_delay * 2);
                    press_random_key(vc.device, rng, key_due, letters);
                    return;
                }
            }
            int widest = -1;
            for (int i = 0; i < 4; ++i)
                if (area(i) > 0 && (widest < 0 || area(i) > area(widest))) widest = i;
            std::vector<int> choice, food;
            for (int i = 0; i < 4; ++i) {
                if (!roomy(i)) continue;
                choice.push_back(i);
                if (vc.char_at(game.head_x + WAYS[i].dx, game.head_y + WAYS[i].dy) == 'O')
                    food.push_back(i);
            }
            if (!food.empty()) choice = food;
            if (choice.empty() && widest >= 0) choice.push_back(widest);
            if (choice.empty()) return;  // trapped
            const Way& w = WAYS[choice[rng() % choice.size()]];
            // Read in the very next pass.
            if (letters)
                vc.device.key_at(vc.clock_ms(), static_cast<std::uint8_t>(w.letter));
            else
                vc.device.extended_key_at(vc.clock_ms(), w.scan);
        };
        run_game(vc.console, state, score, steer);
        if (HasFatalFailure()) return;
        best = std::max(best, int(score));
        total += score;
    }
    EXPECT_GE(best, 100) << "the games must reach the faster steps";
    RecordProperty("passes", passes);
    RecordProperty("best_score", best);
    RecordProperty("mean_score", total / LONG_GAMES_PER_SEED);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomGames, ::testing::Range(1u, 9u));

}  // namespace
}  // namespace kroupel
