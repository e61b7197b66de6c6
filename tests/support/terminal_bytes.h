// What the games on a terminal of their own show and are sent, by name: the
// line that says the menu is up, and the bytes the terminal sends for keys.
#pragma once

namespace kroupel::testing::terminal_bytes {

inline constexpr const char* MENU = "(c) MELDANIX 1992";
inline constexpr const char* UP = "\x1b[A";
inline constexpr const char* DOWN = "\x1b[B";
inline constexpr const char* RIGHT = "\x1b[C";
inline constexpr const char* LEFT = "\x1b[D";
inline constexpr const char* END = "\x1b[F";

}  // namespace kroupel::testing::terminal_bytes
