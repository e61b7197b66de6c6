// The picture's size on outputs of every size: whole multiples, centred;
// smooth only below one multiple or at the CRT's shape.
#include "frontends/picture/picture_fit.h"

#include <gtest/gtest.h>

namespace kroupel {
namespace {

TEST(PictureFit, SquarePixelsAtTheLargestWholeMultipleCentredOnBlack) {
    struct Case {
        int width, height;
        PixelRect rect;
        int prescale;
        bool smooth;
    };
    const Case cases[] = {
        {720, 400, {0, 0, 720, 400}, 1, false},
        {1440, 800, {0, 0, 1440, 800}, 2, false},
        {1600, 900, {80, 50, 1440, 800}, 2, false},      // not 2.22
        {1920, 1080, {240, 140, 1440, 800}, 2, false},   // not 2.667
        {2160, 1200, {0, 0, 2160, 1200}, 3, false},
        {2560, 1440, {200, 120, 2160, 1200}, 3, false},
        {3840, 2160, {120, 80, 3600, 2000}, 5, false},
        {1439, 800, {359, 200, 720, 400}, 1, false},    // just short of 2x
        {2532, 1170, {546, 185, 1440, 800}, 2, false},  // 3.5 wide but 2.9 high
        {720, 1280, {0, 440, 720, 400}, 1, false},      // a portrait phone
        {1000, 400, {140, 0, 720, 400}, 1, false},
        // Not even 1x: down, smooth, proportions kept.
        {719, 400, {0, 0, 719, 399}, 1, true},
        {640, 480, {0, 62, 640, 355}, 1, true},
        {300, 200, {0, 17, 300, 166}, 1, true},
        {1, 1, {0, 0, 1, 0}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        PictureFit fit = fit_picture(c.width, c.height, std::nullopt, PictureShape::SquarePixels);
        EXPECT_EQ(fit.rect, c.rect);
        EXPECT_EQ(fit.prescale, c.prescale);
        EXPECT_EQ(fit.smooth, c.smooth);
        EXPECT_EQ(fit.css_width, fit.rect.width) << "no ratio: CSS pixels are device pixels";
    }
}

TEST(PictureFit, DevicePixelsDecideAndCssPixelsFollowTheRatio) {
    struct Case {
        const char* what;
        int width, height;  // device pixels
        double ratio;
        PixelRect rect;
        bool smooth;
        double css_x, css_y, css_width, css_height;
    };
    const Case cases[] = {
        // 844x390 CSS pixels, too small for 1x in CSS pixels, yet 2532x1170
        // device pixels hold a sharp 2x.
        {"a phone in landscape", 2532, 1170, 3.0, {546, 185, 1440, 800}, false, 182, 185.0 / 3, 480, 800.0 / 3},
        {"a desktop at 1920x1080", 1920, 1080, 1.0, {240, 140, 1440, 800}, false, 240, 140, 1440, 800},
        {"a laptop at 1.25", 1920, 1080, 1.25, {240, 140, 1440, 800}, false, 192, 112, 1152, 640},
        {"a small window at 2", 1000, 600, 2.0, {140, 100, 720, 400}, false, 70, 50, 360, 200},
        {"too small in device pixels too", 700, 390, 2.0, {0, 1, 700, 388}, true, 0, 0.5, 350, 194},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureFit fit = fit_picture(c.width, c.height, c.ratio, PictureShape::SquarePixels);
        EXPECT_EQ(fit.rect, c.rect);
        EXPECT_EQ(fit.smooth, c.smooth);
        EXPECT_DOUBLE_EQ(fit.css_x, c.css_x);
        EXPECT_DOUBLE_EQ(fit.css_y, c.css_y);
        EXPECT_DOUBLE_EQ(fit.css_width, c.css_width);
        EXPECT_DOUBLE_EQ(fit.css_height, c.css_height);
    }
}

TEST(PictureFit, TheCrtShapeFillsAtFourToThreeFromAWholePrescale) {
    struct Case {
        int width, height;
        PixelRect rect;
        int prescale;
    };
    const Case cases[] = {
        {1920, 1080, {240, 0, 1440, 1080}, 2},
        {1600, 900, {200, 0, 1200, 900}, 1},  // 1200/720 < 2: sharp at 1x, then smooth
        {1600, 1200, {0, 0, 1600, 1200}, 2},
        {3840, 2160, {480, 0, 2880, 2160}, 4},
        {800, 1000, {0, 200, 800, 600}, 1},   // taller than 4:3: bars above and below
        {720, 400, {93, 0, 533, 400}, 1},     // smaller than the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        PictureFit fit = fit_picture(c.width, c.height, std::nullopt, PictureShape::Crt4x3);
        EXPECT_EQ(fit.rect, c.rect);
        EXPECT_EQ(fit.prescale, c.prescale);
        EXPECT_TRUE(fit.smooth);
    }
}

TEST(PictureFit, FillingSmoothsDownFromTheMultipleAboveWhereAWholeOneFillsBadly) {
    struct Case {
        int width, height;
        PixelRect rect;
        int prescale;
        bool smooth;
    };
    const Case cases[] = {
        {1170, 2532, {0, 941, 1170, 650}, 2, true},   // a phone upright: 1x would leave 38 % of the width
        {2532, 1170, {213, 0, 2106, 1170}, 3, true},  // lying: 2x would leave 32 % of the height
        {1640, 2360, {100, 780, 1440, 800}, 2, false},  // 2x leaves 12 %: exact
        {1708, 960, {134, 80, 1440, 800}, 2, false},
        {800, 450, {40, 25, 720, 400}, 1, false},
        {1000, 600, {0, 22, 1000, 555}, 2, true},
        {960, 600, {120, 100, 720, 400}, 1, false},    // a quarter unused exactly still fills well
        {961, 600, {0, 33, 961, 533}, 2, true},
        {600, 350, {0, 8, 600, 333}, 1, true},        // below one multiple: shrunk from 1x
        {2160, 1200, {0, 0, 2160, 1200}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        PictureFit fit = fit_picture(c.width, c.height, std::nullopt, PictureShape::SquareFilling);
        EXPECT_EQ(fit.rect, c.rect);
        EXPECT_EQ(fit.prescale, c.prescale);
        EXPECT_EQ(fit.smooth, c.smooth);
    }
}

TEST(PictureFit, NoOutputNoPicture) {
    for (PictureShape shape : {PictureShape::SquarePixels, PictureShape::SquareFilling, PictureShape::Crt4x3}) {
        EXPECT_EQ(fit_picture(0, 400, std::nullopt, shape).rect, PixelRect{});
        EXPECT_EQ(fit_picture(720, -1, 2.0, shape).rect, PixelRect{});
    }
}

}  // namespace
}  // namespace kroupel
