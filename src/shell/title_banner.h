// The two title words as block letters, eight rows of 80 cells: "KROUPEL"
// in light shade in columns 1-44, seven spaces, "TOBLI" in full blocks in
// columns 52-80. The title slides the odd rows in from the left and the even
// rows from the right, so every row must be exactly one screen wide.
#pragma once

#include <array>

#include "console/cp437.h"
#include "console/short_string.h"

namespace kroupel {

namespace title_banner_rows {
// clang-format off
inline constexpr auto ROW_1 = "▒▒  ▒▒ ▒▒▒▒▒   ▒▒▒▒  ▒▒  ▒▒ ▒▒▒▒  ▒▒▒▒▒ ▒▒         ██████  ████  █████  ██    ██"_cp;
inline constexpr auto ROW_2 = "▒▒ ▒▒  ▒▒  ▒▒ ▒▒  ▒▒ ▒▒  ▒▒ ▒▒ ▒▒ ▒▒    ▒▒           ██   ██  ██ ██  ██ ██    ██"_cp;
inline constexpr auto ROW_3 = "▒▒▒▒   ▒▒  ▒▒ ▒▒  ▒▒ ▒▒  ▒▒ ▒▒ ▒▒ ▒▒    ▒▒           ██   ██  ██ ██  ██ ██    ██"_cp;
inline constexpr auto ROW_4 = "▒▒▒    ▒▒▒▒▒  ▒▒  ▒▒ ▒▒  ▒▒ ▒▒▒▒  ▒▒▒▒  ▒▒           ██   ██  ██ █████  ██    ██"_cp;
inline constexpr auto ROW_5 = "▒▒▒    ▒▒▒▒   ▒▒  ▒▒ ▒▒  ▒▒ ▒▒    ▒▒    ▒▒           ██   ██  ██ ██  ██ ██    ██"_cp;
inline constexpr auto ROW_6 = "▒▒▒▒   ▒▒ ▒▒  ▒▒  ▒▒ ▒▒  ▒▒ ▒▒    ▒▒    ▒▒           ██   ██  ██ ██  ██ ██    ██"_cp;
inline constexpr auto ROW_7 = "▒▒ ▒▒  ▒▒  ▒▒ ▒▒  ▒▒ ▒▒  ▒▒ ▒▒    ▒▒    ▒▒           ██   ██  ██ ██  ██ ██    ██"_cp;
inline constexpr auto ROW_8 = "▒▒  ▒▒ ▒▒  ▒▒  ▒▒▒▒   ▒▒▒▒  ▒▒    ▒▒▒▒▒ ▒▒▒▒         ██    ████  █████  █████ ██"_cp;
// clang-format on
static_assert(ROW_1.size() == 80, "banner row 1 must be 80 cells");
static_assert(ROW_2.size() == 80, "banner row 2 must be 80 cells");
static_assert(ROW_3.size() == 80, "banner row 3 must be 80 cells");
static_assert(ROW_4.size() == 80, "banner row 4 must be 80 cells");
static_assert(ROW_5.size() == 80, "banner row 5 must be 80 cells");
static_assert(ROW_6.size() == 80, "banner row 6 must be 80 cells");
static_assert(ROW_7.size() == 80, "banner row 7 must be 80 cells");
static_assert(ROW_8.size() == 80, "banner row 8 must be 80 cells");
}  // namespace title_banner_rows

// Rows are numbered 1..8 as the title uses them; index 0 is unused.
inline constexpr std::array<ShortString<81>, 9> TITLE_BANNER = {
    ShortString<81>{},
    ShortString<81>(title_banner_rows::ROW_1),
    ShortString<81>(title_banner_rows::ROW_2),
    ShortString<81>(title_banner_rows::ROW_3),
    ShortString<81>(title_banner_rows::ROW_4),
    ShortString<81>(title_banner_rows::ROW_5),
    ShortString<81>(title_banner_rows::ROW_6),
    ShortString<81>(title_banner_rows::ROW_7),
    ShortString<81>(title_banner_rows::ROW_8),
};

}  // namespace kroupel
