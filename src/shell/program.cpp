/*
 * Runs the program from start-up to exit. run_program prepares the table and the settings, then
 * alternates between the menu bar and the chosen screen until quit_confirmed is set. The screens
 * share one RunState, through which the selection, settings, last score and table pass from one to
 * the next.
 */
#include "shell/program.h"

#include "console/box_line.h"
#include "console/cp437.h"
#include "console/cursor_shapes.h"
#include "console/shared_routines.h"
#include "game/game_loop.h"
#include "scores/high_score_table_reset.h"
#include "scores/results_screen.h"
#include "shell/instructions_screen.h"
#include "shell/quit_confirmation.h"
#include "shell/settings_screen.h"
#include "shell/title_sequence.h"
#include "store/kept_data.h"
#include "texts/texts.h"
#include "widgets/menu_bar.h"

namespace kroupel {

namespace {

inline constexpr auto MAKERS_NOTICE = "(c) MELDANIX 1992"_cp;
static_assert(MAKERS_NOTICE.size() == 17);

void set_defaults(RunState& state) {
    set_letter_keys(state.settings, false);
    set_sound_off(state.settings, false);
    state.quit_confirmed = false;
    state.settings.menu_attribute = GREEN_ON_BLACK;
    const Texts& texts = texts_for(state.settings.language);
    // Menu slots count from 1 and the texts from 0. The slot numbers are also the cases of
    // run_chosen_screen, so the order of the texts must match them.
    for (int slot = 1; slot <= 5; ++slot) state.menu_items[slot] = texts.menu_items[slot - 1];
    state.menu_items[6] = "";
}

void draw_main_menu(Console& console, const Texts& texts) {
    console.clear_screen();
    console.set_text_attribute(GREEN_ON_BLACK);
    console.set_text_color(15);
    console.move_cursor(1, 6);
    console.write_text(box_line("╚"_cp, "═"_cp, 75, "╝"_cp));
    console.move_cursor(1, 2);
    console.write_text(box_line("╔"_cp, "═"_cp, 75, "╗"_cp));
    for (int row : {3, 5, 4}) {
        console.move_cursor(1, row);
        console.write_text(box_line("║"_cp, " ", 75, "║"_cp));
    }
    console.set_text_color(11);
    console.move_cursor(31, 4);
    console.write_text(texts.menu_heading);
    console.move_cursor(33, 25);
    console.write_text(MAKERS_NOTICE);
}

void run_chosen_screen(Console& console, RunState& state) {
    switch (state.menu_selection) {
        // last_score goes in by reference, so it holds the game's result after the return.
        case 1: play_game(console, state, state.last_score); break;
        case 2: {
            // Copied before the screen edits the settings in place, so that keep_changed_settings
            // has the old values beside the new.
            Settings before = state.settings;
            settings_screen(console, state.settings);
            keep_changed_settings(state, before);
            break;
        }
        case 3:
            read_kept_table(state);  // with what another copy of the game kept meanwhile
            // A game leaves this flag true; cleared, it makes results_screen show the table alone,
            // without asking for initials.
            state.from_game = false;
            results_screen(console, state, state.from_game, state.last_score);
            break;
        case 4: instructions_screen(console, state); break;
        case 5: confirm_quit(console, state); break;
        default: break;
    }
}

}  // namespace

void run_program(Console& console, RunState& state) {
    if (state.random_fields) console.seed_random_from_clock();
    reset_high_score_table(console, state.high_scores);
    // Has to follow the reset, which writes every slot and would wipe out the rows read here.
    read_kept_table(state);
    title_sequence(console, texts_for(state.settings.language));
    set_defaults(state);
    // Comes after set_defaults, which would otherwise put the default keys, sound and menu colour
    // back over the kept ones.
    read_kept_settings(state);

    do {
        draw_main_menu(console, texts_for(state.settings.language));
        // The key that ended the title or the last screen must not reach the bar.
        flush_keyboard(console);
        // ESC runs the highlighted item as Enter does: whether it was accepted
        // makes no difference here.
        run_menu_bar(console, state.menu_items, state.menu_selection,
                     state.settings.menu_attribute);
        // Whatever screen ran, the loop draws the menu afresh afterwards, so a screen need not
        // restore what it cleared.
        run_chosen_screen(console, state);
    } while (!state.quit_confirmed);

    // Reached only once quitting is confirmed; the cursor gets its normal shape back before the
    // exit, as the screens change it.
    console.clear_screen();
    set_cursor_shape(console, CURSOR_NORMAL);
    console.set_text_color(15);
    console.exit_program(0);
}

}  // namespace kroupel
