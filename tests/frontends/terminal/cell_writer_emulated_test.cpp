// The cell writer's bytes played on a small emulated terminal that follows
// the description's margins: the glyphs must land where the screen has
// them, at the right margin too, and on a terminal that cannot move its
// cursor with attributes on (no msgr) no motion is sent with one on.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frontends/terminal/cell_writer.h"

namespace kroupel {
namespace {

// A terminal of the VT100 family, as far as the writer's strings for these
// descriptions go: cursor motions, line feed and carriage return, SGR,
// insertion; anything else is taken and ignored.
class EmulatedTerminal {
public:
    EmulatedTerminal(int rows, int columns, bool auto_margin, bool waits_to_wrap)
        : rows_(rows), columns_(columns), am_(auto_margin), xenl_(waits_to_wrap),
          grid_(std::size_t(rows), std::string(std::size_t(columns), ' ')) {}

    void play(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            char byte = bytes[i];
            if (byte == '\x1b') {
                i = escape(bytes, i + 1);
            } else if (byte == '\r') {
                moved(row_, 0);
                ++i;
            } else if (byte == '\n') {
                // The tty adds the carriage return.
                moved(row_ + 1, 0);
                ++i;
            } else if (byte == '\b') {
                moved(row_, column_ - 1);
                ++i;
            } else if (static_cast<unsigned char>(byte) < 0x20) {
                ++i;  // SI, SO: character sets
            } else {
                put(byte);
                ++i;
            }
        }
    }

    char at(int row, int column) const { return grid_[std::size_t(row)][std::size_t(column)]; }
    int scrolled = 0;
    int motions_with_attributes = 0;
    int motions = 0;

private:
    void moved(int row, int column) {
        ++motions;
        if (styled_) ++motions_with_attributes;
        if (row >= rows_) {
            ++scrolled;
            row = rows_ - 1;
        }
        row_ = std::clamp(row, 0, rows_ - 1);
        column_ = std::clamp(column, 0, columns_ - 1);
        wrap_pending_ = false;
    }

    void put(char ch) {
        if (wrap_pending_) {
            wrap_pending_ = false;
            column_ = 0;
            if (++row_ >= rows_) {
                ++scrolled;
                row_ = rows_ - 1;
            }
        }
        std::string& line = grid_[std::size_t(row_)];
        if (insert_mode_) {
            line.insert(std::size_t(column_), 1, ch);
            line.pop_back();
        } else {
            line[std::size_t(column_)] = ch;
        }
        if (column_ + 1 < columns_) {
            ++column_;
        } else if (!margin_on_ || !am_) {
            // stays at the margin
        } else if (xenl_) {
            wrap_pending_ = true;
        } else {
            column_ = 0;
            if (++row_ >= rows_) {
                ++scrolled;
                row_ = rows_ - 1;
            }
        }
    }

    std::size_t escape(const std::string& b, std::size_t i) {
        if (i >= b.size()) return i;
        if (b[i] == '(' || b[i] == ')') return i + 2;  // a character set
        if (b[i] == 'c') {  // a reset: cleared, at home
            for (std::string& line : grid_) line.assign(std::size_t(columns_), ' ');
            row_ = column_ = 0;
            styled_ = wrap_pending_ = false;
            return i + 1;
        }
        if (b[i] != '[') return i + 1;
        ++i;
        char marker = 0;
        if (i < b.size() && b[i] >= '<' && b[i] <= '?') marker = b[i++];
        std::vector<int> p;
        std::string number;
        while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';' || b[i] == ' ')) {
            if (b[i] == ';') {
                p.push_back(number.empty() ? 0 : std::stoi(number));
                number.clear();
            } else if (b[i] != ' ') {
                number += b[i];
            }
            ++i;
        }
        p.push_back(number.empty() ? 0 : std::stoi(number));
        if (i >= b.size()) return i;
        char final = b[i];
        auto n = [&](std::size_t k) { return k < p.size() && p[k] > 0 ? p[k] : 1; };
        if (marker == '?') {
            if (p[0] == 7) margin_on_ = final == 'h';
            return i + 1;
        }
        if (marker != 0) return i + 1;
        switch (final) {
            case 'H': moved(n(0) - 1, n(1) - 1); break;
            case 'G': moved(row_, n(0) - 1); break;
            case 'd': moved(n(0) - 1, column_); break;
            case 'A': moved(row_ - n(0), column_); break;
            case 'B': moved(row_ + n(0), column_); break;
            case 'C': moved(row_, column_ + n(0)); break;
            case 'D': moved(row_, column_ - n(0)); break;
            case '@': {
                std::string& line = grid_[std::size_t(row_)];
                line.insert(std::size_t(column_), std::size_t(n(0)), ' ');
                line.resize(std::size_t(columns_));
                wrap_pending_ = false;
                break;
            }
            case 'h':
            case 'l':
                if (p[0] == 4) insert_mode_ = final == 'h';
                break;
            case 'J':
                for (std::string& line : grid_) line.assign(std::size_t(columns_), ' ');
                break;
            case 'm': {
                for (std::size_t k = 0; k < p.size(); ++k) {
                    if (p[k] == 0 || p[k] == 10) styled_ = false;
                    else if (p[k] == 38 || p[k] == 48) break;  // colours by number: styled
                    if (p[k] != 0 && p[k] != 10) styled_ = true;
                }
                break;
            }
            default: break;
        }
        return i + 1;
    }

    int rows_, columns_;
    bool am_, xenl_;
    std::vector<std::string> grid_;
    int row_ = 0, column_ = 0;
    bool wrap_pending_ = false, margin_on_ = true, insert_mode_ = false, styled_ = false;
};

TerminalCapabilities load(const std::string& term) {
    TerminalCapabilities caps;
    EXPECT_TRUE(load_terminal_capabilities(term.c_str(), caps)) << term;
    return caps;
}

// Every glyph of the screen where the emulated terminal has it; the
// first few that differ.
std::string differences(const EmulatedTerminal& terminal, const Screen& screen) {
    std::string out;
    int found = 0;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            char want = char(screen.at(column, row).ch);
            char got = terminal.at(row - 1, column - 1);
            if (want != got && found++ < 5)
                out += "(" + std::to_string(column) + "," + std::to_string(row) + "): '" + want + "' shown as '" + got + "' ";
        }
    return out;
}

struct Terminal {
    std::string term;
    bool msgr;  // false: msgr taken away from the description
};

// The cells at and next to the right margin change again and again, alone
// and together with the first cells of the next row, as letters in varied
// colours and attributes: after each drawing the terminal shows the
// screen, and nothing has scrolled it.
TEST(CellWriterEmulated, TheRightMarginAndTerminalsThatCannotMoveWithAttributesOn) {
    const Terminal terminals[] = {
        {"xterm-256color", true}, {"xterm", true},      {"linux", true},     {"vt100", true},
        {"scoansi", false},       {"mach-color", false}, {"pc3", false},     {"xterm-256color", false},
        {"linux", false},
    };
    for (const Terminal& t : terminals) {
        SCOPED_TRACE(t.term + (t.msgr ? "" : " without msgr"));
        TerminalCapabilities caps = load(t.term);
        ASSERT_TRUE(caps.am) << "the margin is the point";
        if (!t.msgr) caps.msgr = false;
        ASSERT_EQ(caps.msgr, t.msgr) << "a type without msgr of its own";
        CellWriter writer(caps, false, true);
        writer.set_terminal_size(25, 80);
        EmulatedTerminal terminal(25, 80, caps.am, caps.xenl);
        std::string out;
        writer.clear(out);
        Screen screen;
        for (Cell& cell : screen.cells) cell = {' ', 0x07};
        screen.cursor_start_line = 0x20;
        writer.draw(out, nullptr, screen);
        terminal.play(out);

        std::mt19937 random(29);
        const int columns[] = {1, 2, 3, 77, 78, 79, 80};
        const TextAttribute attributes[] = {0x07, 0x0F, 0x1E, 0x8E, 0x70, 0x4C, 0x02, 0xCF};
        for (int round = 0; round < 300; ++round) {
            Screen before = screen;
            for (int n = int(random() % 4) + 1; n > 0; --n) {
                int row = int(random() % SCREEN_ROWS) + 1;
                int column = columns[random() % std::size(columns)];
                if (row == SCREEN_ROWS && column == SCREEN_COLUMNS && !caps.xenl && caps.rmam.empty() &&
                    caps.ich.empty() && caps.ich1.empty() && caps.smir.empty())
                    continue;  // a cell it cannot write without scrolling
                screen.at(column, row) = {std::uint8_t('a' + random() % 26), attributes[random() % std::size(attributes)]};
            }
            out.clear();
            writer.draw(out, &before, screen);
            terminal.play(out);
            ASSERT_EQ(differences(terminal, screen), "") << "round " << round << ": " << testing::PrintToString(out);
        }
        EXPECT_EQ(terminal.scrolled, 0);
        if (!caps.msgr) EXPECT_EQ(terminal.motions_with_attributes, 0) << "moved with attributes on";
        else EXPECT_GT(terminal.motions_with_attributes, 0) << "the check would see nothing";

        // A line of text as wide as the terminal, then the next one.
        out.clear();
        writer.clear(out);
        writer.text_at(out, 3, std::string(80, 'x'));
        writer.text_at(out, 4, "yz");
        terminal.play(out);
        EXPECT_EQ(terminal.at(3, 79), 'x');
        EXPECT_EQ(terminal.at(4, 0), 'y');
        EXPECT_EQ(terminal.at(4, 1), 'z');
        EXPECT_EQ(terminal.at(5, 0), ' ');
        // And again, with a cell drawn from where the full line ended.
        out.clear();
        writer.text_at(out, 6, std::string(80, 'w'));
        Screen blank = screen;
        for (Cell& cell : blank.cells) cell = {'w', 0x07};
        Screen next = blank;
        next.at(78, 7) = {'v', 0x07};
        writer.draw(out, &blank, next);
        terminal.play(out);
        EXPECT_EQ(terminal.at(6, 77), 'v') << testing::PrintToString(out);
        EXPECT_EQ(terminal.at(6, 79), 'w');
    }
}

}  // namespace
}  // namespace kroupel
