// The page's keys: the `key` value of a browser keydown event as DOS key
// codes, the same codes the terminal and the window deliver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kroupel {

// The DOS key codes for a keydown's `key` value: one byte for a character of
// code page 437, Enter, Backspace and ESC; 0 and the scan code for the arrows,
// Home, End, PgUp, PgDn, Insert, Delete and F1-F10. Empty for any other key
// (Shift, Tab, F11, a character the code page lacks, ...).
std::vector<std::uint8_t> dos_codes_for_key(std::string_view key);

// The `key` values, one a line, that the page takes from the browser by
// name (characters aside): the keys above but F5, which stays the
// browser's reload. The page's script gets its list from here.
std::string page_key_names();

}  // namespace kroupel
