// Where the picture goes in the window.
#include "frontends/window/picture_placement.h"

#include <gtest/gtest.h>

namespace kroupel {
namespace {

TEST(PicturePlacement, OpensAtTheLargestWholeMultipleThatFits) {
    struct Case {
        int usable_width, usable_height, scale;
    };
    const Case cases[] = {
        {1920, 1050, 2}, {1440, 800, 2}, {1439, 800, 1}, {1440, 799, 1}, {2560, 1400, 3},
        {3840, 2100, 5}, {800, 600, 1},  {640, 480, 1},  {0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(whole_scale_fitting(c.usable_width, c.usable_height), c.scale)
            << c.usable_width << "x" << c.usable_height;
}

}  // namespace
}  // namespace kroupel
