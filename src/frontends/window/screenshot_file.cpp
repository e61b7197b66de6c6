#include "frontends/window/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "frontends/picture/png_file.h"

namespace kroupel {

std::string save_screenshot(const Picture& picture, const std::string& folder) {
    for (int number = 1; number <= 99999; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "kroupel-%04d.png", number);
        std::string path = folder.empty() ? name : folder + "/" + name;
        // O_EXCL takes the name only if nobody has it, even another copy of
        // the program saving at the same moment.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        std::FILE* file = fdopen(fd, "wb");
        if (file == nullptr) {
            close(fd);
            unlink(path.c_str());
            return {};
        }
        bool written = write_png(file, PICTURE_WIDTH, PICTURE_HEIGHT, picture.pixels.data());
        if (std::fclose(file) != 0) written = false;
        if (!written) {
            unlink(path.c_str());
            return {};
        }
        return path;
    }
    return {};
}

}  // namespace kroupel
