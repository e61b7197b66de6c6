// Finding a program's window on an X display by its title: the window's
// tests and its benchmark both look for it this way.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace kroupel::testing {

// The window's title (WM_NAME; else _NET_WM_NAME, which is UTF-8 and all
// that some windows, such as SDL's message boxes, give), or empty.
inline std::string x_window_title(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name != nullptr) title = name;
    if (name != nullptr) XFree(name);
    if (!title.empty()) return title;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &value) == Success &&
        value != nullptr && format == 8)
        title.assign(reinterpret_cast<const char*>(value), count);
    if (value != nullptr) XFree(value);
    return title;
}

// A window or one of its children to the given depth with the title,
// mapped; 0 when none.
inline Window find_x_window(Display* display, Window window, const std::string& title, int depth) {
    XWindowAttributes attributes{};
    if (x_window_title(display, window) == title && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable)
        return window;
    if (depth == 0) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
        found = find_x_window(display, children[i], title, depth - 1);
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace kroupel::testing
