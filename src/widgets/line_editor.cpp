/*
 * Runs the edit as one blocking loop: each key read changes the caller's text in place, then the
 * field is redrawn from it and the cursor set. No edit position is stored; it is the console's
 * cursor column less the field's start, so every branch must leave the cursor on the text or just
 * behind it. Enter and ESC are the two ways out.
 */
#include "widgets/line_editor.h"

#include <string>

#include "console/key_codes.h"

namespace kroupel {

namespace {

// The editor counts columns in bytes, as the original did.
using Column = std::uint8_t;

Column column_of(int value) { return static_cast<Column>(value); }

// Blanks first, so that a text grown shorter leaves no old last character. The cursor is not put
// back; the callers do that.
void redraw(Console& console, Column x, Column y, const ShortString<255>& text) {
    console.move_cursor(x, y);
    console.write_text(std::string(EDIT_FIELD_WIDTH, ' '));
    console.move_cursor(x, y);
    console.write_text(text);
}

}  // namespace

void edit_line(Console& console, std::uint16_t x_in, std::uint16_t y_in, ShortString<255>& text,
               std::uint16_t max_len, bool& accepted) {
    const Column x = column_of(x_in);
    const Column y = column_of(y_in);
    // Whatever stands right of the text stays visible until the first change.
    console.move_cursor(x, y);
    console.write_text(text);
    console.reads_keys({KeysRead::TEXT | KeysRead::LEFT_RIGHT | KeysRead::ENTER | KeysRead::ESC});
    for (;;) {
        std::uint8_t key = console.read_key();
        // The cursor column is read back from the console whenever it matters.
        const Column cursor = column_of(console.cursor_column());
        // The column just behind the last character, where a typed key appends.
        const Column end = column_of(x + int(text.length()));
        if (key == KEY_EXTENDED) {
            // Read even when the scan code is not handled: left waiting, Up's 72 would next be
            // taken for a typed 'H'.
            std::uint8_t scan = console.read_key();
            if (scan == SCAN_HOME) {
                console.move_cursor(x, y);
            } else if (scan == SCAN_END) {
                console.move_cursor(end, y);
            } else if (scan == SCAN_LEFT) {
                if (cursor > x) console.move_cursor(cursor - 1, y);
            } else if (scan == SCAN_RIGHT) {
                if (cursor < end) console.move_cursor(cursor + 1, y);
            } else if (scan == SCAN_DELETE) {
                if (cursor < end) {
                    // Positions in the text count from 1: with x 39 and the cursor on 41, Delete
                    // erases character 3, under the cursor, and Backspace character 2, before it.
                    text.erase(column_of(cursor - x + 1));
                    redraw(console, x, y, text);
                    console.move_cursor(cursor, y);
                }
            }
        } else if (key == KEY_BACKSPACE) {
            if (cursor > x) {
                text.erase(column_of(cursor - x));
                redraw(console, x, y, text);
                console.move_cursor(cursor - 1, y);
            }
        } else if (key == KEY_ENTER) {
            accepted = true;
            return;
        } else if (key == KEY_ESC) {
            accepted = false;
            text = " ";
            return;
        } else if (key >= 32 && key <= 126) {
            if (text.length() < max_len) {
                text.insert(column_of(cursor - x + 1), static_cast<char>(key));
                redraw(console, x, y, text);
                console.move_cursor(cursor + 1, y);
            }
        }
    }
}

}  // namespace kroupel
