/*
 * Plays one game through run_game and does its work in the observer called after a pass: record
 * it, set up the field once, then queue the keys due for the next move.
 */
#include "scripted_game.h"

#include "console/board_glyphs.h"
#include "game/playfield.h"

namespace kroupel::testing {

KeyPress arrow(std::uint8_t scan_code) { return {0, scan_code}; }

RunState default_run_state() {
    RunState state;
    set_letter_keys(state.settings, false);
    set_sound_off(state.settings, false);
    state.settings.menu_attribute = 2;
    return state;
}

int count_on_field(const VirtualConsole& vc, std::uint8_t glyph) {
    int count = 0;
    for (int r = FIELD_FIRST_ROW; r <= FIELD_LAST_ROW; ++r)
        for (int c = FIELD_FIRST_COLUMN; c <= FIELD_LAST_COLUMN; ++c)
            if (vc.char_at(c, r) == glyph) ++count;
    return count;
}

int ScriptedGame::moves() const {
    int count = 0;
    for (const PassRecord& p : passes) count += p.moved;
    return count;
}

void ScriptedGame::run() {
    int moves_made = 0;
    auto observe = [&](const Game& game) {
        moves_made += game.moved;
        passes.push_back(PassRecord{game.head_x, game.head_y, game.body.length, score,
                                    vc.clock_ms(), game.moved, game.cell, game.step_delay});
        // run() never empties passes, so a second run sets up its field only if the caller clears
        // them first.
        if (passes.size() == 1 && set_up_field) set_up_field(vc.console);
        // After two moves the entry for move 3 is pressed.
        auto next = steering.find(moves_made + 1);
        if (next != steering.end()) {
            for (std::uint8_t code : next->second) vc.device.key_at(vc.clock_ms(), code);
            // A pass that moves nothing would otherwise find the same entry and press its keys
            // again.
            steering.erase(next);
        }
        if (after_pass) after_pass(game);
    };
    try {
        run_game(vc.console, state, score, observe);
    } catch (const NoKeyToCome&) {
        starved = true;
    }
}

}  // namespace kroupel::testing
