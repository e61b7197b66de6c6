#include "frontends/browser/browser_keys.h"

#include <gtest/gtest.h>

#include "console/key_codes.h"

namespace kroupel {
namespace {

using Codes = std::vector<std::uint8_t>;

TEST(BrowserKeys, KeydownValuesBecomeTheWindowsDosCodes) {
    struct Case {
        const char* key;
        Codes codes;
    };
    const Case cases[] = {
        {"a", {'a'}},
        {"Z", {'Z'}},
        {" ", {' '}},
        {"~", {'~'}},
        {"á", {0xA0}},
        {"í", {0xA1}},
        {"Ç", {0x80}},
        {"ß", {0xE1}},
        {"\u00A0", {0xFF}},
        {"Enter", {KEY_ENTER}},
        {"Backspace", {KEY_BACKSPACE}},
        {"Escape", {KEY_ESC}},
        {"ArrowUp", {0, SCAN_UP}},
        {"ArrowDown", {0, SCAN_DOWN}},
        {"ArrowLeft", {0, SCAN_LEFT}},
        {"ArrowRight", {0, SCAN_RIGHT}},
        {"Home", {0, SCAN_HOME}},
        {"End", {0, SCAN_END}},
        {"PageUp", {0, SCAN_PAGE_UP}},
        {"PageDown", {0, SCAN_PAGE_DOWN}},
        {"Insert", {0, SCAN_INSERT}},
        {"Delete", {0, SCAN_DELETE}},
        {"F1", {0, SCAN_F1}},
        {"F5", {0, 63}},
        {"F10", {0, SCAN_F10}},
        // Keys the game has no code for.
        {"F11", {}},
        {"F12", {}},
        {"Tab", {}},
        {"Shift", {}},
        {"Control", {}},
        {"Dead", {}},
        {"Unidentified", {}},
        {"", {}},
        {"ř", {}},            // not in code page 437
        {"€", {}},
        {"☺", {}},            // in the page, but at 0x01, where it would pose as a control key
        {"\x1b", {}},         // control characters come only by name
        {"\x7f", {}},
        {"ab", {}},           // two characters
        {"\xC3", {}},         // broken UTF-8
        {"\xC3\xA1\xA1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(dos_codes_for_key(c.key), c.codes);
    }
}

// The page's script takes from the browser the keys this list names, and
// only those beside characters: each gives the game its codes, and F5 stays
// the browser's reload.
TEST(BrowserKeys, ThePageTakesEveryNamedKeyButTheReload) {
    std::string names = page_key_names();
    ASSERT_FALSE(names.empty());
    ASSERT_EQ(names.back(), '\n');
    int count = 0;
    for (std::size_t start = 0, end; (end = names.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string name = names.substr(start, end - start);
        SCOPED_TRACE(name);
        EXPECT_GT(name.size(), 1u);
        EXPECT_NE(name, "F5");
        EXPECT_FALSE(dos_codes_for_key(name).empty());
        ++count;
    }
    // Enter, Backspace, Escape, four arrows, six of the block above them
    // and F1-F10 without F5.
    EXPECT_EQ(count, 3 + 4 + 6 + 9);
}

}  // namespace
}  // namespace kroupel
