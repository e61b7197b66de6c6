// Pictures as PNG files, through libpng: the window's screenshot key, the
// README's pictures, the icons and the tests that read them back.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "picture.h"

namespace kroupel {

// Writes width x height pixels (0xAARRGGBB, row by row) as an 8-bit RGB PNG
// to an open file, which stays open. False when writing failed.
bool write_png(std::FILE* file, int width, int height, const Pixel* pixels);
// The same into a file at path, created or replaced.
bool write_png(const std::string& path, int width, int height, const Pixel* pixels);
bool write_png(const std::string& path, const Picture& picture);

// An image read from a PNG file, its pixels as 0xAARRGGBB.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
};

// Reads any PNG file; false when it is missing or not a PNG.
bool read_png(const std::string& path, PngImage& image);

}  // namespace kroupel
