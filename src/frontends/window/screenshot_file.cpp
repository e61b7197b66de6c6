#include "frontends/window/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontends/picture/png_file.h"

namespace kroupel {

ScreenshotResult save_screenshot(const Picture& picture, const std::string& folder) {
    std::string path;
    for (int number = 1; number <= 9999; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "kroupel-%04d.png", number);
        path = folder.empty() ? name : folder + "/" + name;
        // O_EXCL takes the name only if nobody has it, even another copy of
        // the program saving at the same moment.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {path, errno};
        }
        std::FILE* file = fdopen(fd, "wb");
        if (file == nullptr) {
            int error = errno;
            close(fd);
            unlink(path.c_str());
            return {path, error};
        }
        errno = 0;
        bool written = write_png(file, PICTURE_WIDTH, PICTURE_HEIGHT, picture.pixels.data());
        int error = errno;
        if (std::fclose(file) != 0) {
            written = false;
            error = errno;
        }
        if (!written) {
            unlink(path.c_str());
            // A full disk shows as a failed write or close; without errno
            // the PNG writer failed on its own.
            return {path, error != 0 ? error : EIO};
        }
        return {path, 0};
    }
    return {path, EEXIST};  // every name is taken
}

std::string screenshot_message(const ScreenshotResult& result) {
    std::string name = result.path.substr(result.path.rfind('/') + 1);
    if (result.error == 0) return "saved " + name;
    return name + " not saved: " + std::strerror(result.error);
}

}  // namespace kroupel
