// Code page 437: the character set of the PC text screen.
//
// Texts are written in the source as they read ("MELDANIX uvádí hru:", "╔═╗")
// and the literal operator _cp turns them into code page 437 bytes while
// compiling. A character that code page 437 does not have stops the build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/utf8.h"

namespace kroupel {

// The Unicode character that each code page 437 byte shows on the PC screen.
inline constexpr char32_t CP437_TO_UNICODE[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code page 437 byte for a Unicode character, or -1 when the page has none.
// ASCII stays itself (control characters included).
constexpr int unicode_to_cp437(char32_t code_point) {
    if (code_point < 0x80) return static_cast<int>(code_point);
    for (int byte = 0x80; byte < 256; ++byte)
        if (CP437_TO_UNICODE[byte] == code_point) return byte;
    for (int byte = 1; byte < 0x20; ++byte)
        if (CP437_TO_UNICODE[byte] == code_point) return byte;
    if (code_point == CP437_TO_UNICODE[0x7F]) return 0x7F;
    return -1;
}

// Code page 437 bytes made while compiling; converts to a string_view.
template <std::size_t N>
struct Cp437Text {
    char bytes[N == 0 ? 1 : N] = {};
    constexpr std::size_t size() const { return N; }
    constexpr std::string_view view() const { return {bytes, N}; }
    constexpr operator std::string_view() const { return view(); }
};

namespace cp437_detail {

template <std::size_t N>
struct Utf8Source {
    char chars[N] = {};
    consteval Utf8Source(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
    }
};

// Not constexpr on purpose: reaching it while compiling is the error message.
// The helpers below are constexpr (clang rejects consteval calls nested in
// them); only the literal operator is consteval, so every text is still
// converted while compiling.
void character_outside_code_page_437();
void broken_utf8_in_text();

// Decodes one UTF-8 character starting at chars[pos]; advances pos.
template <std::size_t N>
constexpr char32_t next_code_point(const char (&chars)[N], std::size_t& pos) {
    Utf8Char character = decode_utf8(std::string_view(chars, N - 1), pos);
    if (character.broken()) broken_utf8_in_text();
    pos += character.length;
    return character.code_point;
}

template <std::size_t N>
constexpr std::size_t count_code_points(const char (&chars)[N]) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < N - 1; ++count) next_code_point(chars, pos);
    return count;
}

}  // namespace cp437_detail

template <cp437_detail::Utf8Source S>
consteval auto operator""_cp() {
    constexpr std::size_t n = cp437_detail::count_code_points(S.chars);
    Cp437Text<n> out{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        int byte = unicode_to_cp437(cp437_detail::next_code_point(S.chars, pos));
        if (byte < 0) cp437_detail::character_outside_code_page_437();
        out.bytes[i] = static_cast<char>(byte);
    }
    return out;
}

}  // namespace kroupel
