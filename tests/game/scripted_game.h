// One game on the virtual device, steered by a script of keys, with its
// passes recorded for the tests to look at.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "game/game_loop.h"
#include "harness/field_items.h"
#include "support/virtual_console.h"

namespace kroupel::testing {

// The key codes of one key press.
using KeyPress = std::vector<std::uint8_t>;
KeyPress arrow(std::uint8_t scan_code);
inline const KeyPress ESC_KEY{27};

// What one pass left behind.
struct PassRecord {
    int head_x;
    int head_y;
    int length;
    std::uint16_t score;
    std::int64_t clock_ms;  // at the end of the pass, after its step
    bool moved;
    std::uint8_t cell;
    int step_delay;
};

// Default settings with their labels, as start-up leaves them.
RunState default_run_state();

// Counts the cells of the field (inside the walls) that show glyph.
int count_on_field(const VirtualConsole& vc, std::uint8_t glyph);

struct ScriptedGame {
    VirtualConsole vc;
    RunState state = default_run_state();
    std::uint16_t score = 0;
    std::vector<PassRecord> passes;
    // Keys pressed just before the given move (1 is the first move): they
    // reach the queue before the pass that makes that move.
    std::map<int, KeyPress> steering;
    // Runs once, after the first pass, while nothing has moved yet.
    std::function<void(Console&)> set_up_field;
    // Runs after every pass, after the record is taken.
    PassObserver after_pass;
    // The game stopped waiting for a key that was never pressed.
    bool starved = false;

    void run();
    int moves() const;
    const PassRecord& last() const { return passes.back(); }
};

}  // namespace kroupel::testing
