// What a front end must do for the console: show cells, deliver keys, sound
// tones, tell time and sleep. The rules of the text screen live in the
// console, not here.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "keys_read.h"
#include "screen.h"

namespace kroupel {

// One code as a device delivers it. A device that can tell the keyboard's
// own repeats of a held key from presses marks them (both codes of an
// extended key): the keyboard buffer takes a repeat only when it is empty,
// so a held key repeats as fast as the program reads it and never builds a
// backlog. A device that cannot tell (the terminal) marks nothing.
struct ArrivedCode {
    // Not explicit: a plain code is a press.
    ArrivedCode(std::uint8_t code_value, bool is_repeat = false) : code(code_value), repeat(is_repeat) {}
    std::uint8_t code;
    bool repeat;
    friend bool operator==(const ArrivedCode&, const ArrivedCode&) = default;
};

struct LocalTime {
    int year = 1990, month = 1, day = 1, weekday = 1;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Device {
public:
    virtual ~Device() = default;

    // Shows every cell that differs from what is on display, and the cursor.
    virtual void present(const Screen& screen) = 0;
    // Appends the DOS key codes that have arrived to the queue, repeats
    // marked where the device knows them; never waits.
    virtual void pump_keys(std::deque<ArrivedCode>& queue) = 0;
    // Sleeps until input may have arrived (a key, a resize, a signal).
    virtual void wait_for_input() = 0;
    // The program's clock in microseconds; monotonic.
    virtual std::int64_t now_us() = 0;
    // Sleeps until the program's clock reaches the given time.
    virtual void sleep_until_us(std::int64_t time_us) = 0;
    // Speaker on at hz, or off, from the given time of the program's clock.
    virtual void tone_start(unsigned hz, std::int64_t at_us) = 0;
    virtual void tone_stop(std::int64_t at_us) = 0;
    // Today's date and the time of day.
    virtual LocalTime local_time() = 0;
    // The window's or the terminal's title (UTF-8); a device without one
    // ignores it.
    virtual void set_title(std::string_view) {}
    // Ends the program with the exit code.
    [[noreturn]] virtual void end_program(int code) = 0;
    // The keys the screen now reads (the console tells each change); a
    // device that offers no keys of its own lets it pass.
    virtual void keys_read(const KeysRead& keys) { (void)keys; }
};

}  // namespace kroupel
