// The device of the page: the picture on a canvas, keys from the page's
// keydown events, the speaker through Web Audio, the page's clock. Blocking
// calls hand the thread back to the browser (ASYNCIFY) while they wait.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "frontends/browser/screen_reading.h"
#include "frontends/picture/picture.h"
#include "frontends/picture/picture_changes.h"
#include "state/settings.h"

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
    // The page's title.
    void set_title(std::string_view title) override;
    // Shows that the game has ended and keeps the page as it is.
    [[noreturn]] void end_program(int code) override;
    // Offers the page's touch keys for what the screen reads, and lets a
    // pad answer the quit box.
    void keys_read(const KeysRead& keys) override;

    // The language of the page's own lines (the start, the end), told to
    // the page for its controls too.
    void set_language(Language language);

    // Shows the line asking for a key or a tap and returns once the player
    // gave one: the browser lets the page sound only after a gesture.
    void wait_for_start();

    // What the canvas shows now: the cells, the cursor and the blink phase it
    // was drawn in, for the page's tests.
    const Screen& shown_screen() const { return changes_.shown(); }
    BlinkPhase shown_phase() const { return changes_.shown_phase(); }

private:
    // Draws what the console last presented, if it is not drawn yet.
    void draw_pending();
    // Draws the cells that differ from what is shown, and those that the
    // blink phase or the cursor change.
    void draw(const Screen& screen, BlinkPhase phase);
    // Redraws what blinks when its phase has changed where that shows.
    void follow_blink();
    void show_line(std::string_view text);
    // Gives the live region the screen's text when it is due.
    void tell_reading(bool waiting);

    Screen pending_;
    bool drawing_pending_ = false;
    PictureChanges changes_;
    Picture picture_;
    std::vector<std::uint32_t> rgba_;  // the picture as the canvas takes it
    Language language_ = Language::czech;
    KeysRead keys_read_;
    ScreenReading reading_;
};

}  // namespace kroupel
