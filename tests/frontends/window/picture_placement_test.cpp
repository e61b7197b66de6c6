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

TEST(PicturePlacement, LetterboxKeepsTheProportionsAndCentres) {
    struct Case {
        int width, height;
        PixelRect rect;
    };
    const Case cases[] = {
        {720, 400, {0, 0, 720, 400}},
        {1440, 800, {0, 0, 1440, 800}},
        {1920, 1080, {0, 7, 1920, 1066}},    // bars above and below
        {1000, 400, {140, 0, 720, 400}},     // bars at the sides
        {720, 1000, {0, 300, 720, 400}},
        {1080, 600, {0, 0, 1080, 600}},      // one and a half: still the whole window
        {0, 400, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(letterbox(c.width, c.height), c.rect) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace kroupel
