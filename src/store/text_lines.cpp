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
        result.problem = lines[0].starts_with(header_start)
                             ? "it is written in another version of the format"
                             : "its first line does not name the format";
        return result;
    }
    std::size_t end = 1;
    while (end < lines.size() && lines[end] != KEPT_TEXT_END_LINE) ++end;
    // A text cut off or run on is not to be trusted line by line.
    if (end == lines.size())
        result.problem = "it stops before its end line, as if cut off";
    else if (end + 1 != lines.size())
        result.problem = "there is more after its end line";
    else
        result.body.assign(lines.begin() + 1, lines.begin() + end);
    return result;
}

}  // namespace kroupel
