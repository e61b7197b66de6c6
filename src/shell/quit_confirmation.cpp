#include "shell/quit_confirmation.h"

#include "console/box_line.h"
#include "console/cp437.h"
#include "console/shared_routines.h"
#include "texts/texts.h"

namespace kroupel {

namespace {

// The key is the capital letter or its small one.
bool is_letter(std::uint8_t key, char capital) {
    return key == static_cast<std::uint8_t>(capital) ||
           key == static_cast<std::uint8_t>(capital - 'A' + 'a');
}

}  // namespace

void confirm_quit(Console& console, RunState& state) {
    const Texts& texts = texts_for(state.settings.language);
    // Drawn in the attribute the menu bar left current.
    console.move_cursor(28, 21);
    console.write_text(box_line("╔"_cp, "═"_cp, 23, "╗"_cp));
    console.move_cursor(28, 23);
    console.write_text(box_line("╚"_cp, "═"_cp, 23, "╝"_cp));
    console.move_cursor(28, 22);
    console.write_text(box_line("║"_cp, " ", 23, "║"_cp));
    console.move_cursor(30, 22);
    console.write_text(texts.quit_question);
    console.set_text_attribute(HIGHLIGHT);
    console.write_char(static_cast<std::uint8_t>(texts.quit_yes_key));
    console.set_text_attribute(GREEN_ON_BLACK);
    console.write_text(" / ");
    console.set_text_attribute(HIGHLIGHT);
    console.write_char(static_cast<std::uint8_t>(texts.quit_no_key));
    console.set_text_attribute(GREEN_ON_BLACK);

    console.reads_keys({KeysRead::ANSWER, {texts.quit_yes_key, texts.quit_no_key}});
    flush_keyboard(console);
    // The letters shown are the answers, in either case.
    for (;;) {
        std::uint8_t key = console.read_key();
        if (is_letter(key, texts.quit_yes_key)) {
            state.quit_confirmed = true;
            return;
        }
        if (is_letter(key, texts.quit_no_key)) return;
    }
}

}  // namespace kroupel
