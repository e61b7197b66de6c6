/*
 * Turns best-players rows into lines of text and back. Writing sets each row's fields at fixed
 * places; reading has framed_lines deal with the header and the end line, then sorts the body into
 * rows, foreign lines and dropped ones. One bad line does not stop the others from being read.
 */
#include "store/best_players_text.h"

#include "store/text_lines.h"

namespace kroupel {

namespace {

// BEST_PLAYERS_HEADER without its version number; framed_lines is given both.
constexpr std::string_view HEADER_START = "kroupel best players, version ";
// 37 characters: the brackets at 0 and 11 with the name between them, the score at 13 to 16, the
// date at 18 to 27, the time at 29 to 36, and spaces at 12, 17 and 28.
constexpr std::size_t ROW_LENGTH = 1 + 10 + 1 + 1 + 4 + 1 + 10 + 1 + 8;

bool all_digits(std::string_view text) {
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return !text.empty();
}

// Needs digits only, which the caller has checked: "07" gives 0, then 0 * 10 + 7 = 7.
int number(std::string_view digits) {
    int value = 0;
    for (char ch : digits) value = value * 10 + (ch - '0');
    return value;
}

// Two digits from low to high.
bool two_digits_within(std::string_view text, int low, int high) {
    if (text.size() != 2 || !all_digits(text)) return false;
    int value = number(text);
    return value >= low && value <= high;
}

// dd-mm-yyyy, as the reset builds it.
bool is_date(std::string_view text) {
    return text.size() == 10 && text[2] == '-' && text[5] == '-' &&
           two_digits_within(text.substr(0, 2), 1, 31) &&
           two_digits_within(text.substr(3, 2), 1, 12) && all_digits(text.substr(6, 4));
}

// hh:mm:ss, as the game stamps its end.
bool is_time(std::string_view text) {
    return text.size() == 8 && text[2] == ':' && text[5] == ':' &&
           two_digits_within(text.substr(0, 2), 0, 23) &&
           two_digits_within(text.substr(3, 2), 0, 59) &&
           two_digits_within(text.substr(6, 2), 0, 59);
}

// What the initials editor lets a player type: printable ASCII.
bool is_name(std::string_view text) {
    if (text.size() != 10) return false;
    // A byte of 0x80 or more fails either way: it is negative where char is signed and above 0x7E
    // where it is not.
    for (char ch : text)
        if (ch < 0x20 || ch > 0x7E) return false;
    return true;
}

std::string plural(std::size_t count, const char* one, const char* more) {
    return std::to_string(count) + " " + (count == 1 ? one : more);
}

}  // namespace

std::string format_best_players_row(const HighScoreEntry& row) {
    std::string line = "[";
    line += row.name.view();
    line += "] ";
    line += row.score.view();
    line += ' ';
    line += row.date.view();
    line += ' ';
    line += row.time.view();
    return line;
}

// On false, row is left as it was. The length is tested first, so that the fixed places exist, and
// nothing is assigned before every field has passed.
bool parse_best_players_row(std::string_view line, HighScoreEntry& row) {
    if (line.size() != ROW_LENGTH || line[0] != '[' || line[11] != ']' || line[12] != ' ' ||
        line[17] != ' ' || line[28] != ' ')
        return false;
    std::string_view name = line.substr(1, 10), score = line.substr(13, 4),
                     date = line.substr(18, 10), time = line.substr(29, 8);
    if (!is_name(name) || score.size() != 4 || !all_digits(score) || !is_date(date) ||
        !is_time(time))
        return false;
    row.name = name;
    row.score = score;
    row.date = date;
    row.time = time;
    return true;
}

std::string format_best_players(const std::vector<HighScoreEntry>& rows,
                                const std::vector<std::string>& foreign_lines) {
    std::string text(BEST_PLAYERS_HEADER);
    text += '\n';
    for (const HighScoreEntry& row : rows) text += format_best_players_row(row) + "\n";
    for (const std::string& line : foreign_lines) text += line + "\n";
    text += KEPT_TEXT_END_LINE;
    text += '\n';
    return text;
}

ReadBestPlayers parse_best_players(std::string_view text) {
    ReadBestPlayers result;
    // Of a file cut off or run on, the rows that are whole still count. A
    // row that is wrong is dropped.
    FramedLines framed = framed_lines(text, BEST_PLAYERS_HEADER, HEADER_START);
    result.problem = framed.problem;
    result.other_version = framed.other_version;
    std::size_t dropped = 0;
    for (std::string_view line : framed.body) {
        HighScoreEntry row;
        // A line that opens with '[' but does not parse counts as dropped, even if is_foreign_line
        // would accept it.
        if (parse_best_players_row(line, row))
            result.rows.push_back(row);
        else if (line.starts_with('[') || !is_foreign_line(line))
            ++dropped;
        else
            result.foreign_lines.emplace_back(line);
    }
    // A problem with the frame takes precedence over dropped lines. Two bad lines in a sound frame
    // give "2 lines are not a row of the table".
    if (dropped > 0 && result.problem.empty())
        result.problem = plural(dropped, "line is", "lines are") + " not a row of the table";
    return result;
}

}  // namespace kroupel
