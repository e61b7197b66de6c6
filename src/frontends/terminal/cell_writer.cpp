#include "frontends/terminal/cell_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/cp437.h"
#include "console/utf8.h"
#include "frontends/picture/picture.h"
#include "frontends/terminal/cp437_ascii.h"
#include "frontends/terminal/terminal_string.h"

namespace kroupel {

namespace {

// The DOS colour (an index of the VGA's palette) of a terminal colour
// 0..15: the order of the first eight differs, the bright half follows.
int dos_color_of(short terminal_color) {
    int base = DOS_TO_TERMINAL_COLOR[terminal_color & 7];  // the mapping is its own inverse
    return terminal_color >= 8 ? base + 8 : base;
}

// An RGB colour (0xRRGGBB) in the form of a terminfo string, for the PC's
// own colours: 24-bit SGR with semicolons, which every terminal that takes
// 24-bit colour reads, black included (a direct-colour description's own
// string takes values below 8 as palette colours).
constexpr const char* RGB_FOREGROUND = "\x1b[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm";
constexpr const char* RGB_BACKGROUND = "\x1b[48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm";

// Whether any pixel of the cell is in its foreground colour: a glyph with
// something lit, in a colour other than the background.
bool shows_glyph(const Cell& cell) {
    if (foreground_of(cell.attribute) == background_of(cell.attribute)) return false;
    const std::uint8_t* glyph = font_glyph(cell.ch);
    return std::any_of(glyph, glyph + CELL_HEIGHT, [](std::uint8_t bits) { return bits != 0; });
}

}  // namespace

CellWriter::CellWriter(const TerminalCapabilities& capabilities, bool unicode, bool line_feed_adds_return,
                       bool pc_colors)
    : caps_(capabilities),
      unicode_(unicode),
      pc_colors_(pc_colors && color_depth(capabilities) != ColorDepth::None),
      depth_(pc_colors_ ? ColorDepth::Sixteen : color_depth(capabilities)),
      motions_(cursor_motions(capabilities, line_feed_adds_return)),
      pen_strings_(pen_strings(capabilities)),
      // The last cell of the terminal scrolls it when written, unless the
      // terminal waits for the next character to wrap.
      last_cell_scrolls_(capabilities.am && !capabilities.xenl) {
    if (pc_colors_) {
        pen_strings_.foreground = RGB_FOREGROUND;
        pen_strings_.background = RGB_BACKGROUND;
    }
    if (!caps_.ich1.empty()) insert_one_ = without_padding(caps_.ich1);
    else insert_one_ = expand_terminal_string(caps_.ich.empty() ? nullptr : caps_.ich.c_str(), {1}).value_or("");
}

void CellWriter::set_terminal_size(int rows, int columns) {
    rows_ = std::max(rows, 1);
    columns_ = std::max(columns, 1);
    forget();
}

void CellWriter::enter(std::string& out) {
    add_terminal_string(out, caps_.smcup);
    forget();
}

void CellWriter::clear(std::string& out) {
    // Cleared in the normal colours, not in the last cell's background.
    add_terminal_string(out, caps_.sgr0);
    pen_ = Pen{};
    pen_known_ = true;
    // The whole terminal scrolls, never just the rows its type names: a
    // line feed on the last row of the screen must not move what is above.
    if (std::optional<std::string> region =
            expand_terminal_string(caps_.csr.empty() ? nullptr : caps_.csr.c_str(), {0, rows_ - 1}))
        out += *region;
    cursor_row_ = cursor_column_ = -1;
    if (!caps_.clear.empty()) {
        add_terminal_string(out, caps_.clear);
    } else if (!caps_.ed.empty()) {
        move_to(out, 0, 0);
        add_terminal_string(out, caps_.ed);
    } else {
        // Spaces over what the screen covers; beyond it stays as it was.
        for (int row = 0; row < std::min(rows_, SCREEN_ROWS); ++row) {
            move_to(out, row, 0);
            int count = std::min(columns_, SCREEN_COLUMNS);
            if (row == rows_ - 1 && last_cell_scrolls_ && count == columns_) --count;
            out.append(std::size_t(count), ' ');
        }
    }
    cursor_row_ = cursor_column_ = -1;
}

// A few changed runs of cells (a step: the new head, the old one, the
// tail) are drawn in the order that moves the cursor least from where it
// stands, so that a step starts where the last one ended and crosses the
// screen only once; more of them nearest first.
void CellWriter::draw(std::string& out, const Screen* shown, const Screen& wanted) {
    struct Run {
        int row, first, last;  // changed cells side by side in a row
    };
    std::vector<Run> runs;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            if (shown != nullptr && wanted.at(column, row) == shown->at(column, row)) continue;
            if (!runs.empty() && runs.back().row == row && joins_run(wanted, row, runs.back().last, column))
                runs.back().last = column;
            else
                runs.push_back({row, column, column});
        }
    }
    // Where the cursor stands after a run; -1 at the right margin.
    auto after = [&](const Run& run, int& row, int& column) {
        row = run.row - 1;
        column = run.last;
        if (column >= columns_) row = column = -1;
    };
    auto motion_cost = [&](int from_row, int from_column, const Run& run) {
        return cursor_motion(motions_, from_row, from_column, run.row - 1, run.first - 1).size();
    };
    constexpr std::size_t EVERY_ORDER_UP_TO = 4;     // runs: the cheapest order of all
    constexpr std::size_t NEAREST_FIRST_UP_TO = 8;   // beyond, row by row
    if (runs.size() > 1 && runs.size() <= EVERY_ORDER_UP_TO) {
        std::vector<std::size_t> order(runs.size()), best_order;
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::size_t best = SIZE_MAX;
        do {
            std::size_t cost = 0;
            int row = cursor_row_, column = cursor_column_;
            for (std::size_t i : order) {
                cost += motion_cost(row, column, runs[i]);
                after(runs[i], row, column);
            }
            if (cost < best) {
                best = cost;
                best_order = order;
            }
        } while (std::next_permutation(order.begin(), order.end()));
        std::vector<Run> ordered;
        for (std::size_t i : best_order) ordered.push_back(runs[i]);
        runs = ordered;
        for (const Run& run : runs)
            for (int column = run.first; column <= run.last; ++column) draw_cell(out, wanted, column, run.row);
        runs.clear();
    }
    while (!runs.empty()) {
        std::size_t next = 0;
        if (runs.size() <= NEAREST_FIRST_UP_TO) {
            std::size_t best = SIZE_MAX;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                std::size_t cost = motion_cost(cursor_row_, cursor_column_, runs[i]);
                if (cost < best) {
                    best = cost;
                    next = i;
                }
            }
        }
        const Run& run = runs[next];
        for (int column = run.first; column <= run.last; ++column) draw_cell(out, wanted, column, run.row);
        runs.erase(runs.begin() + std::ptrdiff_t(next));
    }
    CursorLook look = wanted.cursor_look();
    set_cursor_look(out, look);
    // A hidden cursor stays where the last cell left it.
    if (look != CursorLook::Hidden) move_to(out, wanted.cursor_row - 1, wanted.cursor_column - 1);
}

// A short gap of unchanged cells in the run's colours is written again:
// fewer bytes than moving over it, and a text stays in one piece.
bool CellWriter::joins_run(const Screen& screen, int row, int last, int column) const {
    constexpr int LONGEST_GAP = 3;  // a motion over more takes no more bytes
    if (column == last + 1) return true;
    if (column - last - 1 > LONGEST_GAP) return false;
    TextAttribute attribute = screen.at(last, row).attribute;
    for (int c = last + 1; c <= column; ++c)
        if (screen.at(c, row).attribute != attribute) return false;
    return true;
}

int CellWriter::color_number(short terminal_color) const {
    if (pc_colors_) return int(VGA_PALETTE[dos_color_of(terminal_color)]);
    // A direct-colour description takes only the first 8 by their number.
    if (caps_.direct_color && terminal_color >= 8) return int(VGA_PALETTE[dos_color_of(terminal_color)]);
    return terminal_color;
}

Pen CellWriter::pen_of(const Cell& cell) const {
    CellStyle style = unicode_ ? cell_style(cell.attribute, depth_) : ascii_cell_style(cell.ch, cell.attribute, depth_);
    Pen pen;
    pen.bold = style.bold && pen_strings_.bold != nullptr;
    pen.blink = style.blink && pen_strings_.blink != nullptr;
    pen.reverse = style.reverse && pen_strings_.reverse != nullptr;
    if (!shows_glyph(cell)) {
        // Nothing of the cell is drawn in the foreground: an attribute of
        // the glyph could only light its background (blink shown as a
        // bright background, as some terminals do).
        pen.bold = pen.blink = false;
    }
    if (depth_ == ColorDepth::None) return pen;
    short foreground = style.foreground, background = style.background;
    // What the terminal cannot show with colours is left out; reverse video
    // becomes the colours swapped.
    if (caps_.ncv & NCV_BOLD) pen.bold = false;
    if (caps_.ncv & NCV_BLINK) pen.blink = false;
    if ((caps_.ncv & NCV_REVERSE) && style.reverse) {
        std::swap(foreground, background);
        pen.reverse = false;
    }
    pen.foreground = color_number(foreground);
    pen.background = color_number(background);
    return pen;
}

void CellWriter::set_pen(std::string& out, const Pen& pen) {
    if (!pen_known_) {
        add_terminal_string(out, caps_.sgr0);
        pen_ = Pen{};
        pen_known_ = true;
    }
    if (pen == pen_) return;
    // Only what differs changes.
    if (std::optional<std::string> change = pen_change(pen_strings_, pen_, pen)) {
        out += *change;
        pen_ = pen;
    } else {
        // A string that would not expand: the terminal's normal colours.
        add_terminal_string(out, caps_.sgr0);
        pen_ = Pen{};
    }
}

void CellWriter::draw_cell(std::string& out, const Screen& screen, int column, int row) {
    int r = row - 1, c = column - 1;
    if (r == rows_ - 1 && c == columns_ - 1 && last_cell_scrolls_) draw_last_cell(out, screen);
    else put_glyph(out, r, c, screen.at(column, row));
}

const CellWriter::CellLook& CellWriter::look_of(const Cell& cell) {
    if (last_look_known_ && last_look_.cell == cell) return last_look_;
    CellLook look;
    look.cell = cell;
    look.pen = pen_of(cell);
    look.lit = shows_glyph(cell);
    CellStyle style = unicode_ ? cell_style(cell.attribute, depth_) : ascii_cell_style(cell.ch, cell.attribute, depth_);
    std::uint8_t ch = style.blank || cell.ch == 0 ? std::uint8_t(' ') : cell.ch;
    if (unicode_) {
        look.length = int(encode_utf8(CP437_TO_UNICODE[ch], look.text));
    } else {
        look.text[0] = CP437_TO_ASCII[ch];
        look.length = 1;
    }
    last_look_ = look;
    last_look_known_ = true;
    return last_look_;
}

void CellWriter::put_glyph(std::string& out, int r, int c, const Cell& cell) {
    move_to(out, r, c);
    const CellLook& look = look_of(cell);
    Pen pen = look.pen;
    // Bold left on over a blank cell lights nothing (no terminal draws it
    // in the background) and saves turning it off and on again around the
    // freed tail cell of every step on a terminal of 8 colours, where bold
    // is the bright half of the colours. It is never turned on for one.
    if (pen_known_ && pen_.bold && !pen.bold && !look.lit && !pen_.blink && (pen.reverse || !pen_.reverse))
        pen.bold = true;
    set_pen(out, pen);
    out.append(look.text, std::size_t(look.length));
    cursor_row_ = r;
    cursor_column_ = c + 1;
    // At the right margin the cursor stays or wraps, as the terminal does it.
    if (cursor_column_ >= columns_) cursor_row_ = cursor_column_ = -1;
}

// The terminal's last cell on a terminal that scrolls when it is written:
// with the margin turned off for it, or written one cell to the left and
// pushed into place by inserting the cell before it.
void CellWriter::draw_last_cell(std::string& out, const Screen& screen) {
    int r = rows_ - 1, c = columns_ - 1;
    const Cell& last = screen.at(c + 1, r + 1);
    if (!caps_.rmam.empty() && !caps_.smam.empty()) {
        move_to(out, r, c);
        set_pen(out, pen_of(last));
        add_terminal_string(out, caps_.rmam);
        put_glyph(out, r, c, last);
        add_terminal_string(out, caps_.smam);
        cursor_row_ = cursor_column_ = -1;
        return;
    }
    bool insert_mode = !caps_.smir.empty() && !caps_.rmir.empty();
    if (c < 1 || (insert_one_.empty() && !insert_mode)) return;  // no way without scrolling
    const Cell& before = screen.at(c, r + 1);
    put_glyph(out, r, c - 1, last);
    move_to(out, r, c - 1);
    set_pen(out, pen_of(before));
    if (!insert_one_.empty()) {
        out += insert_one_;
        put_glyph(out, r, c - 1, before);
    } else {
        add_terminal_string(out, caps_.smir);
        put_glyph(out, r, c - 1, before);
        add_terminal_string(out, caps_.rmir);
    }
}

void CellWriter::move_to(std::string& out, int row, int column) {
    if (row == cursor_row_ && column == cursor_column_) return;
    // A terminal that cannot move safely with attributes on moves without.
    if (!caps_.msgr && pen_known_ && !(pen_ == Pen{})) {
        add_terminal_string(out, caps_.sgr0);
        pen_ = Pen{};
    }
    std::string motion = cursor_motion(motions_, cursor_row_, cursor_column_, row, column);
    out += motion;
    bool there = !motion.empty() || (row == cursor_row_ && column == cursor_column_);
    cursor_row_ = there ? row : -1;
    cursor_column_ = there ? column : -1;
}

void CellWriter::set_visibility(std::string& out, int visibility) {
    if (visibility == visibility_) return;
    const std::string& text = visibility == 0 ? caps_.civis : visibility == 1 ? caps_.cnorm : caps_.cvvis;
    if (text.empty()) return;  // the terminal cannot: it stays as it is
    add_terminal_string(out, text);
    visibility_ = visibility;
}

void CellWriter::set_cursor_look(std::string& out, CursorLook look) {
    if (look_known_ && look == look_) return;
    // The shape comes from the Ss string where there is one; the very
    // visible cursor is no shape on most terminals.
    switch (look) {
        case CursorLook::Hidden: set_visibility(out, 0); break;
        case CursorLook::Block:
            // The normal cursor first: some terminals' cvvis does not show
            // a hidden cursor, some have none.
            set_visibility(out, 1);
            if (caps_.Ss.empty()) set_visibility(out, 2);
            break;
        case CursorLook::Bar: set_visibility(out, 1); break;
    }
    if (look != CursorLook::Hidden && !caps_.Ss.empty()) {
        // 1: blinking block, 3: blinking underline, as on the PC.
        if (std::optional<std::string> style = expand_terminal_string(caps_.Ss.c_str(), {look == CursorLook::Block ? 1 : 3})) {
            out += *style;
            cursor_style_used_ = true;
        }
    }
    look_ = look;
    look_known_ = true;
}

void CellWriter::text_at(std::string& out, int row, std::string_view text) {
    if (row >= rows_) return;
    set_cursor_look(out, CursorLook::Hidden);
    std::size_t fits = std::size_t(columns_);
    if (row == rows_ - 1 && last_cell_scrolls_) --fits;
    text = text.substr(0, std::min(text.size(), fits));
    if (text.empty()) return;
    move_to(out, row, 0);
    set_pen(out, Pen{});
    out += text;
    cursor_row_ = row;
    cursor_column_ = int(text.size());
    if (cursor_column_ >= columns_) cursor_row_ = cursor_column_ = -1;
}

void CellWriter::leave(std::string& out) {
    add_terminal_string(out, caps_.sgr0);
    pen_ = Pen{};
    if (std::optional<std::string> region =
            expand_terminal_string(caps_.csr.empty() ? nullptr : caps_.csr.c_str(), {0, rows_ - 1}))
        out += *region;
    cursor_row_ = cursor_column_ = -1;
    move_to(out, rows_ - 1, 0);
    if (cursor_style_used_) add_terminal_string(out, caps_.Se);
    cursor_style_used_ = false;
    visibility_ = -1;
    set_visibility(out, 1);
    add_terminal_string(out, caps_.rmcup);
    forget();
}

void CellWriter::forget() {
    cursor_row_ = cursor_column_ = -1;
    pen_ = Pen{};
    pen_known_ = false;
    visibility_ = -1;
    look_known_ = false;
}

}  // namespace kroupel
