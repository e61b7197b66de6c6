/*
 * Walks the text once from front to back and picks a form by the value of the byte at the current
 * position. ASCII is settled first, so only bytes from 0x80 up reach the UTF-8 decoder, and a byte
 * is judged alone only where that decoder refuses it.
 */
#include "console/quoted_text.h"

#include "console/utf8.h"

namespace kroupel {

namespace {

void add_octal(std::string& out, unsigned char byte) {
    out += '\\';
    // Leading zeros are kept, so a digit that follows in the text cannot be taken into the escape:
    // 0x1B gives 0, 3, 3.
    out += char('0' + (byte >> 6));
    out += char('0' + ((byte >> 3) & 7));
    out += char('0' + (byte & 7));
}

void add_hex(std::string& out, unsigned char byte) {
    constexpr char DIGITS[] = "0123456789abcdef";
    out += "\\x";
    out += DIGITS[byte >> 4];
    out += DIGITS[byte & 15];
}

}  // namespace

std::string quoted_for_terminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x20 || byte == 0x7F) {
            add_octal(out, byte);
            ++pos;
        } else if (byte == '\\') {
            out += "\\\\";
            ++pos;
        } else if (byte < 0x80) {
            out += char(byte);
            ++pos;
        } else if (Utf8Char character = decode_utf8(text, pos); !character.broken()) {
            // U+0080 to U+009F: a terminal that reads UTF-8 takes them as
            // the C1 controls.
            bool control = character.code_point <= 0x9F;
            for (std::size_t k = 0; k < character.length; ++k) {
                if (control) add_hex(out, static_cast<unsigned char>(text[pos + k]));
                else out += text[pos + k];
            }
            pos += character.length;
        } else {
            if (byte <= 0x9F) add_hex(out, byte);  // a C1 control of an 8-bit terminal
            else out += char(byte);
            // Skips one byte only, since a whole character may begin right after the broken one.
            ++pos;
        }
    }
    return out;
}

}  // namespace kroupel
