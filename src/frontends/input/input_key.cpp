/*
 * Builds keys in the two shapes a DOS program reads, a single code or a zero code followed by a
 * scan code, and prints them; count says how many codes are valid.
 */
#include "frontends/input/input_key.h"

#include "console/key_codes.h"

namespace kroupel {

InputKey plain_key(std::uint8_t code) {
    InputKey key;
    key.codes[0] = code;
    key.count = 1;
    return key;
}

InputKey extended_key(std::uint8_t scan_code) {
    InputKey key;
    key.codes[0] = KEY_EXTENDED;
    key.codes[1] = scan_code;
    key.count = 2;
    return key;
}

std::ostream& operator<<(std::ostream& out, const InputKey& key) {
    if (key.count == 0) return out << "none";
    out << int(key.codes[0]);
    if (key.count == 2) out << ' ' << int(key.codes[1]);
    if (key.repeat) out << " repeat";
    return out;
}

}  // namespace kroupel
