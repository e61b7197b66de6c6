/*
 * Checks swipe_key against a table of finger displacements and the key each must give. The minimum
 * distance itself already counts and one less does not, and an arrow needs one axis well ahead of
 * the other: 60 by 20 passes, 80 by 70 gives no key.
 */
#include "frontends/input/swipe_keys.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/key_codes.h"

namespace kroupel {
namespace {

TEST(SwipeKeys, AFingersMoveIsTheArrowOfItsLongerDirection) {
    struct Case {
        double dx, dy;
        InputKey key;
    };
    // A default InputKey is what swipe_key returns for no key.
    const InputKey none{};
    const Case cases[] = {
        {0, -100, extended_key(SCAN_UP)},
        {0, 100, extended_key(SCAN_DOWN)},  // the screen's y grows downwards
        {-100, 0, extended_key(SCAN_LEFT)},
        {100, 0, extended_key(SCAN_RIGHT)},
        {60, -20, extended_key(SCAN_RIGHT)},  // a slanted swipe still counts
        {-20, 60, extended_key(SCAN_DOWN)},
        {SWIPE_MIN_DISTANCE, 0, extended_key(SCAN_RIGHT)},
        {0, 0, none},  // a tap
        {SWIPE_MIN_DISTANCE - 1, 0, none},
        {-10, 12, none},
        {80, 80, none},  // along the diagonal: no guess
        {-80, 70, none},
        {std::nan(""), 100, none},
        {100, std::nan(""), none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(swipe_key(c.dx, c.dy), c.key) << "dx " << c.dx << " dy " << c.dy;
}

}  // namespace
}  // namespace kroupel
