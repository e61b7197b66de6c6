// The screenshot key's files: kroupel-0001.png, kroupel-0002.png, ... in a
// folder, each time the next name that is free; an existing file is never
// overwritten.
#pragma once

#include <string>

#include "frontends/picture/picture.h"

namespace kroupel {

struct ScreenshotResult {
    std::string path;   // the file written, or the name that could not be
    int error = 0;      // errno of what failed; 0: written
};

// Writes the picture under the next free name in the folder.
ScreenshotResult save_screenshot(const Picture& picture, const std::string& folder);

// What the window's title tells the player: "saved kroupel-0003.png", or
// why nothing was saved.
std::string screenshot_message(const ScreenshotResult& result);

}  // namespace kroupel
