// How big the 720x400 picture is shown on an output of any size: at the
// largest whole multiple that fits, centred on black, so that every VGA
// pixel is the same whole number of device pixels wide and high. Only
// where not even one multiple fits is it scaled down, smoothly. At a CRT's
// 4:3 shape (an option) it fills the output at 4:3: drawn sharp at a whole
// multiple first, then stretched smoothly.
#pragma once

#include <optional>

namespace kroupel {

enum class PictureShape { SquarePixels, Crt4x3 };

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
    // multiple, or at 4:3).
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
