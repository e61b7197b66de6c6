// What a playfield cell shows: the game reads these back from the screen.
#pragma once

#include <cstdint>

namespace kroupel {

inline constexpr std::uint8_t WALL_GLYPH = 0xDB;    // full block
inline constexpr std::uint8_t POISON_GLYPH = 0xB2;  // dark shade
inline constexpr std::uint8_t FOOD_GLYPH = 'O';
inline constexpr std::uint8_t HEAD_GLYPH = '#';
inline constexpr std::uint8_t BODY_GLYPH = '*';
inline constexpr std::uint8_t FREE_CELL = ' ';

}  // namespace kroupel
