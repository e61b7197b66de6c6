#include "frontends/window/x_connection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <ctime>

namespace kroupel {

XConnection x_connection_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
    return XConnection{info.info.x11.display, ConnectionNumber(info.info.x11.display)};
}

bool wait_for_x_events(const XConnection& connection, int wake_fd, std::int64_t wait_us, bool quiet) {
    if (!quiet) {
        // What the window asked for goes out before it sleeps; events that
        // came with a reply sit in a queue already, where poll cannot see
        // them: flushing moves them into Xlib's.
        XFlush(connection.display);
        if (XEventsQueued(connection.display, QueuedAlready) > 0) return true;
    }
    if (wait_us < 0) wait_us = 0;
    pollfd readable[2] = {{connection.fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    timespec wait{time_t(wait_us / 1'000'000), long(wait_us % 1'000'000) * 1000};
    return ppoll(readable, wake_fd >= 0 ? 2 : 1, &wait, nullptr) != 0;
}

}  // namespace kroupel
