#include "frontends/picture/picture_fit.h"

#include <algorithm>

#include "frontends/picture/picture.h"

namespace kroupel {

namespace {

// The largest rectangle of the shape width_units:height_units that fits.
PixelRect largest_fitting(int output_width, int output_height, long width_units, long height_units) {
    PixelRect rect;
    // Compared as products, so that an exact fit is exact.
    if (long(output_width) * height_units <= long(output_height) * width_units) {
        rect.width = output_width;
        rect.height = int(long(output_width) * height_units / width_units);
    } else {
        rect.height = output_height;
        rect.width = int(long(output_height) * width_units / height_units);
    }
    return rect;
}

// Whether the largest whole multiple leaves more than a quarter of the
// room unused: the multiple against the largest scale that fits, compared
// as products, so that 3/4 itself counts as filling well.
bool fills_badly(int output_width, int output_height, int whole) {
    // The room's scale is the smaller of width/720 and height/400.
    long room = std::min(long(output_width) * PICTURE_HEIGHT, long(output_height) * PICTURE_WIDTH);
    long used = long(whole) * PICTURE_WIDTH * PICTURE_HEIGHT;
    // used/room < 1 - FILL_UNUSED_AT_MOST, i.e. 4 * used < 3 * room.
    static_assert(FILL_UNUSED_AT_MOST == 0.25);
    return 4 * used < 3 * room;
}

}  // namespace

PictureFit fit_picture(int output_width, int output_height, std::optional<double> device_pixel_ratio,
                       PictureShape shape) {
    PictureFit fit;
    if (output_width <= 0 || output_height <= 0) return fit;
    int whole = std::min(output_width / PICTURE_WIDTH, output_height / PICTURE_HEIGHT);
    if (shape == PictureShape::Crt4x3) {
        fit.rect = largest_fitting(output_width, output_height, 4, 3);
        // Sharp up to the largest multiple within the 4:3 area, and only
        // the rest of the way smooth, so that edges blur by one pixel at most.
        fit.prescale = std::max(1, std::min(fit.rect.width / PICTURE_WIDTH, fit.rect.height / PICTURE_HEIGHT));
        fit.smooth = true;
    } else if (shape == PictureShape::SquareFilling &&
               fills_badly(output_width, output_height, whole)) {
        fit.rect = largest_fitting(output_width, output_height, PICTURE_WIDTH, PICTURE_HEIGHT);
        // Never below one: a room smaller than the picture shrinks it from 1.
        fit.prescale = std::max(1, whole + 1);
        fit.smooth = true;
    } else if (whole >= 1) {
        fit.rect.width = PICTURE_WIDTH * whole;
        fit.rect.height = PICTURE_HEIGHT * whole;
        fit.prescale = whole;
    } else {
        fit.rect = largest_fitting(output_width, output_height, PICTURE_WIDTH, PICTURE_HEIGHT);
        fit.smooth = true;
    }
    fit.rect.x = (output_width - fit.rect.width) / 2;
    fit.rect.y = (output_height - fit.rect.height) / 2;

    double ratio = device_pixel_ratio.value_or(1.0);
    if (ratio <= 0) ratio = 1.0;
    fit.css_x = fit.rect.x / ratio;
    fit.css_y = fit.rect.y / ratio;
    fit.css_width = fit.rect.width / ratio;
    fit.css_height = fit.rect.height / ratio;
    return fit;
}

}  // namespace kroupel
