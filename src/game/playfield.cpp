/*
 * Draws the board of a new game and finds places for its items. Occupancy is kept nowhere but on
 * the screen: pick_free_cell draws random cells until one reads as free, so whatever must not be
 * overwritten has to be drawn before the items.
 */
#include "game/playfield.h"

#include "console/board_glyphs.h"
#include "console/cp437.h"
#include "console/shared_routines.h"
#include "texts/texts.h"

namespace kroupel {

void draw_playfield(Console& console, const Settings& settings) {
    // Spaces on black: the game sets only foreground colours from here on.
    console.set_text_attribute(static_cast<TextAttribute>(console.text_attribute() & 0x0F));
    console.clear_screen();

    console.set_text_color(WALL_COLOR);
    // Rows 3 and 23 and columns 1 and 80 lie just outside the field, so a head leaving it always
    // lands on a wall glyph.
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
        console.move_cursor(c, 3);
        console.write_char(WALL_GLYPH);
        console.move_cursor(c, 23);
        console.write_char(WALL_GLYPH);
    }
    for (int r = FIELD_FIRST_ROW; r <= FIELD_LAST_ROW; ++r) {
        console.move_cursor(1, r);
        console.write_char(WALL_GLYPH);
        console.move_cursor(80, r);
        console.write_char(WALL_GLYPH);
    }

    // The head goes first, so that no item can land on it.
    console.set_text_color(CREATURE_COLOR);
    console.move_cursor(START_COLUMN, START_ROW);
    console.write_char(HEAD_GLYPH);

    const Texts& texts = texts_for(settings.language);
    console.move_cursor(5, 25);
    console.write_text(texts.status_steering);
    console.set_text_color(LABEL_COLOR);
    console.write_text(settings.control_label);
    console.set_text_color(CREATURE_COLOR);
    console.write_text(texts.status_sound);
    console.set_text_color(LABEL_COLOR);
    console.write_text(settings.sound_label);
    console.set_text_color(CREATURE_COLOR);
    console.write_text(texts.status_quit);
    console.set_text_color(LABEL_COLOR);
    console.write_text("ESC"_cp);

    console.set_text_color(POISON_COLOR);
    // Each poison is written before the next cell is picked, which keeps two from sharing a cell.
    // After the head, 50 poison and 50 food, 1482 - 101 = 1381 cells are free.
    for (int i = 0; i < POISON_COUNT; ++i) {
        FieldCell cell = pick_free_cell(console);
        console.move_cursor(cell.column, cell.row);
        console.write_char(POISON_GLYPH);
    }
    for (int i = 0; i < FOOD_COUNT; ++i) place_food(console);

    console.set_text_color(CREATURE_COLOR);
    // The game rewrites the digits from column 67, so the label has to fill exactly seven cells
    // for them to replace these zeros.
    console.move_cursor(60, 2);
    console.write_text(texts.score_label);
    console.write_text("0000");
}

FieldCell pick_free_cell(Console& console) {
    for (;;) {
        // Offsets 0..77 and 0..18 give columns 2..79 and rows 4..22, never a wall.
        int column = console.random_below(78) + FIELD_FIRST_COLUMN;
        int row = console.random_below(19) + FIELD_FIRST_ROW;
        if (read_screen_char(console, column, row) == FREE_CELL) return {column, row};
    }
}

void place_food(Console& console) {
    console.set_text_color(FOOD_COLOR);
    FieldCell cell = pick_free_cell(console);
    console.move_cursor(cell.column, cell.row);
    console.write_char(FOOD_GLYPH);
    console.set_text_color(CREATURE_COLOR);
}

}  // namespace kroupel
