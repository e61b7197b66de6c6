#include "console/console.h"

#include <gtest/gtest.h>

#include "console/key_codes.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;

TEST(Console, RandomSourceFollowsTheFixedGenerator) {
    VirtualConsole vc;
    EXPECT_EQ(vc.console.random_below(78), 0);
    EXPECT_EQ(vc.console.random_below(19), 4);
    EXPECT_EQ(vc.console.random_below(78), 35);
    EXPECT_EQ(vc.console.random_below(19), 14);
    // n = 0 still steps the seed and gives 0.
    std::uint32_t before = vc.console.random_seed();
    EXPECT_EQ(vc.console.random_below(0), 0);
    EXPECT_EQ(vc.console.random_seed(), before * 134775813u + 1u);
}

TEST(Console, WritingWrapsAfterColumn80) {
    VirtualConsole vc;
    vc.console.move_cursor(1, 5);
    vc.console.write_text(std::string(80, 'x'));
    EXPECT_EQ(vc.console.cursor_column(), 1);
    EXPECT_EQ(vc.console.cursor_row(), 6);
    vc.console.move_cursor(79, 7);
    vc.console.write_text("abc");
    EXPECT_EQ(vc.text_at(79, 7, 2), "ab");
    EXPECT_EQ(vc.char_at(1, 8), 'c');
    EXPECT_EQ(vc.console.cursor_column(), 2);
}

TEST(Console, MoveCursorOffTheScreenIsIgnored) {
    VirtualConsole vc;
    vc.console.move_cursor(10, 10);
    for (auto [c, r] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-1, -1}}) {
        vc.console.move_cursor(c, r);
        EXPECT_EQ(vc.console.cursor_column(), 10) << c << "," << r;
        EXPECT_EQ(vc.console.cursor_row(), 10) << c << "," << r;
    }
    vc.console.move_cursor(80, 25);
    EXPECT_EQ(vc.console.cursor_column(), 80);
    EXPECT_EQ(vc.console.cursor_row(), 25);
}

TEST(Console, ClearScreenFillsSpacesInTheCurrentAttributeAndHomesTheCursor) {
    VirtualConsole vc;
    vc.console.move_cursor(40, 12);
    vc.console.write_text("junk");
    vc.console.set_text_attribute(0x1E);
    vc.console.clear_screen();
    EXPECT_EQ(vc.console.cursor_column(), 1);
    EXPECT_EQ(vc.console.cursor_row(), 1);
    for (const Cell& cell : vc.console.screen().cells) {
        ASSERT_EQ(cell.ch, ' ');
        ASSERT_EQ(cell.attribute, 0x1E);
    }
}

TEST(Console, StartsWithTheAttributeUnderTheCursorWithoutBlink) {
    VirtualConsole vc;
    EXPECT_EQ(vc.console.text_attribute(), 0x07);
}

TEST(Console, TextColorKeepsTheBackgroundAndSetsBlinkAbove15) {
    struct Case {
        TextAttribute before;
        int color;
        TextAttribute after;
    };
    for (Case c : {Case{0x70, 4, 0x74}, Case{0x02, 15, 0x0F}, Case{0x02, 143, 0x8F},
                   Case{0x8F, 10, 0x0A}, Case{0x30, 16, 0xB0}, Case{0x70, 31, 0xFF}}) {
        VirtualConsole vc;
        vc.console.set_text_attribute(c.before);
        vc.console.set_text_color(c.color);
        EXPECT_EQ(vc.console.text_attribute(), c.after) << "colour " << c.color;
    }
}

TEST(Console, WritesUseTheCurrentAttributeAndCharAtCursorReadsTheCell) {
    VirtualConsole vc;
    vc.console.set_text_attribute(0x70);
    vc.console.move_cursor(3, 4);
    vc.console.write_char(0xDB);
    vc.console.set_text_color(12);
    vc.console.write_number(0);
    vc.console.write_number(65535);
    EXPECT_EQ(vc.text_at(3, 4, 7), "█065535");
    EXPECT_EQ(vc.attribute_at(3, 4), 0x70);
    EXPECT_EQ(vc.attribute_at(4, 4), 0x7C);
    vc.console.move_cursor(3, 4);
    EXPECT_EQ(vc.console.char_at_cursor(), 0xDB);
    vc.console.move_cursor(50, 20);
    EXPECT_EQ(vc.console.char_at_cursor(), ' ');
}

TEST(Console, ExtendedKeyKeepsAKeyPendingUntilItsCodeIsRead) {
    VirtualConsole vc;
    vc.device.extended_key_at(0, SCAN_LEFT);
    ASSERT_TRUE(vc.console.key_pending());
    EXPECT_EQ(vc.console.read_key(), 0);
    EXPECT_TRUE(vc.console.key_pending());
    EXPECT_EQ(vc.console.read_key(), SCAN_LEFT);
}

TEST(Console, KeyPendingConsumesNothingAndKeysArriveWithTheClock) {
    VirtualConsole vc;
    vc.device.key_at(100, 'a');
    EXPECT_FALSE(vc.console.key_pending());  // the first empty polls return at once
    EXPECT_EQ(vc.clock_ms(), 0);
    vc.console.delay_ms(100);
    EXPECT_TRUE(vc.console.key_pending());
    EXPECT_TRUE(vc.console.key_pending());
    EXPECT_EQ(vc.console.read_key(), 'a');
}

TEST(Console, IdlePollingSleepsUntilTheNextKeyButNotRightAfterADelay) {
    VirtualConsole vc;
    vc.device.key_at(5000, 'k');
    int polls = 0;
    while (!vc.console.key_pending()) ++polls;
    EXPECT_EQ(vc.clock_ms(), 5000);
    EXPECT_GE(polls, 1);  // not the first empty call: that one returns at once
    EXPECT_EQ(vc.console.read_key(), 'k');

    // After a delay the next empty polls again return at once.
    vc.device.key_at(9000, 'm');
    vc.console.delay_ms(10);
    EXPECT_FALSE(vc.console.key_pending());
    EXPECT_EQ(vc.clock_ms(), 5010);
}

TEST(Console, BlockingReadWithNoKeyToComeFailsAtOnce) {
    VirtualConsole vc;
    EXPECT_THROW(vc.console.read_key(), NoKeyToCome);
}

TEST(Console, TonesAreLoggedOnTheVirtualClock) {
    VirtualConsole vc;
    vc.console.delay_ms(5);
    vc.console.tone_start(440);
    vc.console.delay_ms(20);
    vc.console.tone_start(500);  // a new start changes the pitch
    vc.console.delay_ms(10);
    vc.console.tone_stop();
    vc.console.tone_stop();  // stopping a silent speaker adds nothing
    EXPECT_EQ(vc.tones(), (std::vector<ToneRecord>{{5, 25, 440}, {25, 35, 500}}));
}

TEST(Console, DateAndTimeComeFromTheDeviceAndTheTimeRunsWithTheClock) {
    VirtualConsole vc;
    vc.device.set_local_time({2026, 3, 5, 4, 23, 59, 58, 50});
    vc.console.delay_ms(2000);
    int y, mo, d, wd, h, mi, s, hs;
    vc.console.get_date(y, mo, d, wd);
    vc.console.get_time(h, mi, s, hs);
    EXPECT_EQ((std::array{y, mo, d}), (std::array{2026, 3, 5}));
    EXPECT_EQ((std::array{h, mi, s, hs}), (std::array{0, 0, 0, 50}));
}

TEST(Console, ExitProgramEndsWithTheCode) {
    VirtualConsole vc;
    try {
        vc.console.exit_program(3);
        FAIL() << "exit_program returned";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.code, 3);
    }
}

TEST(Console, CursorLinesGiveTheThreeLooks) {
    VirtualConsole vc;
    EXPECT_EQ(vc.console.screen().cursor_look(), CursorLook::Bar);
    vc.console.set_cursor_lines(0, 13);
    EXPECT_EQ(vc.console.screen().cursor_look(), CursorLook::Block);
    vc.console.set_cursor_lines(32, 13);
    EXPECT_EQ(vc.console.screen().cursor_look(), CursorLook::Hidden);
    vc.console.set_cursor_lines(12, 13);
    EXPECT_EQ(vc.console.screen().cursor_look(), CursorLook::Bar);
}

TEST(Console, PresentsOnlyWhenSomethingChangedAndOnlyWhereItWaits) {
    VirtualConsole vc;
    vc.console.write_text("abc");
    EXPECT_EQ(vc.device.presents(), 0);
    vc.console.delay_ms(1);
    EXPECT_EQ(vc.device.presents(), 1);
    vc.console.delay_ms(1);
    vc.console.key_pending();
    EXPECT_EQ(vc.device.presents(), 1);
}

}  // namespace
}  // namespace kroupel
