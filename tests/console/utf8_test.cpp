/*
 * Checks UTF-8 decoding and encoding one character at a time, first on chosen byte sequences, then
 * by sending the code points through both directions. A broken sequence decodes to length 0, and a
 * code point that cannot be encoded comes out as U+FFFD.
 */
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kroupel {
namespace {

TEST(Utf8, DecodesWellFormedCharactersAndRefusesEveryBrokenForm) {
    struct Case {
        const char* name;
        std::string bytes;
        long code_point;  // -1: broken
        std::size_t length;
    };
    // The broken forms include sequences whose bits do give a number: E0 80 AF would be 0x2F, a
    // slash that fits in one byte, and F4 90 80 80 would be 0x110000, one past the last code
    // point.
    const Case cases[] = {
        {"ASCII", "a", 'a', 1},
        {"NUL", std::string(1, '\0'), 0, 1},
        {"two bytes", "\xC3\xA1", 0xE1, 2},
        {"three bytes", "\xE2\x95\x94", 0x2554, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"followed by more", "\xC3\xA1x", 0xE1, 2},
        {"a stray continuation byte", "\x80", -1, 0},
        {"a lead byte F8", "\xF8\x88\x80\x80\x80", -1, 0},
        {"FF", "\xFF", -1, 0},
        {"cut short", "\xE2\x95", -1, 0},
        {"a continuation missing", "\xE2\x41\x94", -1, 0},
        {"overlong NUL", "\xC0\x80", -1, 0},
        {"overlong slash in two", "\xC1\xAF", -1, 0},
        {"overlong in three", "\xE0\x80\xAF", -1, 0},
        {"overlong in four", "\xF0\x80\x80\xAF", -1, 0},
        {"a surrogate", "\xED\xA0\x80", -1, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", -1, 0},
        {"a lead byte F5", "\xF5\x80\x80\x80", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8Char got = decode_utf8(c.bytes, 0);
        EXPECT_EQ(got.length, c.length);
        // For a broken sequence only the length and broken() are checked, not the code point.
        if (c.code_point >= 0) {
            EXPECT_EQ(long(got.code_point), c.code_point);
        }
        EXPECT_EQ(got.broken(), c.code_point < 0);
    }
}

TEST(Utf8, EveryCodePointComesBackAsItWentIn) {
    char bytes[4];
    for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
        // Surrogates do not come back as they went in, since the encoder replaces them.
        if (code_point >= 0xD800 && code_point <= 0xDFFF) continue;
        std::size_t length = encode_utf8(code_point, bytes);
        Utf8Char back = decode_utf8(std::string_view(bytes, length), 0);
        // ASSERT stops at the first mismatch; with EXPECT one mistake could be reported over a
        // million times.
        ASSERT_EQ(back.length, length) << std::hex << unsigned(code_point);
        ASSERT_EQ(back.code_point, code_point);
    }
}

TEST(Utf8, WhatCannotBeEncodedBecomesTheReplacementCharacter) {
    for (char32_t code_point : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
        char bytes[4];
        // encode_utf8 fills the buffer while the arguments are evaluated, before the string's
        // constructor copies from it.
        EXPECT_EQ(std::string(bytes, encode_utf8(code_point, bytes)), "\xEF\xBF\xBD");
    }
}

TEST(Utf8, ASingleCharacterIsOneWholeCharacter) {
    EXPECT_EQ(single_code_point("\xC3\xAD"), 0xED);
    // Empty text, more than one character and a broken sequence all give -1.
    EXPECT_EQ(single_code_point(""), -1);
    EXPECT_EQ(single_code_point("ab"), -1);
    EXPECT_EQ(single_code_point("\xC3\xAD" "a"), -1);
    EXPECT_EQ(single_code_point("\xC3"), -1);
}

}  // namespace
}  // namespace kroupel
