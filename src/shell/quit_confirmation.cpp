#include "shell/quit_confirmation.h"

#include "console/box_line.h"
#include "console/cp437.h"
#include "console/shared_routines.h"

namespace kroupel {

void confirm_quit(Console& console, RunState& state) {
    // Drawn in the attribute the menu bar left current.
    console.move_cursor(28, 21);
    console.write_text(box_line("╔"_cp, "═"_cp, 23, "╗"_cp));
    console.move_cursor(28, 23);
    console.write_text(box_line("╚"_cp, "═"_cp, 23, "╝"_cp));
    console.move_cursor(28, 22);
    console.write_text(box_line("║"_cp, " ", 23, "║"_cp));
    console.move_cursor(30, 22);
    console.write_text("Jsi si jist ?   ");
    console.set_text_attribute(HIGHLIGHT);
    console.write_text("A");
    console.set_text_attribute(GREEN_ON_BLACK);
    console.write_text(" / ");
    console.set_text_attribute(HIGHLIGHT);
    console.write_text("N");
    console.set_text_attribute(GREEN_ON_BLACK);

    flush_keyboard(console);
    for (;;) {
        std::uint8_t key = console.read_key();
        if (key == 'A' || key == 'a') {
            state.quit_confirmed = true;
            return;
        }
        if (key == 'N' || key == 'n') return;
    }
}

}  // namespace kroupel
