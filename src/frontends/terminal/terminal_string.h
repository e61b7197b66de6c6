// Terminfo strings made into the bytes sent to the terminal.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kroupel {

// The string without its padding ("$<5>", "$<20*/>"): the device never
// waits inside a string, so that a description cannot stall it.
std::string without_padding(std::string_view text);

// Appends a plain terminfo string, its padding dropped.
void add_terminal_string(std::string& out, std::string_view text);

// Whether a parameterised string takes nothing but numbers: a string
// operation (%s, %l) would read a number as an address.
bool takes_only_numbers(std::string_view format);

// The string with its numeric parameters filled in and its padding dropped;
// nullopt when there is no string, it takes more than numbers, or it does
// not expand.
std::optional<std::string> expand_terminal_string(const char* format, std::initializer_list<int> parameters);

}  // namespace kroupel
