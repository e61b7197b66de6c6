#include "frontends/window/picture_placement.h"

#include <algorithm>

#include "frontends/picture/picture.h"

namespace kroupel {

int whole_scale_fitting(int usable_width, int usable_height) {
    return std::max(1, std::min(usable_width / PICTURE_WIDTH, usable_height / PICTURE_HEIGHT));
}

}  // namespace kroupel
