// The screenshot key's files: kroupel-0001.png, kroupel-0002.png, ... in a
// folder, each time the next name that is free; an existing file is never
// overwritten.
#pragma once

#include <string>

#include "frontends/picture/picture.h"

namespace kroupel {

// Writes the picture under the next free name in the folder; the path
// written, or empty when nothing could be written.
std::string save_screenshot(const Picture& picture, const std::string& folder);

}  // namespace kroupel
