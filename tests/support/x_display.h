// A real X server of the test's own (Xvfb, on a display number it picks
// itself, so that runs side by side never clash) and what a test does with
// it: find the game's window, read its pixels back, press keys through the
// XTest extension as a keyboard would, close the window as a window manager
// does.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kroupel::testing {

class XDisplay {
public:
    // Starts Xvfb with one screen of the size; started() says whether it ran.
    XDisplay(int width, int height);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool started() const { return display_ != nullptr; }
    // What failed when it did not start.
    const std::string& problem() const { return problem_; }
    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

    // Starts openbox on the display, a window manager that frames windows
    // and tells the frame's size; false (and problem() says why) when it
    // does not come up. It ends with the display.
    bool start_window_manager();

    // The mapped top-level window with that title; 0 when none shows within
    // timeout_ms.
    unsigned long find_window(const std::string& title, int timeout_ms);

    struct Image {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, row by row
        std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    };
    // The window's pixels as the server holds them.
    Image grab(unsigned long window);

    // Presses and releases the key of the X keysym name ("space", "Right",
    // "F5"), holding the modifier keys named (e.g. "Control_L") meanwhile.
    void press(unsigned long window, const std::string& key,
               const std::vector<std::string>& held = {});

    // Holds a key down (the server repeats it as a keyboard held down does,
    // after its repeat delay) until key_up.
    void key_down(unsigned long window, const std::string& key);
    void key_up(const std::string& key);
    // Gives the keyboard's focus to the window, or to nobody (0).
    void focus(unsigned long window);
    // Asks the window manager to minimise the window, and to show it again.
    void minimise(unsigned long window);
    void restore(unsigned long window);
    // Takes the window off the screen, as a bare X server's client may
    // (restore maps it again).
    void unmap(unsigned long window);
    // Moves the pointer to (x, y) of the window, as a mouse does.
    void move_pointer(unsigned long window, int x, int y);
    // Whether the pointer's picture, where it is now, has a pixel that shows.
    bool pointer_shows();
    // The window's title.
    std::string title(unsigned long window);
    // The smallest size the window asks a window manager to allow
    // (WM_NORMAL_HINTS), {0, 0} when it asks none.
    struct Size {
        int width = 0, height = 0;
    };
    Size minimum_size(unsigned long window);

    // Asks the window to close, as a window manager's close button does.
    void close(unsigned long window);

private:
    pid_t server_pid_ = -1;
    pid_t window_manager_pid_ = -1;
    void* display_ = nullptr;  // Display*, kept out of the header
    std::string name_;
    std::string problem_;
};

}  // namespace kroupel::testing
