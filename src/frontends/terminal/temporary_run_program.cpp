// TEMPORARY, only until the real run_program is merged in; then deleted.
// A bare menu to try the terminal device with.
#include "console/cp437.h"
#include "console/key_codes.h"
#include "shell/program.h"

namespace kroupel {

void run_program(Console& console, RunState&) {
    const char* items[] = {"HRA", "ZMENA KLAVES", "TABULKA", "INSTRUKCE", "KONEC"};
    // Start column of each item, by the same index as items. The 5 in the loop and in the arrow
    // steps, and the 4 that stands for KONEC, depend on this count and order.
    const int columns[] = {1, 14, 36, 53, 72};
    int current = 0;
    console.set_cursor_lines(32, 13);
    console.clear_screen();
    console.set_text_attribute(2);
    console.set_text_color(15);
    console.move_cursor(1, 2);
    console.write_text("╔═══════════════════════════════════════════════════════════════════════════╗"_cp);
    console.move_cursor(1, 3);
    console.write_text("╚═══════════════════════════════════════════════════════════════════════════╝"_cp);
    console.set_text_color(11);
    console.move_cursor(31, 4);
    console.write_text("Kroupel TOBLI - menu :");
    for (;;) {
        for (int i = 0; i < 5; ++i) {
            console.set_text_attribute(i == current ? 0x70 : 2);
            console.move_cursor(columns[i], 13);
            console.write_text(items[i]);
        }
        std::uint8_t key = console.read_key();
        if (key == KEY_EXTENDED) {
            // The scan code is taken out even when it is no arrow; left behind, it would be read
            // as a plain key on the next pass.
            key = console.read_key();
            // Adding 4 is one step back modulo 5 without a negative remainder: from 0 it gives 4,
            // where (0 - 1) % 5 would be -1.
            if (key == SCAN_LEFT) current = (current + 4) % 5;
            if (key == SCAN_RIGHT) current = (current + 1) % 5;
        } else if ((key == KEY_ENTER || key == KEY_ESC) && current == 4) {
            console.set_text_attribute(7);
            console.clear_screen();
            console.set_cursor_lines(12, 13);
            console.exit_program(0);
        }
    }
}

}  // namespace kroupel
