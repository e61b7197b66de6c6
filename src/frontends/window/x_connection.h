// The window's own wait on its X connection. SDL's wait pumps its events
// three or four times around each sleep, and with a game controller plugged
// in it wakes every millisecond for as long as the controller is there (an
// idle menu then costs a thousand wake-ups a second). The window sleeps on
// its X connection instead, which wakes it the moment a key or a window
// event comes, and pumps SDL's events only when something may have come.
#pragma once

#include <SDL.h>

#include <cstdint>

struct _XDisplay;

namespace kroupel {

// How often the pads are read while the window sleeps on its X connection:
// 100 times a second, far within the shortest step of the game.
inline constexpr std::int64_t PAD_READ_US = 10'000;

// How often SDL is let look for a controller plugged in while nothing else
// wakes the window, as SDL's own wait does.
inline constexpr std::int64_t PAD_LOOK_US = 3'000'000;

struct XConnection {
    _XDisplay* display = nullptr;
    int fd = -1;  // -1 when the window is not on X11: SDL then does the waiting
};

XConnection x_connection_of(SDL_Window* window);

// Sleeps until the X server has sent something, wake_fd (-1: none) is
// readable, or wait_us have passed. True when something may have come:
// events read already and queued, either descriptor readable, or a signal
// that ended the sleep. Quiet: nothing has been asked of the server or read
// from it since the connection was last found empty, so that no event can
// sit read already in Xlib's or XCB's queue and the socket alone tells.
bool wait_for_x_events(const XConnection& connection, int wake_fd, std::int64_t wait_us, bool quiet);

}  // namespace kroupel
