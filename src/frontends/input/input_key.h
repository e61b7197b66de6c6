// One key as a touch screen or a gamepad gives it: the DOS codes the
// terminal sends for the same key, and whether it is a repeat of a key held.
#pragma once

#include <cstdint>
#include <ostream>

namespace kroupel {

struct InputKey {
    std::uint8_t codes[2] = {};  // an extended key is 0 and its scan code
    int count = 0;               // 0: no key
    bool repeat = false;         // the held key's repeat, not a new press

    friend bool operator==(const InputKey&, const InputKey&) = default;
};

// The key of a plain code (Enter, ESC) and of an extended one (the arrows).
InputKey plain_key(std::uint8_t code);
InputKey extended_key(std::uint8_t scan_code);

// "13", "0 72", "0 72 repeat" or "none", for the tests' messages.
std::ostream& operator<<(std::ostream& out, const InputKey& key);

}  // namespace kroupel
