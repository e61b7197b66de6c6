/*
 * Turns the `key` text of a keydown into DOS key bytes. The table of named keys is searched first,
 * and a key not found there is read as a single character and looked up in code page 437. The same
 * table yields the names handed to the page's script, so a row added to it changes both.
 */
#include "browser_keys.h"

#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/utf8.h"

namespace kroupel {

namespace {

struct NamedKey {
    std::string_view name;
    std::uint8_t scan_code;  // 0: a plain key, its code in plain_code
    std::uint8_t plain_code;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"Enter", 0, KEY_ENTER},
    {"Backspace", 0, KEY_BACKSPACE},
    {"Escape", 0, KEY_ESC},
    {"ArrowUp", SCAN_UP, 0},
    {"ArrowDown", SCAN_DOWN, 0},
    {"ArrowLeft", SCAN_LEFT, 0},
    {"ArrowRight", SCAN_RIGHT, 0},
    {"Home", SCAN_HOME, 0},
    {"End", SCAN_END, 0},
    {"PageUp", SCAN_PAGE_UP, 0},
    {"PageDown", SCAN_PAGE_DOWN, 0},
    {"Insert", SCAN_INSERT, 0},
    {"Delete", SCAN_DELETE, 0},
    {"F1", SCAN_F1 + 0, 0},
    {"F2", SCAN_F1 + 1, 0},
    {"F3", SCAN_F1 + 2, 0},
    {"F4", SCAN_F1 + 3, 0},
    {"F5", SCAN_F1 + 4, 0},
    {"F6", SCAN_F1 + 5, 0},
    {"F7", SCAN_F1 + 6, 0},
    {"F8", SCAN_F1 + 7, 0},
    {"F9", SCAN_F1 + 8, 0},
    {"F10", SCAN_F10, 0},
};

// Left out of the name list only: dos_codes_for_key still translates "F5" if it is asked to.
constexpr std::string_view BROWSER_KEEPS = "F5";

}  // namespace

std::vector<std::uint8_t> dos_codes_for_key(std::string_view key) {
    for (const NamedKey& named : NAMED_KEYS) {
        if (named.name != key) continue;
        if (named.scan_code == 0) return {named.plain_code};
        return {KEY_EXTENDED, named.scan_code};
    }
    long code_point = single_code_point(key);
    // Control characters would pose as Enter, ESC or the first half of an
    // extended key; the named keys above are the only way to those.
    if (code_point < 0x20 || code_point == 0x7F) return {};
    int byte = unicode_to_cp437(static_cast<char32_t>(code_point));
    // Code page 437 has pictures at bytes below 0x20, which would read as control codes. The value
    // stays an int until here, so a negative one is dropped instead of being cast to a byte.
    if (byte < 0x20) return {};
    return {static_cast<std::uint8_t>(byte)};
}

std::string page_key_names() {
    std::string names;
    for (const NamedKey& named : NAMED_KEYS) {
        if (named.name == BROWSER_KEEPS) continue;
        names += named.name;
        names += '\n';
    }
    return names;
}

}  // namespace kroupel
