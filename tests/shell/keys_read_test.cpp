// The keys each screen says it reads while it waits: what the page offers
// on its touch row, where a tap is any key, and what a pad answers.
#include <gtest/gtest.h>

#include "console/key_codes.h"
#include "support/program_run.h"
#include "texts/texts.h"

namespace kroupel {
namespace {

using testing::ProgramRun;

// The keys read at the clock's ms, as the screens last told them.
KeysRead read_at(const ProgramRun& p, std::int64_t at_ms) {
    KeysRead keys;
    for (const auto& change : p.vc.device.keys_read_log())
        if (change.at_ms <= at_ms) keys = change.keys;
    return keys;
}

constexpr std::uint16_t MENU = KeysRead::LEFT_RIGHT | KeysRead::ENTER | KeysRead::ESC;

TEST(KeysRead, EachScreenTellsTheKeysItWaitsFor) {
    struct Case {
        const char* screen;
        Language language;
        std::vector<std::uint8_t> menu_keys;  // from the menu; 0 then a scan code for an extended key
        KeysRead wanted;
    };
    const Case cases[] = {
        {"the menu", Language::czech, {}, {MENU}},
        {"the Czech quit box", Language::czech, {0, SCAN_END, KEY_ENTER}, {KeysRead::ANSWER, {'A', 'N'}}},
        {"the English quit box", Language::english, {0, SCAN_END, KEY_ENTER}, {KeysRead::ANSWER, {'Y', 'N'}}},
        {"the settings", Language::czech, {0, SCAN_RIGHT, KEY_ENTER},
         {KeysRead::UP_DOWN | KeysRead::ENTER | KeysRead::ESC}},
        {"play by the arrows", Language::czech, {KEY_ENTER},
         {KeysRead::PLAYING | KeysRead::ESC | KeysRead::LEFT_RIGHT | KeysRead::UP_DOWN}},
        // The settings' first line switches to the letters, ESC back, the
        // first item plays.
        {"play by the letters", Language::czech,
         {0, SCAN_RIGHT, KEY_ENTER, KEY_ENTER, KEY_ESC, KEY_ENTER},
         {KeysRead::PLAYING | KeysRead::ESC, {'Z', 'X', 'P', 'L'}}},
        {"the best players after the menu", Language::czech, {0, SCAN_RIGHT, 0, SCAN_RIGHT, KEY_ENTER},
         {KeysRead::ANY_KEY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ProgramRun p;
        set_language(p.state.settings, c.language);
        std::int64_t at = ProgramRun::MENU_KEYS_MS;
        for (std::size_t i = 0; i < c.menu_keys.size(); ++i, at += 100) {
            if (c.menu_keys[i] == 0)
                p.vc.device.extended_key_at(at, c.menu_keys[++i]);
            else
                p.vc.device.key_at(at, c.menu_keys[i]);
        }
        p.run();
        EXPECT_EQ(read_at(p, ProgramRun::TITLE_KEY_MS - 1).keys, KeysRead::ANY_KEY) << "the title";
        EXPECT_EQ(p.vc.console.keys_read(), c.wanted);
        EXPECT_EQ(p.vc.device.keys_read_log().back().keys, c.wanted) << "not told to the device";
    }
}

TEST(KeysRead, TheInstructionsReadEscWhileTypingThenAnyKey) {
    ProgramRun p;
    p.vc.device.extended_key_at(ProgramRun::MENU_KEYS_MS, SCAN_END);
    p.vc.device.extended_key_at(ProgramRun::MENU_KEYS_MS, SCAN_LEFT);
    p.vc.device.key_at(ProgramRun::MENU_KEYS_MS, KEY_ENTER);
    // Long after the page is typed: back to the menu.
    p.vc.device.key_at(10 * 60'000, ' ');
    p.run();
    std::vector<std::uint16_t> seen;
    for (const auto& change : p.vc.device.keys_read_log())
        if (change.at_ms >= ProgramRun::MENU_KEYS_MS && (seen.empty() || seen.back() != change.keys.keys))
            seen.push_back(change.keys.keys);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], KeysRead::ESC);
    EXPECT_EQ(seen[seen.size() - 2], KeysRead::ANY_KEY);
    EXPECT_EQ(seen.back(), MENU);
}

}  // namespace
}  // namespace kroupel
