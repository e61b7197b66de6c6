// Appending a terminfo string to the bytes for the terminal.
#pragma once

#include <string>

namespace kroupel {

// Through tputs, which turns the padding in some terminals' strings
// ("$<5>") into what the terminal needs instead of printing it.
void add_terminal_string(std::string& out, const std::string& text);

}  // namespace kroupel
