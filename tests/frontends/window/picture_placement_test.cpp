// The size the window opens at.
#include "frontends/window/picture_placement.h"

#include <gtest/gtest.h>

namespace kroupel {
namespace {

// The rows expect the smaller of the two whole quotients, width by 720 and height by 400 once the
// frame is taken off, and at least 1, so 640x480 and even 0x0 give 1.
TEST(PicturePlacement, OpensAtTheLargestWholeMultipleThatFitsWithTheFrame) {
    struct Case {
        int usable_width, usable_height, frame_width, frame_height, scale;
    };
    // The last two rows straddle a limit: a frame of 10x40 leaves 2190x1200, just enough for 3
    // times 400, and one more line of frame drops the scale to 2.
    const Case cases[] = {
        {1920, 1050, 0, 0, 2}, {1440, 800, 0, 0, 2}, {1439, 800, 0, 0, 1}, {1440, 799, 0, 0, 1},
        {2560, 1400, 0, 0, 3}, {3840, 2100, 0, 0, 5}, {800, 600, 0, 0, 1},   {640, 480, 0, 0, 1},
        {0, 0, 0, 0, 1},
        // A 1600x820 desktop: 2x is 800 high, and with a title bar of 30 it
        // would lose its bottom row.
        {1600, 820, 0, 0, 2}, {1600, 820, 2, 30, 1}, {1600, 830, 2, 30, 2},
        {2200, 1240, 10, 40, 3}, {2200, 1240, 10, 41, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opening_scale(c.usable_width, c.usable_height, c.frame_width, c.frame_height), c.scale)
            << c.usable_width << "x" << c.usable_height << " less " << c.frame_width << "x" << c.frame_height;
}

TEST(PicturePlacement, AKeptSizeIsOpenedAtOnlyWhereItFitsAndHoldsThePicture) {
    struct Case {
        int width, height, usable_width, usable_height;
        bool fits;
    };
    // Both limits are inclusive, so 720x400 passes in an area of 720x400, while 719 or 1601 wide
    // fails. A kept size need not be a whole multiple: 1000x600 passes.
    const Case cases[] = {
        {1000, 600, 1600, 870, true},   {720, 400, 720, 400, true},    {719, 600, 1600, 870, false},
        {1000, 399, 1600, 870, false},  {1601, 600, 1600, 870, false}, {1000, 871, 1600, 870, false},
        {-5, 600, 1600, 870, false},    {1440, 800, 1440, 800, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kept_size_fits(c.width, c.height, c.usable_width, c.usable_height), c.fits)
            << c.width << "x" << c.height << " in " << c.usable_width << "x" << c.usable_height;
}

}  // namespace
}  // namespace kroupel
