#include "frontends/window/x_connection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <ctime>

namespace kroupel {

int x_connection_fd(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

void wait_for_x_connection(int fd, std::int64_t wait_us) {
    if (wait_us < 0) wait_us = 0;
    pollfd connection{fd, POLLIN, 0};
    timespec wait{time_t(wait_us / 1'000'000), long(wait_us % 1'000'000) * 1000};
    // A signal ends the wait early; the caller looks at its clock and waits on.
    ppoll(&connection, 1, &wait, nullptr);
}

}  // namespace kroupel
