// The frame of a kept text, for the writers and readers of the kept files:
// a header line that names the format and its version, the body's lines, and
// an end line that says nothing was cut off.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kroupel {

inline constexpr std::string_view KEPT_TEXT_END_LINE = "end";

struct FramedLines {
    // The lines between the header and the end line, without their "\n" (or
    // "\r\n"). Of a text cut off, those after the header; of one run on,
    // those before the end line: what can still be read of a damaged text.
    std::vector<std::string_view> body;
    // Empty when the frame is whole; otherwise what is wrong with it, in
    // plain words: empty, another format or version, cut off, run on.
    std::string problem;
    // Another version of the same format: not ours to mend or move.
    bool other_version = false;
};

// A line that a newer version of the program may write and this one does
// not know: a name of lower-case letters, digits and dashes, a space and a
// value, and no control characters. It is kept as it is when the file is
// written again.
bool is_foreign_line(std::string_view line);

// header is the whole first line; header_start its part before the version,
// which tells another version of the same format from any other text.
FramedLines framed_lines(std::string_view text, std::string_view header,
                         std::string_view header_start);

}  // namespace kroupel
