/*
 * Works in whole picture multiples, the tighter of width and height deciding.
 */
#include "frontends/window/picture_placement.h"

#include <algorithm>

#include "frontends/picture/picture.h"

namespace kroupel {

int opening_scale(int usable_width, int usable_height, int frame_width, int frame_height) {
    // 1920x1040 usable with a 10x40 frame: 1910 / 720 and 1000 / 400 both give 2.
    return std::max(1, std::min((usable_width - frame_width) / PICTURE_WIDTH,
                                (usable_height - frame_height) / PICTURE_HEIGHT));
}

bool kept_size_fits(int width, int height, int usable_width, int usable_height) {
    return width >= PICTURE_WIDTH && height >= PICTURE_HEIGHT && width <= usable_width && height <= usable_height;
}

}  // namespace kroupel
