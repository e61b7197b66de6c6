// The PC text console the program runs on: screen, cursor, current attribute,
// keyboard queue, speaker, clock and the random generator, over a Device.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "device.h"
#include "key_buffer.h"
#include "key_tap.h"
#include "screen.h"
#include "short_string.h"
#include "text_attribute.h"

namespace kroupel {

class Console {
public:
    // The screen as the program finds it at start (DOS leaves what it had).
    explicit Console(Device& device, const Screen& at_start = Screen{});

    // Screen.
    void clear_screen();
    void move_cursor(int column, int row);
    int cursor_column() const { return screen_.cursor_column; }
    int cursor_row() const { return screen_.cursor_row; }
    void set_text_color(int color);
    void set_text_attribute(TextAttribute attribute);
    TextAttribute text_attribute() const { return attribute_; }
    void write_text(std::string_view cp437_text);
    template <std::size_t N>
    void write_text(const ShortString<N>& text) {
        write_text(text.view());
    }
    void write_char(std::uint8_t ch);
    void write_number(unsigned long number);
    std::uint8_t char_at_cursor() const;
    void set_cursor_lines(int start, int end);

    // Keyboard.
    bool key_pending();
    std::uint8_t read_key();
    // What the screen reads from here on (keys_read.h), told to the device
    // when it changes.
    void reads_keys(const KeysRead& keys);
    const KeysRead& keys_read() const { return keys_read_; }
    // A tap sees (or replaces) every key the buffer takes from now on, and
    // the keyboard calls are counted from 0 again; nullptr takes it away.
    void set_key_tap(KeyTap* tap);
    // key_pending and read_key calls since the tap was set.
    std::uint64_t key_calls() const { return key_calls_; }
    KeyBufferState key_buffer_state() const { return keys_.state(); }
    bool restore_key_buffer(const KeyBufferState& state) { return keys_.restore(state); }

    // Speaker and clock.
    void tone_start(unsigned hz);
    void tone_stop();
    void delay_ms(unsigned ms);
    void get_date(int& year, int& month, int& day, int& weekday);
    void get_time(int& hour, int& minute, int& second, int& hundredths);
    // The date and the time of day read together, as one instant.
    LocalTime date_and_time();

    // Random source: the same sequence in every run, from seed 0, unless
    // seeded from the clock at start-up.
    std::uint16_t random_below(std::uint16_t n);
    std::uint32_t random_seed() const { return random_seed_; }
    void set_random_seed(std::uint32_t seed) { random_seed_ = seed; }
    void seed_random_from_clock();

    [[noreturn]] void exit_program(int code);

    const Screen& screen() const { return screen_; }
    // Shows what changed; the console does this itself wherever it waits.
    void present();

private:
    // The program's time for a tone edge or the start of a delay: the end of
    // the last delay plus the time since then spent blocked for input, while
    // the program's own work since then is short, so that steps and clicks
    // keep their exact lengths.
    std::int64_t program_time_us();
    // Waits for input and counts the time blocked, which is no work to catch up.
    void wait_for_input();
    void advance_cursor();
    void note_activity() { empty_polls_ = 0; }
    // Moves what the device has delivered into the keyboard buffer.
    void pump_keys();

    Device& device_;
    Screen screen_;
    TextAttribute attribute_;
    KeyBuffer keys_;
    std::deque<ArrivedCode> arrived_;  // what the device delivers, before the buffer takes it
    KeyTap* key_tap_ = nullptr;
    std::uint64_t key_calls_ = 0;
    std::uint32_t random_seed_ = 0;
    std::int64_t last_delay_end_us_ = 0;
    std::int64_t blocked_since_delay_us_ = 0;
    int empty_polls_ = 0;
    bool screen_changed_ = true;
    KeysRead keys_read_;
};

}  // namespace kroupel
