/*
 * Checks the conversion between Unicode and code page 437 and the fixed-capacity strings that hold
 * page bytes. No console is needed: the tests build values, change them and compare their bytes.
 */
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/short_string.h"

namespace kroupel {
namespace {

TEST(Cp437Text, SourceTextBecomesPageBytes) {
    constexpr auto text = "uvádí ╔═╗ ▒█▓ │┤"_cp;
    // The expected literal is split after \xA0 because a hex escape takes every hex digit that
    // follows, and the 'd' would become part of it.
    EXPECT_EQ(text.view(), std::string_view("uv\xA0" "d\xA1 \xC9\xCD\xBB \xB1\xDB\xB2 \xB3\xB4"));
    static_assert("MELDANIX uvádí hru:"_cp.size() == 19);
    static_assert(""_cp.size() == 0);
}

TEST(Cp437Text, EveryPageByteRoundTripsThroughUnicode) {
    for (int byte = 0x20; byte < 256; ++byte)
        EXPECT_EQ(unicode_to_cp437(CP437_TO_UNICODE[byte]), byte) << byte;
    // A character the page lacks gives -1, which cannot be mistaken for a byte.
    EXPECT_EQ(unicode_to_cp437(U'ř'), -1);
    EXPECT_EQ(unicode_to_cp437(U'€'), -1);
}

TEST(ShortString, AssignmentTruncatesToTheCapacity) {
    ShortString<4> score("65535");
    EXPECT_EQ(score.view(), "6553");
    ShortString<10> name;
    name = ShortString<255>("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(name.view(), "ABCDEFGHIJ");
    ShortString<255> long_text;
    long_text = std::string(300, 'x');
    EXPECT_EQ(long_text.length(), 255u);
}

TEST(ShortString, AppendKeepsWhatFits) {
    ShortString<8> time("12:");
    time.append("34:");
    time.append("56 and more");
    EXPECT_EQ(time.view(), "12:34:56");
}

TEST(ShortString, ComparesByteWiseWithAPrefixSmaller) {
    using S = ShortString<10>;
    EXPECT_LT(S("0040"), S("0050"));
    EXPECT_LT(S("abc"), S("abcd"));
    EXPECT_LT(S(""), S(" "));
    EXPECT_EQ(S("0040"), ShortString<4>("0040"));
    EXPECT_LT(S("z"), S("\xA0"));  // bytes compare unsigned: 0xA0 is above 'z'
    EXPECT_GT(S("1000"), S("0999"));
}

TEST(ShortString, InsertAndEraseByOneBasedIndex) {
    ShortString<5> s("ABC");
    s.insert(1, 'X');
    EXPECT_EQ(s.view(), "XABC");
    // Index 5 is one past the four characters, so this insert appends.
    s.insert(5, 'Z');
    EXPECT_EQ(s.view(), "XABCZ");
    s.insert(1, 'Q');  // full: nothing changes
    EXPECT_EQ(s.view(), "XABCZ");
    s.erase(2);
    EXPECT_EQ(s.view(), "XBCZ");
    // An index past the end erases nothing.
    s.erase(9);
    EXPECT_EQ(s.view(), "XBCZ");
    EXPECT_EQ(s.at(1), 'X');
}

}  // namespace
}  // namespace kroupel
