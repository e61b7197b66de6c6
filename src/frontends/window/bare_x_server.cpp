/*
 * Asks the X server behind an SDL window whether a window manager has announced itself, and moves
 * the window by direct Xlib calls. Both functions go through x11_info first, so on another video
 * system the answer is false and nothing is moved.
 */
#include "frontends/window/bare_x_server.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kroupel {

namespace {

bool x11_info(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL reads the version to know the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool on_bare_x_server(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11_info(window, info)) return false;
    Display* display = info.info.x11.display;
    // A window manager after the desktop's conventions names its own window
    // in this property of the root window.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* value = nullptr;
    // A missing property also returns Success, with type None and no items, hence the checks on
    // type and count.
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &left, &value) == Success &&
                 type == XA_WINDOW && count == 1;
    if (value != nullptr) XFree(value);
    return !found;
}

void place_x_window(SDL_Window* window, const SDL_Rect& place) {
    SDL_SysWMinfo info;
    if (!x11_info(window, info)) return;
    Display* display = info.info.x11.display;
    XMoveResizeWindow(display, info.info.x11.window, place.x, place.y, unsigned(place.w), unsigned(place.h));
    XRaiseWindow(display, info.info.x11.window);
    XSync(display, False);
}

}  // namespace kroupel
