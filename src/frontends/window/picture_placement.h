// The size the window opens at: the largest whole multiple of the 720x400
// picture whose window, its frame included, fits the desktop's usable area;
// or the size it had when the last run ended, where that still fits.
#pragma once

namespace kroupel {

// At least one, however small the desktop.
int opening_scale(int usable_width, int usable_height, int frame_width = 0, int frame_height = 0);

// Whether a window size kept from the last run may be opened at: at least
// the picture's 720x400 (the window's smallest) and within the usable area
// (a smaller desktop than last time, or a file edited by hand, get the
// whole multiple instead).
bool kept_size_fits(int width, int height, int usable_width, int usable_height);

}  // namespace kroupel
