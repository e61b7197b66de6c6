// The device of the page: the picture on a canvas, keys from the page's
// keydown events, the speaker through Web Audio, the page's clock. Blocking
// calls hand the thread back to the browser (ASYNCIFY) while they wait.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "frontends/picture/picture.h"

namespace kroupel {

class BrowserDevice final : public Device {
public:
    BrowserDevice();

    void present(const Screen& screen) override;
    void pump_keys(std::deque<ArrivedCode>& queue) override;
    void wait_for_input() override;
    std::int64_t now_us() override;
    void sleep_until_us(std::int64_t time_us) override;
    void tone_start(unsigned hz, std::int64_t at_us) override;
    void tone_stop(std::int64_t at_us) override;
    LocalTime local_time() override;
    // Shows that the game has ended and keeps the page as it is.
    [[noreturn]] void end_program(int code) override;

    // Shows the line asking for a key and returns once the player pressed
    // it: the browser lets the page sound only after a key.
    void wait_for_start();

    // What the canvas shows now: the cells, the cursor and the blink phase it
    // was drawn in, for the page's tests.
    const Screen& shown_screen() const { return shown_; }
    BlinkPhase shown_phase() const { return phase_; }

private:
    // Draws what the console last presented, if it is not drawn yet.
    void draw_pending();
    // Draws the cells that differ from what is shown, and those that the
    // blink phase or the cursor change.
    void draw(const Screen& screen, BlinkPhase phase);
    // When the picture next changes by itself (blinking text or cursor),
    // or -1 when nothing on it blinks.
    std::int64_t next_picture_change_us(std::int64_t time_us) const;
    // Redraws what blinks when its phase has changed.
    void follow_blink();
    void show_line(std::string_view text);

    Screen pending_;
    bool drawing_pending_ = false;
    Screen shown_;
    BlinkPhase phase_;
    bool drawn_ = false;
    Picture picture_;
    std::vector<std::uint32_t> rgba_;  // the picture as the canvas takes it
};

}  // namespace kroupel
