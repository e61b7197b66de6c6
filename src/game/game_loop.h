// One game: from the fresh playfield to the results screen.
#pragma once

#include <cstdint>
#include <functional>

#include "console/console.h"
#include "console/direction.h"
#include "store/game_record.h"
#include "game/playfield.h"
#include "state/run_state.h"

namespace kroupel {

// One cell of the creature, a heap node of the list from tail to head.
struct BodySegment {
    BodySegment* next = nullptr;  // the next newer segment; none after the head
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// The creature's body, tail (oldest) to head (newest). It releases whatever
// nodes it still holds when it goes, so that no way out of a game leaks them.
struct Body {
    BodySegment* tail = nullptr;
    BodySegment* head = nullptr;
    int length = 0;

    Body() = default;
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;
    ~Body();
};

// A new head segment at (x, y), linked behind the old head.
void add_head_segment(Body& body, int x, int y);
// Releases the tail node; its next becomes the tail.
void release_tail_segment(Body& body);
// Releases every node, from the tail along next to the head.
void release_body(Body& body);

inline constexpr int FIRST_STEP_MS = 280;
inline constexpr int STEP_CLICK_HZ = 400;
inline constexpr int STEP_CLICK_MS = 10;
inline constexpr int SPEED_UP_MS = 50;
inline constexpr int SILENT_DEATH_PAUSE_MS = 2000;

// The state of one game.
struct Game {
    std::int16_t head_x = START_COLUMN;
    std::int16_t head_y = START_ROW;
    Direction direction = DIRECTION_NONE;
    std::int16_t step_delay = FIRST_STEP_MS;
    bool dead = false;
    bool esc_pressed = false;
    // Every cell of the field is taken: the last food had no place to go.
    bool board_full = false;
    bool moved = false;
    std::uint8_t cell = 0;
    Body body;
};

// Called after every pass of the loop, with the game as it stands then.
using PassObserver = std::function<void(const Game&)>;

// Reads one key event and may change the direction: Z, X, P, L (either
// case) steer left, right, up and down; ESC quits.
void read_letter_keys(Console& console, Direction& direction);
// Reads one key event and may change the direction: the arrow keys steer;
// ESC quits.
void read_arrow_keys(Console& console, Direction& direction);

// The game itself, without the results screen: set-up, the loop, the death
// tune or pause, from_game, end_time and the release of the body. score is
// the caller's variable; after_pass may be empty. Tells how the game ended.
GameEnding run_game(Console& console, RunState& state, std::uint16_t& score,
              const PassObserver& after_pass);

// score is the caller's variable (last_score): 0 at the start, the final
// score at the end. The game is recorded (the run state keeps the record of
// the latest game) and, with --daily, starts from the day's seed. Ends by
// calling results_screen(1, score).
void play_game(Console& console, RunState& state, std::uint16_t& score);

}  // namespace kroupel
