// Runs the terminal device under a console and reports on a file
// descriptor (the first argument) what it receives, one line each:
//   ready             the first screen is drawn
//   key N             a key code, as the console's read_key gave it
//   time T            the program's clock in ms (after Ctrl-T)
//   delayed T         after Ctrl-D, once a delay of 200 ms has passed
// Ctrl-B shows the block cursor, Ctrl-E hides it, Ctrl-N brings back the
// normal one; Ctrl-A sets the speaker on at 400 Hz, Ctrl-F off; Ctrl-W prints a line on standard error, as a library might;
// Ctrl-L writes a blinking BLINK on row 10, Ctrl-K blanks it again;
// Ctrl-X ends the probe with exit code 0 (all after their key line).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/cursor_shapes.h"
#include "frontends/terminal/terminal_device.h"

using kroupel::operator""_cp;

namespace {

int g_report_fd = -1;

void report(const std::string& line) {
    if (g_report_fd < 0) return;
    std::string text = line + "\n";
    [[maybe_unused]] ssize_t written = write(g_report_fd, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_report_fd = std::atoi(argv[1]);
    kroupel::TerminalDevice device;
    kroupel::Console console(device);

    console.set_text_attribute(0x1E);
    console.clear_screen();
    console.set_text_attribute(0x70);
    console.move_cursor(3, 1);
    console.write_text("KEY PROBE");
    console.set_text_attribute(0x0F);
    console.move_cursor(3, 25);
    console.write_text("Ctrl-X ends ╔═╗ á"_cp);
    console.move_cursor(1, 3);
    console.present();
    report("ready");

    std::string shown;
    for (;;) {
        std::uint8_t key = console.read_key();
        report("key " + std::to_string(key));
        shown = std::to_string(key) + " " + shown;
        shown.resize(70, ' ');
        console.move_cursor(1, 3);
        console.set_text_attribute(0x1E);
        console.write_text(shown);
        console.move_cursor(1, 3);
        switch (key) {
            case 2: console.set_cursor_lines(kroupel::CURSOR_BLOCK, kroupel::CURSOR_END_LINE); break;
            case 5: console.set_cursor_lines(kroupel::CURSOR_HIDDEN, kroupel::CURSOR_END_LINE); break;
            case 14: console.set_cursor_lines(kroupel::CURSOR_NORMAL, kroupel::CURSOR_END_LINE); break;
            case 1: device.tone_start(400, device.now_us()); break;
            case 6: device.tone_stop(device.now_us()); break;
            case 20: report("time " + std::to_string(device.now_us() / 1000)); break;
            case 4:
                console.delay_ms(200);
                report("delayed " + std::to_string(device.now_us() / 1000));
                break;
            case 23: std::fputs("LIBRARY NOISE\n", stderr); break;
            case 12:
            case 11:
                console.move_cursor(30, 10);
                console.set_text_attribute(key == 12 ? 0x8E : 0x1E);
                console.write_text(key == 12 ? "BLINK" : "     ");
                console.move_cursor(1, 3);
                break;
            case 24: console.exit_program(0);
            default: break;
        }
    }
}
