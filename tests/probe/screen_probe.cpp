// Runs the terminal device through screens that exercise its drawing, for a
// screen emulator to check (tests/frontends/terminal/screen_emulator_test.cpp).
// Each key typed draws the next stage; after each stage the probe writes the
// screen it means to show to the file named first, as
//     STAGE LOOK COLUMN ROW       (LOOK: 0 block, 1 bar, 2 hidden)
// then 25 lines of 80 cells, four hex digits each: the code page 437 byte
// and the attribute. Stages: every attribute with many glyphs; a creature
// making steps; every cell's colour changed; blink turned off and on; the
// last cell of the screen; row 24 drawn, then row 25; the instructions page
// typed to its end (on a clock of the probe's own, so that it takes no
// time). After the last one a key ends the probe. Its process id it writes
// first, to the file named first with ".pid" added.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "console/board_glyphs.h"
#include "console/console.h"
#include "console/cursor_shapes.h"
#include "frontends/terminal/terminal_device.h"
#include "shell/instructions_screen.h"
#include "state/run_state.h"

namespace {

using kroupel::Console;

void write_expected(const Console& console, int stage, const std::string& path) {
    const kroupel::Screen& screen = console.screen();
    std::string text = std::to_string(stage) + " " + std::to_string(int(screen.cursor_look())) + " " +
                       std::to_string(screen.cursor_column) + " " + std::to_string(screen.cursor_row) + "\n";
    for (int row = 1; row <= kroupel::SCREEN_ROWS; ++row) {
        for (int column = 1; column <= kroupel::SCREEN_COLUMNS; ++column) {
            char cell[8];
            const kroupel::Cell& c = screen.at(column, row);
            std::snprintf(cell, sizeof cell, "%02x%02x", c.ch, c.attribute);
            text += cell;
        }
        text += "\n";
    }
    std::string partial = path + ".new";
    if (FILE* f = std::fopen(partial.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
        std::rename(partial.c_str(), path.c_str());
    }
}

// Every attribute once, each with a glyph of its own, in rows 3 to 10.
void attribute_table(Console& console, int shift) {
    for (int a = 0; a < 256; ++a) {
        console.set_text_attribute(static_cast<kroupel::TextAttribute>((a + shift) & 0xFF));
        console.move_cursor(1 + (a % 32) * 2, 3 + a / 32);
        console.write_char(static_cast<std::uint8_t>(1 + (a * 7) % 254));
        console.write_char(static_cast<std::uint8_t>(a % 3 == 0 ? ' ' : 0xB0 + a % 48));
    }
}

void creature_steps(Console& console) {
    console.set_cursor_lines(kroupel::CURSOR_HIDDEN, kroupel::CURSOR_END_LINE);
    console.set_text_attribute(0x0F);
    int tail = 10, head = 10;
    console.move_cursor(head, 20);
    console.write_char(kroupel::HEAD_GLYPH);
    for (int step = 0; step < 30; ++step) {
        int column = head + 1;
        console.move_cursor(head, 20);
        console.write_char(kroupel::BODY_GLYPH);
        if (step % 5 != 0) {  // a food eaten every fifth step: the tail stays
            console.move_cursor(tail++, 20);
            console.write_char(kroupel::FREE_CELL);
        } else {
            console.set_text_attribute(0x0A);
            console.move_cursor(70 - step, 22);
            console.write_char(kroupel::FOOD_GLYPH);
            console.set_text_attribute(0x0F);
        }
        head = column;
        console.move_cursor(head, 20);
        console.write_char(kroupel::HEAD_GLYPH);
        // The steps go down a row and back as well.
        console.move_cursor(5 + step % 2, 12 + step % 2);
        console.write_char(step % 2 ? kroupel::HEAD_GLYPH : kroupel::FREE_CELL);
        console.present();
    }
}

void blink_rows(Console& console, bool blink) {
    for (int column = 1; column <= 80; ++column) {
        console.set_text_attribute(static_cast<kroupel::TextAttribute>((blink ? 0x80 : 0) | (column % 16) |
                                                                       ((column / 16) % 8) << 4));
        console.move_cursor(column, 16);
        console.write_char(static_cast<std::uint8_t>('A' + column % 26));
    }
}

// The real device with time of its own: a sleep passes at once, tones are
// not played; before it waits for a key, the screen is reported.
class FastDevice : public kroupel::Device {
public:
    explicit FastDevice(kroupel::Device& real) : real_(real) {}
    std::function<void()> before_wait;

    void present(const kroupel::Screen& screen) override { real_.present(screen); }
    void pump_keys(std::deque<kroupel::ArrivedCode>& queue) override { real_.pump_keys(queue); }
    void wait_for_input() override {
        if (before_wait) before_wait();
        real_.wait_for_input();
    }
    std::int64_t now_us() override { return now_us_; }
    void sleep_until_us(std::int64_t time_us) override { now_us_ = std::max(now_us_, time_us); }
    void tone_start(unsigned, std::int64_t) override {}
    void tone_stop(std::int64_t) override {}
    kroupel::LocalTime local_time() override { return real_.local_time(); }
    [[noreturn]] void end_program(int code) override {
        real_.end_program(code);
        std::_Exit(code);  // the real device ends the program; this only tells the compiler
    }

private:
    kroupel::Device& real_;
    std::int64_t now_us_ = 0;
};

void two_bottom_rows(Console& console) {
    console.set_text_attribute(0x1F);
    console.move_cursor(1, 24);
    for (int column = 1; column <= 80; ++column) console.write_char(static_cast<std::uint8_t>('a' + column % 26));
    console.present();
    console.set_text_attribute(0x5E);
    console.move_cursor(1, 25);
    console.write_text("ROW 25: the last row, written after row 24");
    console.move_cursor(5, 25);
}

}  // namespace

int main(int argc, char** argv) {
    std::string path = argc > 1 ? argv[1] : "expected.txt";
    if (FILE* f = std::fopen((path + ".pid").c_str(), "w")) {
        std::fprintf(f, "%d\n", int(getpid()));
        std::fclose(f);
    }
    static kroupel::ProgramClock clock;
    kroupel::TerminalDevice device(clock);
    Console console(device);

    int stage = 0;
    for (;;) {
        switch (stage) {
            case 0:
                console.set_text_attribute(0x1E);
                console.clear_screen();
                attribute_table(console, 0);
                console.set_text_attribute(0x4F);
                console.move_cursor(3, 1);
                console.write_text("SCREEN PROBE");
                console.move_cursor(3, 2);
                break;
            case 1: creature_steps(console); break;
            case 2:
                console.set_cursor_lines(kroupel::CURSOR_BLOCK, kroupel::CURSOR_END_LINE);
                attribute_table(console, 1);
                console.move_cursor(40, 11);
                break;
            case 3: blink_rows(console, true); break;
            case 4:
                blink_rows(console, false);
                console.set_cursor_lines(kroupel::CURSOR_NORMAL, kroupel::CURSOR_END_LINE);
                console.move_cursor(60, 24);
                break;
            case 5:
                console.set_text_attribute(0x2E);
                console.move_cursor(78, 25);
                console.write_char('x');
                console.write_char('y');
                console.write_char(0xDB);
                console.move_cursor(1, 25);
                break;
            case 6: two_bottom_rows(console); break;
            case 7: {
                FastDevice fast(device);
                Console page(fast);
                kroupel::RunState state;
                // Silent: at its end the page then waits for a key.
                state.settings.sound_off = true;
                fast.before_wait = [&] {
                    page.present();
                    write_expected(page, stage, path);
                };
                kroupel::instructions_screen(page, state);
                // The key that ended the page is the stage's.
                ++stage;
                continue;
            }
            default: console.exit_program(0);
        }
        console.present();
        write_expected(console, stage, path);
        console.read_key();
        ++stage;
    }
}
