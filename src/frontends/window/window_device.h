// The console in a desktop window: the VGA text-mode picture of the screen
// in one streaming texture, scaled sharp with its proportions kept; keys
// from SDL's key and text events; tones to the speaker on the sound card.
//
// A frame is drawn only when a cell, the blink phase or the cursor changes,
// and the device sleeps in SDL's event wait until an event, the next blink
// change (only while something blinks or the cursor shows) or the
// program's own deadline. The program's clock never stands still: a window
// has no too-small state, and a minimised window plays on as a DOS box does.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "console/device.h"
#include "frontends/audio/speaker.h"
#include "frontends/picture/picture.h"
#include "frontends/window/window_pads.h"

namespace kroupel {

// Closing the window (or Ctrl-C in it, or SIGINT) ends the program with the
// code a shell reports for a program ended by Ctrl-C.
inline constexpr int WINDOW_CLOSED_EXIT_CODE = 130;

class WindowDevice : public Device {
public:
    // Opens the window; prints one line and exits with code 1 when it cannot.
    WindowDevice();
    ~WindowDevice() override;
    WindowDevice(const WindowDevice&) = delete;
    WindowDevice& operator=(const WindowDevice&) = delete;

    void present(const Screen& screen) override;
    void pump_keys(std::deque<std::uint8_t>& queue) override;
    void wait_for_input() override;
    std::int64_t now_us() override;
    void sleep_until_us(std::int64_t time_us) override;
    void tone_start(unsigned hz, std::int64_t at_us) override;
    void tone_stop(std::int64_t at_us) override;
    LocalTime local_time() override;
    [[noreturn]] void end_program(int code) override;

private:
    // Sleeps until time_us (-1: no limit) or, with until_key, until a key
    // has come; handles every event and redraws at blink changes.
    void wait(std::int64_t time_us, bool until_key);
    void take_events();
    void handle_event(const SDL_Event& event);
    // Draws the cells that differ from what is shown at the blink phase of
    // now, then shows the frame if anything changed.
    void draw(const Screen& screen);
    // Copies the texture into the window, letterboxed.
    void show();
    // Whether a blink change would change the picture of what is shown.
    bool anything_blinks() const;
    void toggle_fullscreen();
    void save_screenshot();
    void close_window();
    // The game controllers' keys: their events, and the repeats that are due.
    bool take_pad_event(const SDL_Event& event);
    void take_pad_repeats();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    ProgramClock clock_;  // before the speaker, which reads it to the end
    std::unique_ptr<Speaker> speaker_;

    Picture picture_;
    Screen shown_;
    bool has_shown_ = false;
    BlinkPhase phase_;
    std::deque<std::uint8_t> keys_;
    std::unique_ptr<WindowPads> pads_;
};

}  // namespace kroupel
