// One line of a drawn box: a left piece, a fill repeated, a right piece,
// all in code page 437 bytes ("╔", 23 × "═", "╗").
#pragma once

#include <string>
#include <string_view>

namespace kroupel {

inline std::string box_line(std::string_view left, std::string_view fill, int fill_count,
                            std::string_view right) {
    std::string line(left);
    for (int i = 0; i < fill_count; ++i) line += fill;
    line += right;
    return line;
}

}  // namespace kroupel
