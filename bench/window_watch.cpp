// Watches the game's window on an X server for bench_window.py.
//
//     window_watch first-frame   prints "mapped T" when the window titled
//                                Kroupel TOBLI shows, then "content T" when
//                                its first pixel that is not black shows
//                                (T: CLOCK_MONOTONIC seconds)
//     window_watch press KEY     presses and releases the key (an X keysym
//                                name) in that window, through XTest
//     window_watch shot FILE     writes the whole screen to FILE (PNG), for
//                                looking at the window as a player sees it
//
// The display comes from DISPLAY.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <vector>

#include "frontends/picture/png_file.h"
#include "harness/x_window_search.h"

namespace {

double monotonic_s() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

Window wait_for_window(Display* display, double timeout_s) {
    double deadline = monotonic_s() + timeout_s;
    while (monotonic_s() < deadline) {
        Window window = kroupel::testing::find_x_window(display, DefaultRootWindow(display), "Kroupel TOBLI", 3);
        if (window != 0) return window;
        usleep(500);
    }
    return 0;
}

bool shows_anything(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool found = false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(image->data);
    std::size_t size = std::size_t(image->bytes_per_line) * std::size_t(image->height);
    // 32 bits per pixel, the top byte unused: any colour byte set is a pixel.
    for (std::size_t i = 0; i < size && !found; i += 4)
        found = bytes[i] != 0 || bytes[i + 1] != 0 || bytes[i + 2] != 0;
    XDestroyImage(image);
    return found;
}

int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc >= 2 ? argv[1] : "";
    if (!(command == "first-frame" && argc == 2) && !(command == "press" && argc == 3) &&
        !(command == "shot" && argc == 3)) {
        std::fputs("usage: window_watch first-frame | press KEY | shot FILE\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("window_watch: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(ignore_error);
    if (command == "shot") {
        Window root = DefaultRootWindow(display);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, root, &attributes);
        XImage* image = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                  AllPlanes, ZPixmap);
        if (image == nullptr) return 1;
        std::vector<kroupel::Pixel> pixels(std::size_t(attributes.width) * std::size_t(attributes.height));
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                pixels[std::size_t(y) * std::size_t(attributes.width) + std::size_t(x)] =
                    0xFF000000u | std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFFu);
        XDestroyImage(image);
        return kroupel::write_png(argv[2], attributes.width, attributes.height, pixels.data()) ? 0 : 1;
    }
    Window window = wait_for_window(display, 10.0);
    if (window == 0) {
        std::fputs("window_watch: no window\n", stderr);
        return 1;
    }
    if (command == "first-frame") {
        std::printf("mapped %.6f\n", monotonic_s());
        std::fflush(stdout);
        double deadline = monotonic_s() + 10.0;
        while (monotonic_s() < deadline) {
            // Looked up again each time: the window may be made anew while
            // the renderer starts.
            Window now = kroupel::testing::find_x_window(display, DefaultRootWindow(display), "Kroupel TOBLI", 3);
            if (now != 0 && shows_anything(display, now)) {
                std::printf("content %.6f\n", monotonic_s());
                return 0;
            }
        }
        return 1;
    }
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[2]));
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
