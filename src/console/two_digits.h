// A clock or calendar number as the program shows it: "0" before one digit.
#pragma once

#include <string>

namespace kroupel {

inline std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace kroupel
