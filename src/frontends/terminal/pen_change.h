// The terminal's current attributes and colours (its "pen"), and the bytes
// that change them, from the terminal's own strings (terminfo).
#pragma once

#include <optional>
#include <string>

namespace kroupel {

struct Pen {
    int foreground = -1;  // terminal colours (RGB on a direct-colour one); -1: not known, or none
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const Pen&) const = default;
};

// Terminfo strings; null where the terminal has none.
struct PenStrings {
    const char* plain = nullptr;       // sgr0: every attribute off
    const char* foreground = nullptr;  // setaf
    const char* background = nullptr;  // setab
    const char* bold = nullptr;
    const char* blink = nullptr;
    const char* reverse = nullptr;     // rev
};

// The bytes that take the terminal from pen `from` to pen `to`: only the
// colours that differ, an attribute turned on by itself, all set anew
// after sgr0 when one is turned off (sgr0 also resets the colours).
// Nothing when the terminal lacks a string that the change needs. A colour
// of -1 in `to` is left alone.
std::optional<std::string> pen_change(const PenStrings& strings, const Pen& from, const Pen& to);

}  // namespace kroupel
