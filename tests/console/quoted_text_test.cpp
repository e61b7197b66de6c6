// Texts from outside shown in messages: no byte of them reaches the terminal
// as a control.
#include "console/quoted_text.h"

#include <gtest/gtest.h>

namespace kroupel {
namespace {

TEST(QuotedForTerminal, ControlBytesBecomeEscapesAndTheRestStays) {
    struct Case {
        std::string_view text, shown;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"", ""},
        {"--lang=de", "--lang=de"},
        {"--lang=\x1b]0;PWN\a", "--lang=\\033]0;PWN\\007"},
        {"a\tb\nc\rd", "a\\011b\\012c\\015d"},
        {"\0x"sv, "\\000x"},
        {"del\x7f", "del\\177"},
        {"\x1f \x20", "\\037  "},
        // A C1 control as one byte, and as UTF-8.
        {"\x9b" "31m", "\\x9b31m"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},
        {"\x80\x9f", "\\x80\\x9f"},
        // The backslash itself, so that what is shown is not ambiguous.
        {"C:\\033", "C:\\\\033"},
        // Letters, box drawing and symbols of other languages stay.
        {"/home/ji\xc5\x99\xc3\xad/.local", "/home/ji\xc5\x99\xc3\xad/.local"},
        {"\xe2\x95\x94\xe2\x95\x90", "\xe2\x95\x94\xe2\x95\x90"},
        {"\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},
        // Broken UTF-8: a lead byte without its continuation, bytes above
        // 9F on their own, a continuation byte that is a C1 control.
        {"\xc5" "x", "\xc5" "x"},
        {"\xff\xa0", "\xff\xa0"},
        {"\xe2\x80", "\xe2\\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoted_for_terminal(c.text), c.shown) << ::testing::PrintToString(std::string(c.text));
}

}  // namespace
}  // namespace kroupel
