// Start scan lines of the three cursor shapes; the end line is always 13.
#pragma once

namespace kroupel {

inline constexpr int CURSOR_BLOCK = 0;    // lines 0-13
inline constexpr int CURSOR_NORMAL = 12;  // lines 12-13, a thin bar at the bottom
inline constexpr int CURSOR_HIDDEN = 32;  // bit 5 of the start line hides it
inline constexpr int CURSOR_END_LINE = 13;

}  // namespace kroupel
