// The window's own wait while a game controller is plugged in. SDL reads a
// plugged-in controller by waking every millisecond for as long as it is
// there (an idle menu then costs a thousand wake-ups a second); the window
// sleeps on its X connection instead, which wakes it the moment a key or a
// window event comes, and has SDL read the pads between times.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace kroupel {

// How often the pads are read while the window sleeps on its X connection:
// 100 times a second, far within the shortest step of the game.
inline constexpr std::int64_t PAD_READ_US = 10'000;

// The file descriptor of the X connection the window is on; -1 when it is
// not on X11 (the window then leaves the waiting to SDL).
int x_connection_fd(SDL_Window* window);

// Sleeps until the connection has something to read, or wait_us have passed.
void wait_for_x_connection(int fd, std::int64_t wait_us);

}  // namespace kroupel
