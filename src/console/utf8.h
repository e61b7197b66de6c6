// UTF-8, read and written one character at a time: the texts in the source
// (while compiling, for code page 437), the characters the terminal, the
// window and the page are typed, the terminal's picture of code page 437. Strict: an overlong form, a surrogate, a code point past
// U+10FFFF, a stray or missing continuation byte is broken, never a
// character.
#pragma once

#include <cstddef>
#include <string_view>

namespace kroupel {

struct Utf8Char {
    char32_t code_point = 0;
    std::size_t length = 0;  // bytes taken; 0 when the bytes are broken UTF-8
    constexpr bool broken() const { return length == 0; }
};

// How many bytes the character that begins with lead takes: 1 to 4; 0
// when no character begins so (a continuation byte, C0, C1, F5 to FF).
constexpr std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The character that begins at text[pos] (pos < text.size()).
constexpr Utf8Char decode_utf8(std::string_view text, std::size_t pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    std::size_t length = utf8_length(lead);
    if (length == 0 || text.size() - pos < length) return {};
    char32_t code_point = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(pos + k) & 0xC0) != 0x80) return {};
        code_point = (code_point << 6) | (byte(pos + k) & 0x3Fu);
    }
    constexpr char32_t SMALLEST[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code_point < SMALLEST[length] || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF))
        return {};
    return {code_point, length};
}

// The one character that text holds, or -1 when it holds none, more than
// one, or broken UTF-8.
constexpr long single_code_point(std::string_view text) {
    if (text.empty()) return -1;
    Utf8Char first = decode_utf8(text, 0);
    if (first.broken() || first.length != text.size()) return -1;
    return static_cast<long>(first.code_point);
}

// The UTF-8 bytes of a code point into out (room for 4); how many. A
// surrogate or a code point past U+10FFFF gives U+FFFD's.
constexpr std::size_t encode_utf8(char32_t code_point, char* out) {
    if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) code_point = 0xFFFD;
    if (code_point < 0x80) {
        out[0] = static_cast<char>(code_point);
        return 1;
    }
    std::size_t length = code_point < 0x800 ? 2 : code_point < 0x10000 ? 3 : 4;
    constexpr unsigned char LEAD[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (std::size_t k = length - 1; k > 0; --k) {
        out[k] = static_cast<char>(0x80 | (code_point & 0x3F));
        code_point >>= 6;
    }
    out[0] = static_cast<char>(LEAD[length] | code_point);
    return length;
}

}  // namespace kroupel
