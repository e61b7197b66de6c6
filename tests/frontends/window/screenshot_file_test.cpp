// The screenshot key's files: the next free name, never one that exists.
#include "frontends/window/screenshot_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/picture/png_file.h"

namespace kroupel {
namespace {

TEST(ScreenshotFile, TakesTheNextFreeNameAndOverwritesNothing) {
    // mkdtemp writes the unique name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char name[] = "/tmp/kroupel-shots-XXXXXX";
    const std::string folder = mkdtemp(name);
    // Someone else's file under the second name stays as it is.
    { std::ofstream(folder + "/kroupel-0002.png") << "not ours"; }

    Picture picture;
    // Opaque alpha in every pixel lets the picture read back compare equal as whole 32-bit values.
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0xFF000000u);  // PNG has no alpha
    // The first and last pixels get different colours, so a flipped picture or swapped channels
    // would fail the comparison below.
    picture.pixels[0] = 0xFFAA5500;
    picture.pixels.back() = 0xFF55FFFF;
    // 0002 is already taken, so the second save has to skip to 0003 and the third goes on from
    // there.
    for (const char* file : {"/kroupel-0001.png", "/kroupel-0003.png", "/kroupel-0004.png"}) {
        ScreenshotResult saved = save_screenshot(picture, folder);
        EXPECT_EQ(saved.path, folder + file);
        EXPECT_EQ(saved.error, 0);
    }

    std::ifstream other(folder + "/kroupel-0002.png");
    std::string text((std::istreambuf_iterator<char>(other)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not ours");
    PngImage image;
    // An assertion, because the size and pixel checks after it mean nothing without a decoded
    // image.
    ASSERT_TRUE(read_png(folder + "/kroupel-0003.png", image));
    EXPECT_EQ(image.width, PICTURE_WIDTH);
    EXPECT_EQ(image.height, PICTURE_HEIGHT);
    EXPECT_TRUE(image.pixels == picture.pixels);

    std::filesystem::remove_all(folder);
}

TEST(ScreenshotFile, SaysWhatWasSavedAndWhyNothingWas) {
    char name[] = "/tmp/kroupel-shots-XXXXXX";
    const std::string folder = mkdtemp(name);
    const std::string read_only = folder + "/read-only";
    std::filesystem::create_directory(read_only);
    // Read and execute without write: the folder can be entered and searched, but no file can be
    // created in it.
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool root = geteuid() == 0;  // root writes into a read-only folder all the same
    struct Case {
        std::string folder;
        bool saved;
        std::string message;
    };
    // The order matters: the second row gets 0002 only because the first has just saved 0001 in
    // the same folder.
    const std::vector<Case> cases = {
        {folder, true, "saved kroupel-0001.png"},
        {folder, true, "saved kroupel-0002.png"},
        {folder + "/missing", false, "kroupel-0001.png not saved: No such file or directory"},
        {read_only, root, root ? "saved kroupel-0001.png" : "kroupel-0001.png not saved: Permission denied"},
    };
    Picture picture;
    for (const Case& c : cases) {
        ScreenshotResult result = save_screenshot(picture, c.folder);
        EXPECT_EQ(result.error == 0, c.saved) << c.folder;
        EXPECT_EQ(screenshot_message(result), c.message) << c.folder;
        // The path is filled in on failure too, since the message names the file that could not be
        // written; here it must not exist.
        EXPECT_EQ(std::filesystem::exists(result.path), c.saved) << result.path;
    }
    // Deleting entries from a folder takes write permission on it, so that is given back before
    // the tree is removed.
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kroupel
