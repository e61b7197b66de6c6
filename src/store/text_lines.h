// Splitting a kept text into its lines, for the readers of the kept files.
#pragma once

#include <string_view>
#include <vector>

namespace kroupel {

// The lines without their "\n" (or "\r\n"); a last line without a newline
// counts as a line.
inline std::vector<std::string_view> split_lines(std::string_view text) {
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

}  // namespace kroupel
