// An X server without a window manager: nobody there gives a window the
// fullscreen state SDL asks for, so the window is placed over the whole
// screen, and back, by hand.
#pragma once

#include <SDL.h>

namespace kroupel {

// Whether the window is on X11 and no window manager runs there.
bool on_bare_x_server(SDL_Window* window);

// Moves and sizes the X window itself, and waits until the server has done
// it, so that what is drawn next is drawn at the new size.
void place_x_window(SDL_Window* window, const SDL_Rect& place);

}  // namespace kroupel
