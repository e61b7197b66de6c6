// Where the 720x400 picture goes in the window: the size the window opens
// at, and the rectangle the picture fills when the window has any size.
#pragma once

namespace kroupel {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The largest whole multiple of the picture that fits the usable area of
// the desktop (at least one).
int whole_scale_fitting(int usable_width, int usable_height);

// The picture scaled to fit the output with its proportions kept, centred;
// the rest is the black border.
PixelRect letterbox(int output_width, int output_height);

}  // namespace kroupel
