// Where the 720x400 picture goes in the window: the size the window opens
// at, and the rectangle the picture fills when the window has any size.
#pragma once

#include "frontends/picture/picture_fit.h"

namespace kroupel {

// The largest whole multiple of the picture that fits the usable area of
// the desktop (at least one).
int whole_scale_fitting(int usable_width, int usable_height);


}  // namespace kroupel
