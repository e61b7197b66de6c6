// The game controllers plugged into the machine, through SDL's game
// controller API: each one is opened when it comes (at start too) and
// closed when it goes, and its d-pad, left stick and buttons become keys as
// pad_keys.h says.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "frontends/input/pad_keys.h"

namespace kroupel {

class WindowPads {
public:
    // Without SDL's game controller support the window simply has no pads.
    WindowPads();
    ~WindowPads();
    WindowPads(const WindowPads&) = delete;
    WindowPads& operator=(const WindowPads&) = delete;

    // Takes a controller's event (plugged in, out, a button, an axis) and
    // appends its keys; false for any other event.
    bool handle_event(const SDL_Event& event, std::int64_t now_us, std::vector<InputKey>& keys);
    // Appends the repeats of the directions held that are due.
    void repeat_due(std::int64_t now_us, std::vector<InputKey>& keys);
    // When the next repeat is due, or -1.
    std::int64_t next_repeat_us() const;
    // Whether a controller is plugged in (and open).
    bool any() const { return !pads_.empty(); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        PadState state;
        double x = 0, y = 0;  // the left stick, as its events last told
    };
    bool started_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
};

// The pad button of an SDL game controller button.
PadButton pad_button_of(std::uint8_t sdl_button);

}  // namespace kroupel
