// DOS key codes. A plain key is its character; an extended key arrives as 0
// followed by its PC scan code.
#pragma once

#include <cstdint>

namespace kroupel {

inline constexpr std::uint8_t KEY_EXTENDED = 0;
inline constexpr std::uint8_t KEY_BACKSPACE = 8;
inline constexpr std::uint8_t KEY_TAB = 9;
inline constexpr std::uint8_t KEY_ENTER = 13;
inline constexpr std::uint8_t KEY_ESC = 27;

// Scan codes, the second byte of an extended key.
inline constexpr std::uint8_t SCAN_F1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t SCAN_F10 = 68;
inline constexpr std::uint8_t SCAN_HOME = 71;
inline constexpr std::uint8_t SCAN_UP = 72;
inline constexpr std::uint8_t SCAN_PAGE_UP = 73;
inline constexpr std::uint8_t SCAN_LEFT = 75;
inline constexpr std::uint8_t SCAN_RIGHT = 77;
inline constexpr std::uint8_t SCAN_END = 79;
inline constexpr std::uint8_t SCAN_DOWN = 80;
inline constexpr std::uint8_t SCAN_PAGE_DOWN = 81;
inline constexpr std::uint8_t SCAN_INSERT = 82;
inline constexpr std::uint8_t SCAN_DELETE = 83;

}  // namespace kroupel
