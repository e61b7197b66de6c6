// The screenshot key's files: the next free name, never one that exists.
#include "frontends/window/screenshot_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "frontends/picture/png_file.h"

namespace kroupel {
namespace {

TEST(ScreenshotFile, TakesTheNextFreeNameAndOverwritesNothing) {
    char name[] = "/tmp/kroupel-shots-XXXXXX";
    const std::string folder = mkdtemp(name);
    // Someone else's file under the second name stays as it is.
    { std::ofstream(folder + "/kroupel-0002.png") << "not ours"; }

    Picture picture;
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0xFF000000u);  // PNG has no alpha
    picture.pixels[0] = 0xFFAA5500;
    picture.pixels.back() = 0xFF55FFFF;
    EXPECT_EQ(save_screenshot(picture, folder), folder + "/kroupel-0001.png");
    EXPECT_EQ(save_screenshot(picture, folder), folder + "/kroupel-0003.png");
    EXPECT_EQ(save_screenshot(picture, folder), folder + "/kroupel-0004.png");

    std::ifstream other(folder + "/kroupel-0002.png");
    std::string text((std::istreambuf_iterator<char>(other)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not ours");
    PngImage image;
    ASSERT_TRUE(read_png(folder + "/kroupel-0003.png", image));
    EXPECT_EQ(image.width, PICTURE_WIDTH);
    EXPECT_EQ(image.height, PICTURE_HEIGHT);
    EXPECT_TRUE(image.pixels == picture.pixels);

    // A folder that cannot be written: no file and no crash.
    EXPECT_EQ(save_screenshot(picture, folder + "/missing"), "");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kroupel
