// The size the window opens at: the largest whole multiple of the 720x400
// picture whose window, its frame included, fits the desktop's usable area.
#pragma once

namespace kroupel {

// At least one, however small the desktop.
int opening_scale(int usable_width, int usable_height, int frame_width = 0, int frame_height = 0);

}  // namespace kroupel
