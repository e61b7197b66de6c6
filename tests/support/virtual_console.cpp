/*
 * Reads the console's screen back as UTF-8 and runs program code up to the wait for a key that is
 * not coming. text_at() collects the code page bytes and to_utf8() converts them; the row helpers
 * build on that pair.
 */
#include "support/virtual_console.h"

namespace kroupel::testing {

std::string to_utf8(std::string_view cp437) {
    std::string out;
    for (char byte : cp437) {
        char32_t cp = CP437_TO_UNICODE[static_cast<unsigned char>(byte)];
        if (cp == 0) cp = ' ';
        // Code page 437 stays below 0x10000, so three bytes are enough: 0xE9 becomes C3 A9 and
        // 0x2500 becomes E2 94 80.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string VirtualConsole::text_at(int column, int row, int length) const {
    std::string bytes;
    for (int c = column; c < column + length && c <= SCREEN_COLUMNS; ++c)
        bytes += static_cast<char>(char_at(c, row));
    return to_utf8(bytes);
}

std::string VirtualConsole::row_text(int row) const { return text_at(1, row, SCREEN_COLUMNS); }

std::string VirtualConsole::trimmed_row(int row) const {
    std::string text = row_text(row);
    // In a blank row the search gives npos, and npos + 1 is 0, so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void VirtualConsole::run_until_starved(const std::function<void()>& body) {
    try {
        // Other exceptions pass through to the test.
        body();
    } catch (const NoKeyToCome&) {
        return;
    }
    ADD_FAILURE() << "expected the program to wait for a key, but it returned";
}

}  // namespace kroupel::testing
