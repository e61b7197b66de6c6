// The bytes that make a terminal show the 80x25 screen: from the screen it
// shows and the screen wanted, over the terminal's own strings. Nothing is
// written here; the device sends what the writer gives.
//
// The writer draws the cells itself rather than leaving the terminal in
// normal attributes after each update: the next update would have to set
// them again, and half of what a step of the creature costs would be those
// two changes. The attributes and the cursor stay as the last cell left
// them; the writer knows both.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"
#include "frontends/terminal/cell_style.h"
#include "frontends/terminal/cursor_motion.h"
#include "frontends/terminal/pen_change.h"
#include "frontends/terminal/terminal_capabilities.h"

namespace kroupel {

class CellWriter {
public:
    // line_feed_adds_return: the tty's output turns "\n" into "\r\n".
    // pc_colors: the 16 colours go out as the VGA's own, by RGB value (a
    // terminal that takes 24-bit colour), not as the terminal's palette.
    CellWriter(const TerminalCapabilities& capabilities, bool unicode, bool line_feed_adds_return,
               bool pc_colors = false);
    CellWriter(const CellWriter&) = delete;
    CellWriter& operator=(const CellWriter&) = delete;

    ColorDepth depth() const { return depth_; }

    // The terminal's own size; the screen stands at its top left.
    void set_terminal_size(int rows, int columns);

    // Takes the terminal over: the alternate screen where it has one.
    void enter(std::string& out);
    // Normal attributes, the scroll region the whole terminal, the screen
    // cleared; the cursor is then not known.
    void clear(std::string& out);
    // From shown (null: a cleared terminal, every cell drawn) to wanted,
    // the cursor's look and place included.
    void draw(std::string& out, const Screen* shown, const Screen& wanted);
    // A line of plain text at the start of a row (from 0), the cursor hidden.
    void text_at(std::string& out, int row, std::string_view text);
    // Gives the terminal back: normal attributes, the normal cursor at the
    // bottom left, the normal screen.
    void leave(std::string& out);
    // After something else wrote to the terminal: nothing known.
    void forget();

private:
    bool joins_run(const Screen& screen, int row, int last, int column) const;
    void draw_cell(std::string& out, const Screen& screen, int column, int row);
    void draw_last_cell(std::string& out, const Screen& screen);
    void put_glyph(std::string& out, int row, int column, const Cell& cell);
    // How a cell is drawn: its pen, whether its glyph lights anything, and
    // the character that goes out, in the terminal's encoding.
    struct CellLook {
        Cell cell;
        Pen pen;
        bool lit = false;
        char text[4] = {};
        int length = 0;
    };
    // The look of the cell, worked out once for a run of like cells (most
    // of a screen is blank).
    const CellLook& look_of(const Cell& cell);
    Pen pen_of(const Cell& cell) const;
    int color_number(short terminal_color) const;
    void set_pen(std::string& out, const Pen& pen);
    void move_to(std::string& out, int row, int column);
    void set_cursor_look(std::string& out, CursorLook look);
    void set_visibility(std::string& out, int visibility);

    const TerminalCapabilities& caps_;
    bool unicode_;
    bool pc_colors_;
    ColorDepth depth_;
    CursorMotions motions_;
    PenStrings pen_strings_;
    std::string insert_one_;  // ich1, or ich of 1
    int rows_ = SCREEN_ROWS, columns_ = SCREEN_COLUMNS;
    bool last_cell_scrolls_;

    // The terminal as the writer left it: the cursor (from 0; -1 when not
    // known), the pen, the cursor's visibility (0 hidden, 1 normal, 2 very
    // visible, -1 not known) and look.
    int cursor_row_ = -1, cursor_column_ = -1;
    Pen pen_;
    bool pen_known_ = false;
    int visibility_ = -1;
    bool look_known_ = false;
    CursorLook look_ = CursorLook::Bar;
    bool cursor_style_used_ = false;

    CellLook last_look_;  // of the last cell looked at
    bool last_look_known_ = false;
};

}  // namespace kroupel
