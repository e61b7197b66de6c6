/*
 * Matches shown screens against a script and answers them with keys. Each present() hands the
 * screen to the step at the front of the queue: a plain step types its keys and leaves, while a
 * steering step stays there over many screens and gets one decision per screen from steer(). Keys
 * go in through type(), dated by the virtual clock, and steering_ carries the last direction sent
 * from one screen to the next. The screen predicates near the top are conditions a step can wait
 * for.
 */
#include "support/scripted_device.h"

#include <array>
#include <queue>
#include <utility>

#include "console/board_glyphs.h"
#include "console/cp437.h"
#include "console/key_codes.h"
#include "support/virtual_console.h"

namespace kroupel::testing {

bool shows_text(const Screen& screen, int column, int row, std::string_view cp437) {
    // An empty text matches at once. The cast matters because a char above 0x7F can be negative,
    // while the cell is compared as an unsigned byte.
    for (std::size_t i = 0; i < cp437.size(); ++i)
        if (screen.at(column + int(i), row).ch != static_cast<std::uint8_t>(cp437[i])) return false;
    return true;
}

std::string screen_row(const Screen& screen, int row) {
    std::string bytes;
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) bytes += static_cast<char>(screen.at(c, row).ch);
    return to_utf8(bytes);
}

// The menu with no box drawn over it.
bool is_main_menu(const Screen& screen) {
    if (!shows_text(screen, 31, 4, "Kroupel TOBLI - menu :") || !shows_text(screen, 1, 13, "HRA"))
        return false;
    // A box would leave something other than spaces in these rows; row 25 is not looked at.
    for (int row = 14; row <= 24; ++row)
        for (int c = 1; c <= SCREEN_COLUMNS; ++c)
            if (screen.at(c, row).ch != ' ') return false;
    return true;
}

bool is_game_board(const Screen& screen) {
    return shows_text(screen, 60, 2, "SKORE: ") && screen.at(1, 3).ch == WALL_GLYPH &&
           screen.at(80, 23).ch == WALL_GLYPH;
}

bool is_table_prompt(const Screen& screen) {
    return shows_text(screen, 26, 24, "Stiskni cokoli pro návrat do menu"_cp);
}

bool is_initials_prompt(const Screen& screen) {
    return shows_text(screen, 22, 13, "Tvoje inicialy ?");
}

std::vector<std::uint8_t> extended(std::uint8_t scan_code) { return {KEY_EXTENDED, scan_code}; }

std::vector<std::uint8_t> plain(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void ScriptedDevice::type(const std::vector<std::uint8_t>& keys) {
    for (std::uint8_t key : keys) key_at(clock_ms() + 1, key);
}

void ScriptedDevice::present(const Screen& screen) {
    VirtualDevice::present(screen);
    // Steps that only look at a screen let the next step see the same screen.
    while (!steps_.empty() && steps_.front().when(screen)) {
        ScriptStep& step = steps_.front();
        if (step.play_to_score >= 0) {
            steer(screen, step);
            return;
        }
        // Taken before pop_front(), which ends the life of the step that the reference names.
        // After typing, the loop stops, so that the next step meets a later screen and not the one
        // these keys answer.
        bool typed = !step.keys.empty();
        type(step.keys);
        steps_.pop_front();
        if (typed) return;
    }
}

// Steers the head along the shortest way through free cells to the nearest
// food; at the score wanted, ESC ends the game.
void ScriptedDevice::steer(const Screen& screen, const ScriptStep& step) {
    int score = 0;
    // Four digits right after the seven characters of the label at column 60: '0', '0', '4', '2'
    // give 42.
    for (int c = 67; c <= 70; ++c) score = score * 10 + (screen.at(c, 2).ch - '0');
    bool over = screen.at(20, 1).ch != ' ' || screen.at(30, 1).ch != ' ';
    if (over) {  // died on the way: the step is done all the same
        steps_.pop_front();
        // A blank direction makes the next steering step send its first key, whatever direction
        // this one ended on.
        steering_ = ' ';
        return;
    }
    if (score >= step.play_to_score) {
        type({KEY_ESC});
        steps_.pop_front();
        steering_ = ' ';
        return;
    }
    int head_column = 0, head_row = 0;
    for (int r = 4; r <= 22; ++r)
        for (int c = 2; c <= 79; ++c)
            if (screen.at(c, r).ch == HEAD_GLYPH) head_column = c, head_row = r;
    // Without a head on the screen nothing is typed and the step waits for the next screen.
    if (head_column == 0) return;

    // Breadth-first search from the head; first_move remembers how each
    // cell was first reached.
    struct Move {
        int dc, dr;
        char direction;
    };
    const std::array<Move, 4> moves{{{-1, 0, 'l'}, {1, 0, 'r'}, {0, -1, 'u'}, {0, 1, 'd'}}};
    // Zero means not reached yet. With the head at (10, 10), the cell (11, 10) gets 'r' and (12,
    // 10) copies it, so the food found carries the first turn to make. Walls are neither free nor
    // food, which keeps the search inside the board.
    std::array<char, SCREEN_COLUMNS * SCREEN_ROWS> first_move{};
    std::queue<std::pair<int, int>> frontier;
    frontier.push({head_column, head_row});
    char wanted = 0;
    while (!frontier.empty() && !wanted) {
        auto [c, r] = frontier.front();
        frontier.pop();
        for (const Move& m : moves) {
            int nc = c + m.dc, nr = r + m.dr;
            std::uint8_t ch = screen.at(nc, nr).ch;
            char& seen = first_move[(nr - 1) * SCREEN_COLUMNS + (nc - 1)];
            if (seen || (ch != FREE_CELL && ch != FOOD_GLYPH)) continue;
            seen = (c == head_column && r == head_row)
                       ? m.direction
                       : first_move[(r - 1) * SCREEN_COLUMNS + (c - 1)];
            if (ch == FOOD_GLYPH) {
                wanted = seen;
                break;
            }
            frontier.push({nc, nr});
        }
    }
    if (!wanted) wanted = steering_ == ' ' ? 'u' : steering_;  // boxed in: keep going
    // A key goes out only when the direction changes.
    if (wanted == steering_) return;
    steering_ = wanted;
    if (step.letter_keys) {
        const char letter = wanted == 'l' ? 'z' : wanted == 'r' ? 'x' : wanted == 'u' ? 'p' : 'l';
        type({static_cast<std::uint8_t>(letter)});
    } else {
        const std::uint8_t scan = wanted == 'l'   ? SCAN_LEFT
                                  : wanted == 'r' ? SCAN_RIGHT
                                  : wanted == 'u' ? SCAN_UP
                                                  : SCAN_DOWN;
        type(extended(scan));
    }
}

}  // namespace kroupel::testing
