/*
 * Runs a private X server as a child process and drives it over one Xlib connection. The
 * constructor spawns Xvfb, learns the display number from a pipe and connects; a failure leaves
 * display_ null and the reason in problem_. The methods that work on windows, keys and the pointer
 * all use that one connection, so a test calls them only after started() is true. Those that
 * change something end with XSync, so the server has processed the request on return, though the
 * game or window manager may still react later. The destructor ends the window manager, the
 * connection and the server, in that order.
 */
#include "support/x_display.h"

#include "harness/x_window_search.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace kroupel::testing {

namespace {

Display* as_display(void* display) { return static_cast<Display*>(display); }

// X errors (a window that went away meanwhile) are the test's to notice.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

XDisplay::XDisplay(int width, int height) {
    int ready[2];
    // O_CLOEXEC keeps both pipe ends out of the spawned program; only the copy that the file
    // actions make on descriptor 3 lacks the flag and survives there.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        problem_ = "no pipe";
        return;
    }
    // Xvfb writes the number of the display it took to the descriptor
    // given with -displayfd, once it accepts connections.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // strings owns the text and argv only points into it, so strings must not change between here
    // and the spawn.
    std::vector<std::string> strings = {"Xvfb", "-displayfd", "3", "-screen", "0", screen,
                                        "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    int spawned = posix_spawnp(&server_pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    // posix_spawnp returns an error number and may leave the pid undefined, so the pid goes back
    // to -1 and the destructor has nothing to kill.
    if (spawned != 0) {
        server_pid_ = -1;
        ::close(ready[0]);
        problem_ = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    std::string number;
    pollfd fd{ready[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waiting in slices of 100 ms lets the deadline be looked at even if nothing arrives; after a
    // slice that timed out revents is 0 and the loop goes round again.
    while (std::chrono::steady_clock::now() < deadline && poll(&fd, 1, 100) >= 0) {
        if (!(fd.revents & (POLLIN | POLLHUP))) continue;
        char buffer[16];
        ssize_t n = read(ready[0], buffer, sizeof buffer);
        // Zero bytes mean that no write end is open any more, so Xvfb has exited. This works only
        // because the parent closed its own write end above; otherwise the loop would run to its
        // deadline.
        if (n <= 0) break;
        number.append(buffer, std::size_t(n));
        if (number.find('\n') != std::string::npos) break;
    }
    ::close(ready[0]);
    // The number may come in pieces, and only the newline proves it whole: "99\n" gives ":99",
    // while a bare "9" counts as a failed start.
    if (number.empty() || number.find('\n') == std::string::npos) {
        problem_ = "Xvfb did not start";
        return;
    }
    name_ = ":" + number.substr(0, number.find('\n'));
    // Xlib's default handler ends the process on any X error. This one, which holds for the whole
    // process, lets calls on a vanished window return failure instead.
    XSetErrorHandler(ignore_x_error);
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) problem_ = "cannot connect to Xvfb on " + name_;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (display_ != nullptr &&
        !XTestQueryExtension(as_display(display_), &event_base, &error_base, &major, &minor)) {
        problem_ = "Xvfb has no XTest extension";
        XCloseDisplay(as_display(display_));
        display_ = nullptr;
    }
}

bool XDisplay::start_window_manager() {
    if (display_ == nullptr) return false;
    std::vector<std::string> strings;
    // The child gets the environment without its old DISPLAY and with this server's name instead,
    // so openbox manages this display and not the user's.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) strings.emplace_back(*e);
    strings.push_back("DISPLAY=" + name_);
    std::vector<char*> env;
    for (std::string& s : strings) env.push_back(s.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "openbox";
    char* argv[] = {program.data(), nullptr};
    int spawned = posix_spawnp(&window_manager_pid_, "openbox", &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        window_manager_pid_ = -1;
        problem_ = "openbox is not installed (Debian package openbox)";
        return false;
    }
    // Up once it names its own window on the root window, as the desktop's
    // conventions ask.
    Display* display = as_display(display_);
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* value = nullptr;
        // A missing property is still reported as Success, but with type None, so the type and the
        // count are checked as well.
        bool up = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                     &format, &count, &left, &value) == Success &&
                  type == XA_WINDOW && count == 1;
        if (value != nullptr) XFree(value);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // openbox may still be running here; its pid is kept so that the destructor ends it.
    problem_ = "openbox did not come up";
    return false;
}

// The connection is closed before the server is killed, because Xlib ends the process when it
// finds its server gone. The pid checks matter too: kill with -1 would signal every process the
// user may signal. Each waitpid reaps the child, so none is left as a zombie.
XDisplay::~XDisplay() {
    if (window_manager_pid_ > 0) {
        kill(window_manager_pid_, SIGTERM);
        int status = 0;
        waitpid(window_manager_pid_, &status, 0);
    }
    if (display_ != nullptr) XCloseDisplay(as_display(display_));
    if (server_pid_ > 0) {
        kill(server_pid_, SIGTERM);
        int status = 0;
        waitpid(server_pid_, &status, 0);
    }
}

// Looks at least once, even with a timeout of 0, then every 10 ms until the time is up.
unsigned long XDisplay::find_window(const std::string& title, int timeout_ms) {
    Display* display = as_display(display_);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    do {
        Window found = find_x_window(display, DefaultRootWindow(display), title, 3);
        if (found != 0) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

// An image of 0 by 0 with no pixels means failure: the window is gone, or XGetImage refused it, as
// it does for a window that is not viewable.
XDisplay::Image XDisplay::grab(unsigned long window) {
    Display* display = as_display(display_);
    Image image;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return image;
    XImage* x_image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                                unsigned(attributes.height), AllPlanes, ZPixmap);
    if (x_image == nullptr) return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(std::size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            unsigned long value = XGetPixel(x_image, x, y);
            // A 24-bit TrueColor screen: red, green, blue in the masks' order.
            std::uint32_t red = std::uint32_t((value & x_image->red_mask) >> 16) & 0xFF;
            std::uint32_t green = std::uint32_t((value & x_image->green_mask) >> 8) & 0xFF;
            std::uint32_t blue = std::uint32_t(value & x_image->blue_mask) & 0xFF;
            // With the masks 0xFF0000, 0xFF00 and 0xFF, a pixel value of 0x123456 gives red 0x12,
            // green 0x34 and blue 0x56, stored as 0xFF123456.
            image.pixels[std::size_t(y) * image.width + x] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    }
    XDestroyImage(x_image);
    return image;
}

// XTest events go to whichever window has the focus, so the focus is set first. Names become
// keysyms and then key codes, and a key code carries no shift level: "A" presses the same key as
// "a" unless a Shift key is in held. Modifiers are let go in the reverse order of their pressing.
void XDisplay::press(unsigned long window, const std::string& key, const std::vector<std::string>& held) {
    Display* display = as_display(display_);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    auto code_of = [&](const std::string& name) {
        return XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
    };
    for (const std::string& modifier : held) XTestFakeKeyEvent(display, code_of(modifier), True, 0);
    XTestFakeKeyEvent(display, code_of(key), True, 0);
    XTestFakeKeyEvent(display, code_of(key), False, 0);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        XTestFakeKeyEvent(display, code_of(*it), False, 0);
    XSync(display, False);
}

void XDisplay::key_down(unsigned long window, const std::string& key) {
    Display* display = as_display(display_);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(key.c_str())), True, 0);
    XSync(display, False);
}

void XDisplay::key_up(const std::string& key) {
    Display* display = as_display(display_);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(key.c_str())), False, 0);
    XSync(display, False);
}

// With no focus window the server discards key events until a focus is set again, which press and
// key_down do by themselves.
void XDisplay::focus(unsigned long window) {
    Display* display = as_display(display_);
    XSetInputFocus(display, window != 0 ? window : None, RevertToNone, CurrentTime);
    XSync(display, False);
}

// The minimum fields mean something only when the PMinSize flag is set.
XDisplay::Size XDisplay::minimum_size(unsigned long window) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(as_display(display_), window, &hints, &supplied) || !(hints.flags & PMinSize)) return {};
    return {hints.min_width, hints.min_height};
}

void XDisplay::move_pointer(unsigned long window, int x, int y) {
    Display* display = as_display(display_);
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
}

// Each element holds one ARGB pixel in its low 32 bits, even where unsigned long has 64. A hidden
// pointer is a picture whose alpha is 0 throughout; the loop stops at the first pixel with any
// alpha.
bool XDisplay::pointer_shows() {
    XFixesCursorImage* image = XFixesGetCursorImage(as_display(display_));
    if (image == nullptr) return false;
    bool shows = false;
    for (std::size_t i = 0; i < std::size_t(image->width) * image->height && !shows; ++i)
        shows = (image->pixels[i] & 0xFF000000ul) != 0;
    XFree(image);
    return shows;
}

// This only sends a request to the root window, so it needs a running window manager to take
// effect.
void XDisplay::minimise(unsigned long window) {
    Display* display = as_display(display_);
    XIconifyWindow(display, window, DefaultScreen(display));
    XSync(display, False);
}

void XDisplay::unmap(unsigned long window) {
    Display* display = as_display(display_);
    XUnmapWindow(display, window);
    XSync(display, False);
}

void XDisplay::restore(unsigned long window) {
    Display* display = as_display(display_);
    XMapRaised(display, window);
    XSync(display, False);
}

std::string XDisplay::title(unsigned long window) { return x_window_title(as_display(display_), window); }

// Sends the message a window manager would send, leaving it to the program to close its window.
// With NoEventMask the event goes to the client that created the window.
void XDisplay::close(unsigned long window) {
    Display* display = as_display(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

}  // namespace kroupel::testing
