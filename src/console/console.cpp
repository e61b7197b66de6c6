#include "console.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kroupel {

namespace {

// After this many fruitless key_pending calls in a row, with no delay, tone or
// read between them, nothing but a key can change what the program does next:
// it has no timers and one thread. From then on key_pending sleeps until input
// comes instead of spinning.
constexpr int EMPTY_POLLS_BEFORE_SLEEP = 3;

// Work between two delays that is shorter than this is taken out of the next
// delay, so that a step of 280 ms lasts 280 ms and not 280 ms plus drawing.
// Time blocked waiting for a key is not work: a click after a wait for the
// second byte of a key sounds when the byte has come, not before.
constexpr std::int64_t CATCH_UP_LIMIT_US = 5000;

}  // namespace

Console::Console(Device& device, const Screen& at_start) : device_(device), screen_(at_start) {
    // The attribute of the cell under the cursor, without blink.
    attribute_ = static_cast<TextAttribute>(
        screen_.at(screen_.cursor_column, screen_.cursor_row).attribute & ~BLINK_BIT);
    last_delay_end_us_ = device_.now_us();
}

void Console::clear_screen() {
    for (Cell& cell : screen_.cells) cell = Cell{' ', attribute_};
    screen_.cursor_column = 1;
    screen_.cursor_row = 1;
    screen_changed_ = true;
}

void Console::move_cursor(int column, int row) {
    if (column < 1 || column > SCREEN_COLUMNS || row < 1 || row > SCREEN_ROWS) return;
    screen_.cursor_column = column;
    screen_.cursor_row = row;
    screen_changed_ = true;
}

void Console::set_text_color(int color) {
    TextAttribute foreground = static_cast<TextAttribute>(color & 0x0F);
    if (color > 15) foreground |= BLINK_BIT;
    attribute_ = static_cast<TextAttribute>((attribute_ & 0x70) | foreground);
}

void Console::set_text_attribute(TextAttribute attribute) { attribute_ = attribute; }

void Console::write_char(std::uint8_t ch) {
    screen_.at(screen_.cursor_column, screen_.cursor_row) = Cell{ch, attribute_};
    screen_changed_ = true;
    advance_cursor();
}

void Console::advance_cursor() {
    if (++screen_.cursor_column <= SCREEN_COLUMNS) return;
    screen_.cursor_column = 1;
    if (++screen_.cursor_row <= SCREEN_ROWS) return;
    // Past the last cell the PC console scrolls up one row.
    screen_.cursor_row = SCREEN_ROWS;
    std::copy(screen_.cells.begin() + SCREEN_COLUMNS, screen_.cells.end(), screen_.cells.begin());
    std::fill(screen_.cells.end() - SCREEN_COLUMNS, screen_.cells.end(), Cell{' ', attribute_});
}

void Console::write_text(std::string_view cp437_text) {
    for (char ch : cp437_text) write_char(static_cast<std::uint8_t>(ch));
}

void Console::write_number(unsigned long number) { write_text(std::to_string(number)); }

std::uint8_t Console::char_at_cursor() const {
    return screen_.at(screen_.cursor_column, screen_.cursor_row).ch;
}

void Console::set_cursor_lines(int start, int end) {
    screen_.cursor_start_line = static_cast<std::uint8_t>(start);
    screen_.cursor_end_line = static_cast<std::uint8_t>(end);
    screen_changed_ = true;
}

void Console::present() {
    if (!screen_changed_) return;
    device_.present(screen_);
    screen_changed_ = false;
}

void Console::pump_keys() {
    device_.pump_keys(arrived_);
    if (key_tap_) key_tap_->pump(key_calls_, device_.now_us(), arrived_, keys_);
    keys_.take(arrived_);
}

void Console::reads_keys(const KeysRead& keys) {
    if (keys == keys_read_) return;
    keys_read_ = keys;
    device_.keys_read(keys);
}

void Console::set_key_tap(KeyTap* tap) {
    key_tap_ = tap;
    key_calls_ = 0;
}

bool Console::key_pending() {
    ++key_calls_;
    present();
    pump_keys();
    if (!keys_.empty()) return true;
    if (++empty_polls_ >= EMPTY_POLLS_BEFORE_SLEEP) {
        wait_for_input();
        pump_keys();
    }
    return !keys_.empty();
}

std::uint8_t Console::read_key() {
    ++key_calls_;
    note_activity();
    for (;;) {
        present();
        pump_keys();
        if (!keys_.empty()) break;
        wait_for_input();
    }
    return keys_.read();
}

void Console::wait_for_input() {
    std::int64_t start = device_.now_us();
    device_.wait_for_input();
    blocked_since_delay_us_ += device_.now_us() - start;
}

std::int64_t Console::program_time_us() {
    std::int64_t now = device_.now_us();
    std::int64_t work = now - last_delay_end_us_ - blocked_since_delay_us_;
    if (work >= 0 && work < CATCH_UP_LIMIT_US) return now - work;
    return now;
}

void Console::tone_start(unsigned hz) {
    note_activity();
    device_.tone_start(hz, program_time_us());
}

void Console::tone_stop() {
    note_activity();
    device_.tone_stop(program_time_us());
}

void Console::delay_ms(unsigned ms) {
    note_activity();
    // Counted from before the picture goes out: drawing it is part of the
    // delay, so that a tone started just before lasts as long as asked
    // however long a window takes to show a whole new screen.
    std::int64_t end = program_time_us() + std::int64_t(ms) * 1000;
    present();
    device_.sleep_until_us(end);
    last_delay_end_us_ = end;
    blocked_since_delay_us_ = 0;
}

void Console::get_date(int& year, int& month, int& day, int& weekday) {
    LocalTime t = device_.local_time();
    year = t.year;
    month = t.month;
    day = t.day;
    weekday = t.weekday;
}

void Console::get_time(int& hour, int& minute, int& second, int& hundredths) {
    LocalTime t = device_.local_time();
    hour = t.hour;
    minute = t.minute;
    second = t.second;
    hundredths = t.hundredths;
}

LocalTime Console::date_and_time() { return device_.local_time(); }

std::uint16_t Console::random_below(std::uint16_t n) {
    random_seed_ = random_seed_ * 134775813u + 1u;
    if (n == 0) return 0;
    return static_cast<std::uint16_t>((random_seed_ >> 16) % n);
}

// The date, the time of day to the hundredth and the program's clock to the
// microsecond, mixed so that runs a moment apart start far apart.
void Console::seed_random_from_clock() {
    LocalTime t = device_.local_time();
    std::uint64_t reading = static_cast<std::uint64_t>(device_.now_us());
    for (int part : {t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths})
        reading = reading * 131 + static_cast<std::uint64_t>(part);
    reading ^= reading >> 33;
    reading *= 0xFF51AFD7ED558CCDull;
    reading ^= reading >> 33;
    random_seed_ = static_cast<std::uint32_t>(reading >> 32);
}

void Console::exit_program(int code) {
    present();
    device_.end_program(code);
    std::abort();  // a device never returns from end_program
}

}  // namespace kroupel
