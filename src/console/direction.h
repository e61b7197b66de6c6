// Where the creature is heading, one character as the game keeps it.
#pragma once

namespace kroupel {

using Direction = char;

inline constexpr Direction DIRECTION_UP = 'u';
inline constexpr Direction DIRECTION_DOWN = 'd';
inline constexpr Direction DIRECTION_LEFT = 'l';
inline constexpr Direction DIRECTION_RIGHT = 'r';
inline constexpr Direction DIRECTION_QUIT = 'q';
inline constexpr Direction DIRECTION_NONE = ' ';

}  // namespace kroupel
