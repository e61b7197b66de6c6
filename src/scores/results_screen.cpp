#include "scores/results_screen.h"

#include "console/cp437.h"
#include "console/cursor_shapes.h"
#include "console/shared_routines.h"
#include "scores/high_score_ranking.h"
#include "store/kept_data.h"
#include "store/kept_games.h"
#include "texts/texts.h"
#include "widgets/line_editor.h"

namespace kroupel {

namespace {

constexpr int TABLE_COLUMN = 20;
constexpr std::size_t TABLE_WIDTH = 45;  // columns 20 to 64

// The frame above the data rows, rows 5 to 11; rows 6, 8, 9 and 10 hold the
// headings and come with the texts.
constexpr auto TABLE_HEAD_5 = "╒═══════════════════════════════════════════╕"_cp;
constexpr auto TABLE_HEAD_7 = "╞════════════╤══════╤═══════════════════════╡"_cp;
constexpr auto TABLE_HEAD_11 = "╞════════════╪══════╪════════════╪══════════╡"_cp;
constexpr auto TABLE_SEPARATOR = "├────────────┼──────┼────────────┼──────────┤"_cp;
constexpr auto TABLE_BOTTOM = "└────────────┴──────┴────────────┴──────────┘"_cp;

static_assert(TABLE_HEAD_5.size() == TABLE_WIDTH && TABLE_HEAD_7.size() == TABLE_WIDTH &&
              TABLE_HEAD_11.size() == TABLE_WIDTH && TABLE_SEPARATOR.size() == TABLE_WIDTH &&
              TABLE_BOTTOM.size() == TABLE_WIDTH);

void type_line(Console& console, RunState& state, std::string_view text, int column, int row) {
    // Keys typed meanwhile stay pending for the editor.
    state.typewriter = {text, static_cast<std::int16_t>(column), static_cast<std::int16_t>(row),
                        false};
    type_text(console, state.settings.sound_off, state.typewriter);
}

void write_line(Console& console, int row, std::string_view text) {
    console.move_cursor(TABLE_COLUMN, row);
    console.write_text(text);
}

void draw_table(Console& console, const HighScoreTable& table, const Texts& texts) {
    write_line(console, 5, TABLE_HEAD_5);
    write_line(console, 6, texts.table_title);
    write_line(console, 7, TABLE_HEAD_7);
    write_line(console, 8, texts.table_when);
    write_line(console, 9, texts.table_who_score);
    write_line(console, 10, texts.table_date_time);
    write_line(console, 11, TABLE_HEAD_11);
    for (int row : {13, 15, 17, 19}) write_line(console, row, TABLE_SEPARATOR);
    write_line(console, 21, TABLE_BOTTOM);
    // The fields have fixed widths (10, 4, 10, 8), so the bars of a data row
    // fall on the frame's vertical lines.
    for (int slot = 1; slot <= RANKED_SLOTS; ++slot) {
        const HighScoreEntry& entry = table[slot];
        console.move_cursor(TABLE_COLUMN, 10 + 2 * slot);
        console.write_text("│ "_cp);
        console.write_text(entry.name);
        console.write_text(" │ "_cp);
        console.write_text(entry.score);
        console.write_text(" │ "_cp);
        console.write_text(entry.date);
        console.write_text(" │ "_cp);
        console.write_text(entry.time);
        console.write_text(" │"_cp);
    }
}

// Asks for the initials of a result that enters the table at its rank.
void take_initials(Console& console, RunState& state, const ShortString<4>& score_text,
                   const Texts& texts) {
    HighScoreTable& table = state.high_scores;
    console.set_text_color(3);
    int rank = find_rank(table, score_text);
    insert_result(table, rank, score_text, state.end_time);
    ShortString<255> initials;
    console.move_cursor(22, 13);
    console.write_text(texts.initials_prompt);
    console.set_text_color(12);
    // No flush first: keys typed while the texts were typed are the first initials.
    bool accepted = false;
    edit_line(console, 39, 13, initials, 10, accepted);
    store_initials(table, rank, initials);  // after ESC too: the name is then blank
    // The row as it is kept (with the day it was played): the game goes with
    // it wherever the merge with other copies' results puts it.
    HighScoreEntry result = table[rank];
    result.date = state.end_date;
    keep_new_result(state, rank);
    keep_game_of_row(state, result);
}

}  // namespace

void results_screen(Console& console, RunState& state, bool from_game, std::uint16_t score) {
    const Texts& texts = texts_for(state.settings.language);
    console.clear_screen();
    console.set_text_color(14);
    set_cursor_shape(console, CURSOR_BLOCK);
    if (from_game) {
        ShortString<4> score_text = format_score(score);
        ShortString<255> announcement(texts.score_announcement);
        announcement.append(score_text);
        type_line(console, state, announcement, 35, 1);
        bool qualified = score_qualifies(state.high_scores, score_text);
        std::string_view verdict = qualified ? texts.verdict_qualified.view()
                                             : texts.verdict_not_qualified.view();
        type_line(console, state, verdict, 20, 3);
        // A result that does not enter the table leaves both texts above it.
        if (qualified) {
            take_initials(console, state, score_text, texts);
            console.clear_screen();
        }
    }

    set_cursor_shape(console, CURSOR_HIDDEN);
    console.set_text_color(10);
    draw_table(console, state.high_scores, texts);
    console.set_text_color(143);
    console.move_cursor(26, 24);
    console.write_text(texts.back_to_menu_prompt);

    // The key that ends the wait stays pending; the main loop discards it.
    wait_for_key(console, state.settings.sound_off);
}

}  // namespace kroupel
