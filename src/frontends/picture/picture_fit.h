// How big the 720x400 picture is shown on an output of any size: at the
// largest whole multiple that fits, centred on black, so that every VGA
// pixel is the same whole number of device pixels wide and high. Only
// where not even one multiple fits is it scaled down, smoothly. At a CRT's
// 4:3 shape (an option) it fills the output at 4:3: drawn sharp at a whole
// multiple first, then stretched smoothly. Filling (the page's way, an
// option of the window): where the largest whole multiple leaves more than
// a quarter of the room unused, the picture is drawn sharp at the smallest
// whole multiple that covers the room and smoothed down to fill it, so
// that the edges of its pixels blur by one device pixel at most.
#pragma once

#include <optional>

namespace kroupel {

// SquareFilling: square pixels, sharp-bilinear where a whole multiple
// fills the room badly.
enum class PictureShape { SquarePixels, SquareFilling, Crt4x3 };

// The share of the room (the largest rectangle of the picture's shape that
// fits) that a whole multiple may leave unused before the filling shape
// smooths instead: more than this of the width (or height) unused.
inline constexpr double FILL_UNUSED_AT_MOST = 0.25;

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PictureFit {
    // Where the picture goes on the output, in device pixels; the rest is black.
    PixelRect rect;
    // The whole multiple of 720x400 the picture is drawn at, sharp; with
    // smooth off that is already rect's size.
    int prescale = 1;
    // The prescaled picture is stretched to rect with smoothing (below one
    // multiple, at 4:3, or filling: then shrunk from the multiple above).
    bool smooth = false;
    // rect in CSS pixels (device pixels over the ratio), for a page that
    // sizes its canvas by them; rect itself when no ratio was given.
    double css_x = 0, css_y = 0, css_width = 0, css_height = 0;
    friend bool operator==(const PictureFit&, const PictureFit&) = default;
};

// output_width x output_height device pixels; device_pixel_ratio: device
// pixels per CSS pixel where there are CSS pixels (a page), none otherwise.
PictureFit fit_picture(int output_width, int output_height, std::optional<double> device_pixel_ratio,
                       PictureShape shape);

}  // namespace kroupel
