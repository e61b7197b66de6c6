#include "store/text_lines.h"

namespace kroupel {

namespace {

// The lines without their "\n" (or "\r\n"); a last line without a newline
// counts as a line.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A file that went through an editor on another system.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

FramedLines framed_lines(std::string_view text, std::string_view header,
                         std::string_view header_start) {
    FramedLines result;
    if (text.empty()) {
        result.problem = "it is empty";
        return result;
    }
    std::vector<std::string_view> lines = split_lines(text);
    if (lines[0] != header) {
        result.other_version = lines[0].starts_with(header_start);
        result.problem = result.other_version ? "it is written in another version of the format"
                                              : "its first line does not name the format";
        return result;
    }
    std::size_t end = 1;
    while (end < lines.size() && lines[end] != KEPT_TEXT_END_LINE) ++end;
    if (end == lines.size())
        result.problem = "it stops before its end line, as if cut off";
    else if (end + 1 != lines.size())
        result.problem = "there is more after its end line";
    result.body.assign(lines.begin() + 1, lines.begin() + std::ptrdiff_t(end));
    // The last line of a text cut off in its middle is not a line of it.
    if (end == lines.size() && text.back() != '\n' && !result.body.empty()) result.body.pop_back();
    return result;
}

bool is_foreign_line(std::string_view line) {
    std::size_t space = line.find(' ');
    if (line.empty() || line[0] < 'a' || line[0] > 'z' || space == std::string_view::npos) return false;
    for (char ch : line.substr(0, space))
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_')) return false;
    for (char ch : line) {
        unsigned char byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace kroupel
