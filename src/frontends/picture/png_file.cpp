/*
 * Converts between 0xAARRGGBB pixels and PNG files. Both writers that take a path end in the one
 * that takes an open file, which sends libpng one RGB row at a time and drops alpha. Reading uses
 * libpng's simplified interface, decodes the whole image at once and keeps alpha.
 */
#include "png_file.h"

#include <png.h>

#include <csetjmp>
#include <memory>

namespace kroupel {

namespace {

// Closes the file on any exit that has not released it first.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool write_png(std::FILE* file, int width, int height, const Pixel* pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> line(static_cast<std::size_t>(width) * 3);
    // libpng reports failures by longjmp; nothing here needs unwinding.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        // Reached when no info struct could be made and when libpng jumps back from a later call,
        // so both structs are freed here.
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const Pixel* row = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // Shifts pick the bytes by value, whatever the machine's byte order: 0xFFAA5500
            // becomes AA, 55, 00.
            line[x * 3 + 0] = static_cast<png_byte>(row[x] >> 16);
            line[x * 3 + 1] = static_cast<png_byte>(row[x] >> 8);
            line[x * 3 + 2] = static_cast<png_byte>(row[x]);
        }
        png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Output may still sit in the stream's buffer, so a full disk can first show up at this flush.
    return std::fflush(file) == 0 && !std::ferror(file);
}

bool write_png(const std::string& path, int width, int height, const Pixel* pixels) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    bool written = write_png(file.get(), width, height, pixels);
    // Released so that the file is closed once and the result of closing counts. It is closed even
    // when writing failed, and what was written stays at path.
    return std::fclose(file.release()) == 0 && written;
}

bool write_png(const std::string& path, const Picture& picture) {
    return write_png(path, PICTURE_WIDTH, PICTURE_HEIGHT, picture.pixels.data());
}

bool read_png(const std::string& path, PngImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Set after the header is read and before the buffer is sized, as PNG_IMAGE_SIZE depends on
    // the format.
    png.format = PNG_FORMAT_BGRA;  // bytes B, G, R, A
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    // The caller's image is touched only after decoding succeeded; a failed read leaves it as it
    // was.
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = Pixel(bytes[i * 4]) | Pixel(bytes[i * 4 + 1]) << 8 |
                          Pixel(bytes[i * 4 + 2]) << 16 | Pixel(bytes[i * 4 + 3]) << 24;
    return true;
}

}  // namespace kroupel
