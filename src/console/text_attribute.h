// The attribute byte of a screen cell: bits 0-3 foreground, 4-6 background, 7 blink.
#pragma once

#include <cstdint>

namespace kroupel {

using TextAttribute = std::uint8_t;

inline constexpr TextAttribute BLINK_BIT = 0x80;
inline constexpr TextAttribute GREEN_ON_BLACK = 0x02;
inline constexpr TextAttribute HIGHLIGHT = 0x70;  // black on light grey

constexpr int foreground_of(TextAttribute a) { return a & 0x0F; }
constexpr int background_of(TextAttribute a) { return (a >> 4) & 0x07; }
constexpr bool blinks(TextAttribute a) { return (a & BLINK_BIT) != 0; }

}  // namespace kroupel
