// A player for long games on the virtual device: after every pass it turns
// the creature to food beside its head, or on to a free cell, and presses
// ESC after a number of moves. Its keys arrive before the next pass.
#pragma once

#include <cstdint>

#include "console/board_glyphs.h"
#include "console/key_codes.h"
#include "frontends/virtual/virtual_device.h"
#include "game/game_loop.h"

namespace kroupel::testing {

inline PassObserver greedy_steering(VirtualDevice& device, Console& console, int moves_before_esc) {
    return [&device, &console, moves_before_esc, moves = 0, pressed = std::uint8_t(0)](const Game& game) mutable {
        moves += game.moved;
        if (moves >= moves_before_esc) {
            device.key_at(device.clock_ms(), KEY_ESC);
            return;
        }
        struct Way {
            int dx, dy;
            std::uint8_t scan;
        };
        static constexpr Way WAYS[] = {{1, 0, SCAN_RIGHT}, {0, 1, SCAN_DOWN}, {-1, 0, SCAN_LEFT}, {0, -1, SCAN_UP}};
        auto at = [&](const Way& way) {
            return console.screen().at(game.head_x + way.dx, game.head_y + way.dy).ch;
        };
        const Way* choice = nullptr;
        for (const Way& way : WAYS)
            if (at(way) == FOOD_GLYPH) choice = &way;
        if (!choice) {
            for (const Way& way : WAYS)
                if (way.scan == pressed && at(way) == FREE_CELL) choice = &way;
        }
        if (!choice) {
            // Turn where the free run is longest.
            int best = 0;
            for (const Way& way : WAYS) {
                int run = 0;
                while (run < 80 && console.screen().at(game.head_x + way.dx * (run + 1),
                                                       game.head_y + way.dy * (run + 1)).ch == FREE_CELL)
                    ++run;
                if (run > best) best = run, choice = &way;
            }
        }
        if (choice && choice->scan != pressed) {
            device.extended_key_at(device.clock_ms(), choice->scan);
            pressed = choice->scan;
        }
    };
}

}  // namespace kroupel::testing
