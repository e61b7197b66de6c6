/*
 * Checks and splits the kept texts of games, and writes the text of the row games. Both parsers
 * report through problem and other_version instead of throwing, and the caller decides from these
 * whether a text is damaged or must be left alone. What format_row_games writes must be read back
 * by parse_row_games, so the two change together, and with the header's version.
 */
#include "store/kept_games_text.h"

namespace kroupel {

namespace {

constexpr std::string_view REPLAY_FIRST_WORDS = "kroupel replay ";
constexpr std::string_view ROW_GAMES_FIRST_WORDS = "kroupel games of the best players, version ";

std::string_view first_line(std::string_view text) {
    std::size_t end = text.find('\n');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

bool is_row_name(std::string_view name) {
    // 4 + 16 + 4 characters. Capital hex digits are refused, since row_game_file writes small
    // ones.
    if (name.size() != 24 || name.substr(0, 4) != "row-" || name.substr(20) != ".txt") return false;
    for (char ch : name.substr(4, 16))
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    return true;
}

}  // namespace

ReadLastGame parse_last_game(std::string_view text) {
    ReadLastGame read;
    std::string_view line = first_line(text);
    if (text.empty()) {
        read.problem = "it is empty";
    } else if (line.substr(0, REPLAY_FIRST_WORDS.size()) != REPLAY_FIRST_WORDS) {
        read.problem = "its first line does not name the format";
    } else if (line != std::string(REPLAY_FIRST_WORDS) + std::to_string(REPLAY_VERSION)) {
        // The first words fit but the rest of the line is not exactly this version's number, so
        // the text is not called damaged.
        read.problem = "it is written in another version of the format";
        read.other_version = true;
    } else {
        read.text = std::string(text);
    }
    return read;
}

ReadRowGames parse_row_games(std::string_view text) {
    ReadRowGames read;
    std::string_view line = first_line(text);
    if (text.empty()) {
        read.problem = "it is empty";
        return read;
    }
    if (line != ROW_GAMES_HEADER) {
        if (line.substr(0, ROW_GAMES_FIRST_WORDS.size()) == ROW_GAMES_FIRST_WORDS) {
            read.problem = "it is written in another version of the format";
            read.other_version = true;
        } else {
            read.problem = "its first line does not name the format";
        }
        return read;
    }
    // When the header has no line break this is one past the text's size, which the check at the
    // top of the loop catches before substr could throw.
    std::size_t at = line.size() + 1;
    while (true) {
        if (at >= text.size()) {
            read.problem = "it stops before its end line, as if cut off";
            return read;
        }
        std::string_view rest = text.substr(at);
        std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            read.problem = "it stops before its end line, as if cut off";
            return read;
        }
        std::string_view head = rest.substr(0, end);
        if (head == "end") {
            if (at + end + 1 != text.size()) read.problem = "there is more after its end line";
            return read;
        }
        // "game row-XXXXXXXXXXXXXXXX.txt LENGTH"
        std::size_t space = head.rfind(' ');
        // In "game row-0123456789abcdef.txt 1234" the last space is at 29, so the name is the 24
        // characters from 5 and the digits start at 30.
        std::string_view name = head.size() > 5 && space != std::string_view::npos && space > 5
                                    ? head.substr(5, space - 5)
                                    : std::string_view{};
        std::string_view digits = space == std::string_view::npos ? std::string_view{} : head.substr(space + 1);
        std::size_t length = 0;
        // At most 8 digits, so an accepted length is below 100,000,000 and cannot have overflowed;
        // a longer run may wrap in the loop below, but number is already false.
        bool number = !digits.empty() && digits.size() <= 8;
        for (char ch : digits) {
            if (ch < '0' || ch > '9') number = false;
            else length = length * 10 + std::size_t(ch - '0');
        }
        if (head.substr(0, 5) != "game " || !is_row_name(name) || !number || length > REPLAY_MAX_BYTES ||
            read.games.size() >= ROW_GAMES_MOST) {
            read.problem = "a line is not the start of a row's game";
            return read;
        }
        std::size_t game_at = at + end + 1;
        // The line break was found inside the text, so game_at is at most text.size() and the
        // subtraction cannot wrap.
        if (text.size() - game_at < length) {
            read.problem = "it stops before its end line, as if cut off";
            return read;
        }
        // Games read before a later problem stay in the result.
        read.games.push_back({std::string(name), std::string(text.substr(game_at, length))});
        at = game_at + length;
    }
}

std::string format_row_games(const std::vector<RowGame>& games) {
    std::string text = std::string(ROW_GAMES_HEADER) + "\n";
    for (const RowGame& game : games)
        text += "game " + game.row + " " + std::to_string(game.game.size()) + "\n" + game.game;
    return text + "end\n";
}

}  // namespace kroupel
