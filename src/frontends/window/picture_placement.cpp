#include "frontends/window/picture_placement.h"

#include <algorithm>

#include "frontends/picture/picture.h"

namespace kroupel {

int whole_scale_fitting(int usable_width, int usable_height) {
    return std::max(1, std::min(usable_width / PICTURE_WIDTH, usable_height / PICTURE_HEIGHT));
}

PixelRect letterbox(int output_width, int output_height) {
    PixelRect rect;
    if (output_width <= 0 || output_height <= 0) return rect;
    // Compared as products, so that a whole multiple fits exactly.
    if (static_cast<long>(output_width) * PICTURE_HEIGHT <= static_cast<long>(output_height) * PICTURE_WIDTH) {
        rect.width = output_width;
        rect.height = static_cast<int>(static_cast<long>(output_width) * PICTURE_HEIGHT / PICTURE_WIDTH);
    } else {
        rect.height = output_height;
        rect.width = static_cast<int>(static_cast<long>(output_height) * PICTURE_WIDTH / PICTURE_HEIGHT);
    }
    rect.x = (output_width - rect.width) / 2;
    rect.y = (output_height - rect.height) / 2;
    return rect;
}

}  // namespace kroupel
