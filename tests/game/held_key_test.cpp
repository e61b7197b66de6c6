// A held arrow key, repeated by the keyboard as a desktop repeats it, then
// a turn: the turn acts at the very next step, however long the key was held
// and however fast the keyboard repeats. The repeats are marked as the
// window and the page mark them.
#include <gtest/gtest.h>

#include "console/key_codes.h"
#include "scripted_game.h"

namespace kroupel {
namespace {

using testing::ScriptedGame;

constexpr std::int64_t LEFT_DOWN_MS = 1000;  // the first key: the first step starts here
constexpr std::int64_t STEP_MS = 280;
constexpr int START_COLUMN = 40, START_ROW = 13;

TEST(HeldKey, TheTurnAfterAHeldKeyActsAtTheNextStep) {
    struct Case {
        std::int64_t hold_ms;
        std::int64_t repeat_delay_ms;
        double repeats_per_second;
        int turn_move;  // the move (1: the first) that goes up
    };
    // Up is pressed 40 ms after Left is let go; moves start every 280 ms
    // from 1000 ms, so the next one after the press is the turn's.
    const Case cases[] = {
        {1000, 660, 25, 5},    // a desktop's repeat
        {1200, 660, 25, 6},
        {1500, 660, 25, 7},
        {3000, 660, 25, 12},
        {1500, 500, 10.9, 7},  // the PC's own rate
        {3000, 250, 33, 12},   // a fast desktop
        {2000, 200, 100, 9},   // faster than anyone reads
        {200, 660, 25, 2},     // let go before it repeats
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "held " << c.hold_ms << " ms, " << c.repeats_per_second
                                          << " repeats/s after " << c.repeat_delay_ms << " ms");
        ScriptedGame game;
        game.set_up_field = testing::clear_field;
        VirtualDevice& device = game.vc.device;
        std::int64_t up_ms = LEFT_DOWN_MS + c.hold_ms + 40;
        device.hold_extended_key(LEFT_DOWN_MS, LEFT_DOWN_MS + c.hold_ms, SCAN_LEFT, c.repeat_delay_ms,
                                 c.repeats_per_second);
        device.extended_key_at(up_ms, SCAN_UP);
        device.key_at(up_ms + 4 * STEP_MS, KEY_ESC);
        game.run();
        ASSERT_FALSE(game.starved);

        int move = 0, turned_at = 0;
        for (const auto& pass : game.passes) {
            if (!pass.moved) continue;
            ++move;
            if (turned_at == 0 && pass.head_y < START_ROW) {
                turned_at = move;
                EXPECT_EQ(pass.head_x, START_COLUMN - (move - 1));
                EXPECT_EQ(pass.clock_ms - STEP_MS, LEFT_DOWN_MS + (move - 1) * STEP_MS)
                    << "each move starts on the step's time";
            }
            if (turned_at != 0) {
                EXPECT_EQ(pass.head_x, START_COLUMN - (turned_at - 1)) << "no left-over Left after the turn";
            }
        }
        EXPECT_EQ(turned_at, c.turn_move);
        EXPECT_GE(move, turned_at + 3) << "and the creature goes on up";
    }
}

}  // namespace
}  // namespace kroupel
