// The console in a desktop window: the VGA text-mode picture of the screen
// at the largest whole multiple that fits, centred on black; keys from SDL's
// key and text events, the keyboard's own repeats marked as such; tones to
// the speaker on the sound card.
//
// Only what changed is drawn, and the device sleeps in SDL's event wait
// until an event, the next blink change that shows, or the program's own
// deadline. Minimised, or once the focus it had has gone elsewhere, the
// program's clock stands still and the speaker is quiet, until the window
// is back.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/device.h"
#include "frontends/audio/speaker.h"
#include "startup/out_of_sight.h"
#include "startup/program_clock.h"
#include "frontends/picture/picture.h"
#include "frontends/picture/picture_changes.h"
#include "frontends/picture/picture_fit.h"
#include "frontends/window/window_painter.h"
#include "frontends/window/window_pads.h"
#include "frontends/window/x_connection.h"

namespace kroupel {

// Closing the window (or Ctrl-C in it, or SIGINT) ends the program with the
// code a shell reports for a program ended by Ctrl-C.
inline constexpr int WINDOW_CLOSED_EXIT_CODE = 130;

// How the window was left at the end of a run: its size as a window (the
// size it had before it went fullscreen, if it did), and whether it was
// fullscreen.
struct WindowPlace {
    int width = 0, height = 0;
    bool fullscreen = false;
};

// How the window opens: the picture's shape, the place the last run left
// it in (when known), and who is told of the place at the end.
struct WindowOpening {
    PictureShape shape = PictureShape::SquarePixels;
    std::optional<WindowPlace> kept;
    std::function<void(const WindowPlace&)> keep;
};

class WindowDevice : public Device {
public:
    // Opens the window; prints one line and exits with code 1 when it cannot.
    // The clock is the run's, and outlives the device.
    explicit WindowDevice(ProgramClock& clock, WindowOpening opening = {});
    ~WindowDevice() override;
    WindowDevice(const WindowDevice&) = delete;
    WindowDevice& operator=(const WindowDevice&) = delete;

    void present(const Screen& screen) override;
    void pump_keys(std::deque<ArrivedCode>& queue) override;
    void wait_for_input() override;
    std::int64_t now_us() override;
    void sleep_until_us(std::int64_t time_us) override;
    void tone_start(unsigned hz, std::int64_t at_us) override;
    void tone_stop(std::int64_t at_us) override;
    LocalTime local_time() override;
    void set_title(std::string_view title) override;
    [[noreturn]] void end_program(int code) override;
    // A pad answers the quit box by what the screen reads.
    void keys_read(const KeysRead& keys) override { keys_read_ = keys; }

    // A notice of what could not be kept stays in the title after the
    // game's name from now on, the later ones after the earlier.
    void show_notice_in_title(const std::string& notice);

private:
    struct WindowSize {
        int width, height;
    };
    // The client size the window opens at, for the usable area and the
    // frame the window manager puts round it (0 before it is known).
    WindowSize opening_size(int frame_width, int frame_height) const;
    // Once the window manager has told the frame: smaller if the window
    // with its frame does not fit.
    void allow_for_frame();
    void set_fullscreen(bool fullscreen);
    void toggle_fullscreen();
    bool fullscreen() const;

    // Sleeps until time_us (-1: no limit) or, with until_key, until a key
    // has come; handles every event and redraws at blink changes.
    void wait(std::int64_t time_us, bool until_key);
    // Sleeps until wait_us have passed (-1: no limit) or something wakes the
    // window.
    void sleep_for_events(std::int64_t wait_us);
    // The chores that are due, the events that came, the pads' repeats.
    void take_events();
    // Whether pumping SDL's events is worth its cost: something came on the
    // X connection or into SDL's queue, pads are there to be read, or it is
    // time for SDL to look for pads plugged in.
    bool events_may_have_come();
    // Sleeps on the X connection for up to wait_us; true when something may
    // have come.
    bool look_at_x(std::int64_t wait_us);
    void handle_event(const SDL_Event& event);
    void on_window_event(const SDL_WindowEvent& event);
    void on_key_down(const SDL_KeyboardEvent& event);
    void on_text_input(const SDL_TextInputEvent& event);
    void on_pointer_moved();
    // Stands the clock still or lets it go on after what the desktop said.
    void follow_sight();
    // The earliest of the deadlines on the machine's clock (the title's
    // message, the pointer's hiding), or -1.
    std::int64_t next_chore_us() const;
    void do_chores();

    // Draws what differs from what is shown at the blink phase of now.
    void draw(const Screen& screen);
    void save_screenshot();
    void tell_in_title(const std::string& message);
    std::string plain_title() const;
    void show_title(const std::string& title);
    void close_window();
    // The game controllers' keys: their events, and the repeats that are due.
    bool take_pad_event(const SDL_Event& event);
    void take_pad_repeats();
    void append_pad_keys(const std::vector<InputKey>& keys);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowPainter> painter_;
    PictureShape shape_;
    ProgramClock& clock_;  // the speaker reads it to the end too
    std::unique_ptr<Speaker> speaker_;

    Picture picture_;
    PictureChanges changes_;
    Screen latest_;  // what the program last presented
    std::deque<ArrivedCode> keys_;
    bool last_key_repeated_ = false;  // the key down before a text event was a repeat

    OutOfSight sight_;
    bool standing_still_ = false;
    bool frame_allowed_for_ = false;
    SDL_Rect windowed_place_{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};  // before fullscreen on a bare X server
    WindowSize windowed_size_{PICTURE_WIDTH, PICTURE_HEIGHT};      // the last size as a window
    std::function<void(const WindowPlace&)> keep_place_;
    std::int64_t opened_at_us_ = 0;            // machine's clock
    std::string title_ = "Kroupel TOBLI";
    std::int64_t title_back_at_us_ = -1;       // machine's clock; -1: the plain title shows
    std::string title_notice_;                 // what could not be kept, after the name
    std::int64_t pointer_hides_at_us_ = -1;    // machine's clock; -1: hidden or nothing to do
    std::unique_ptr<WindowPads> pads_;
    KeysRead keys_read_;
    XConnection x_;                     // the window's own wait; none off X11
    std::int64_t pumped_at_us_ = 0;     // machine's clock: when SDL last pumped its events
    // Nothing has been asked of the X server or read from it since the
    // connection was last found empty: a look at the socket alone tells.
    bool x_quiet_ = false;
};

}  // namespace kroupel
