/*
 * Pins down how the console writes, scrolls, colours, reads keys, sounds tones and keeps time,
 * using a virtual device whose clock moves by delays, key waits and declared work instead of real
 * time. Each test builds its own console, so no screen, seed or clock carries over. Keys are
 * scheduled on the device by their time in milliseconds, then the console is driven and its cells,
 * tone log or clock are compared. The timing tests depend on the order of calls: one more delay or
 * clock reading can change the expected numbers.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/key_codes.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;

// A seed of 0 stepped by seed * 134775813 + 1, with its upper 16 bits taken modulo n, gives these
// values. The second step makes 134775814, whose upper half is 2056, and 2056 mod 19 is 4. The
// order of the calls matters, as each one moves the seed on.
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
    // Filling column 80 moves the cursor on at once, without waiting for a next character, hence
    // (1,6) and not (80,5).
    vc.console.write_text(std::string(80, 'x'));
    EXPECT_EQ(vc.console.cursor_column(), 1);
    EXPECT_EQ(vc.console.cursor_row(), 6);
    vc.console.move_cursor(79, 7);
    vc.console.write_text("abc");
    EXPECT_EQ(vc.text_at(79, 7, 2), "ab");
    EXPECT_EQ(vc.char_at(1, 8), 'c');
    EXPECT_EQ(vc.console.cursor_column(), 2);
}

TEST(Console, WritingPastTheLastCellScrollsUpOneRow) {
    VirtualConsole vc;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        vc.console.move_cursor(1, row);
        // Row r gets the r-th letter, 'a' to 'y', so after one scroll row r must show the letter
        // of row r + 1, which is 'a' + r.
        vc.console.write_char(static_cast<std::uint8_t>('a' + row - 1));
    }
    vc.console.set_text_attribute(0x1E);
    vc.console.move_cursor(79, 25);
    // The y fills the last cell and causes the scroll, so x and y end on row 24 and z lands at
    // (1,25).
    vc.console.write_text("xyz");
    // Row 1 is gone, every other row one up, and the new last row blank in
    // the current attribute but for the character written after the scroll.
    for (int row = 1; row < SCREEN_ROWS; ++row)
        EXPECT_EQ(vc.char_at(1, row), 'a' + row) << "row " << row;
    EXPECT_EQ(vc.text_at(79, 24, 2), "xy");
    EXPECT_EQ(vc.trimmed_row(25), "z");
    EXPECT_EQ(vc.attribute_at(80, 25), 0x1E);
    EXPECT_EQ(vc.console.cursor_column(), 2);
    EXPECT_EQ(vc.console.cursor_row(), 25);
}

TEST(Console, MoveCursorOffTheScreenIsIgnored) {
    VirtualConsole vc;
    vc.console.move_cursor(10, 10);
    // Each limit is passed by one while the other coordinate is valid, then both are wrong; the
    // cursor must be neither clamped nor moved in part.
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

    Screen left_behind;
    // The first cell gets a colour of its own, so taking the attribute from (1,1) instead of the
    // cursor's cell would show up.
    left_behind.at(1, 1).attribute = 0x4F;
    left_behind.cursor_column = 7;
    left_behind.cursor_row = 3;
    left_behind.at(7, 3).attribute = 0x9E;  // blinking yellow on blue
    VirtualDevice device;
    Console console(device, left_behind);
    // 0x9E without its blink bit 0x80 is 0x1E.
    EXPECT_EQ(console.text_attribute(), 0x1E);
}

TEST(Console, TextColorKeepsTheBackgroundAndSetsBlinkAbove15) {
    struct Case {
        TextAttribute before;
        int color;
        TextAttribute after;
    };
    // The background bits 0x70 survive, the low four bits of the colour replace the foreground,
    // and blink is set anew from the colour: 0x30 with 16 gives 0x30 + 0x80 = 0xB0, while 0x8F
    // with 10 loses its blink and gives 0x0A.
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
    // The 0 announces an extended key. If nothing were reported as pending after it, a polling
    // caller would leave the scan code behind, to be taken for a key later.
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
    // The loop ends because a later empty poll moves the clock straight to the next key's time;
    // otherwise it would spin forever, since the polls that return at once take no virtual time.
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
    // With no key scheduled a blocking wait could never end on a virtual clock, so the exception
    // turns a hang into a failed test.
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
    // Each record holds start, end and pitch: the second start closes the first tone at 5 + 20 =
    // 25, and the new one runs to 35.
    EXPECT_EQ(vc.tones(), (std::vector<ToneRecord>{{5, 25, 440}, {25, 35, 500}}));
}

// A device on which every reading of the clock finds the program's own work
// has taken work_us: the virtual clock alone never moves while it computes.
struct WorkingDevice : VirtualDevice {
    std::int64_t work_us = 0;
    std::int64_t now_us() override {
        // Spent before the reading, so the time returned already includes this work.
        spend_us(work_us);
        return VirtualDevice::now_us();
    }
};

TEST(Console, ShortWorkBetweenDelaysIsTakenOffTheNextDelay) {
    // Four readings of the clock a step: each tone edge and each delay.
    struct Case {
        std::int64_t work_us;
        std::int64_t step_ms, click_ms;
    };
    // At 2000 us a step holds 4 * 2 = 8 ms of work and must still last 280 ms. At 6000 us the
    // click also spans the readings for its delay and its end, 10 + 12 = 22 ms, and the step all
    // four, 280 + 24 = 304 ms.
    for (Case c : {Case{0, 280, 10}, Case{1000, 280, 10}, Case{2000, 280, 10},
                   // Work of 5 ms or more is not caught up: each edge and delay
                   // starts when the work before it is done.
                   Case{6000, 280 + 4 * 6, 10 + 2 * 6}}) {
        SCOPED_TRACE(c.work_us);
        WorkingDevice device;
        device.work_us = c.work_us;
        Console console(device);
        for (int step = 0; step < 5; ++step) {
            console.tone_start(400);
            console.delay_ms(10);
            console.tone_stop();
            console.delay_ms(270);
        }
        const auto& tones = device.tones();
        ASSERT_EQ(tones.size(), 5u);
        for (std::size_t k = 0; k < tones.size(); ++k)
            EXPECT_EQ(tones[k].length_ms(), c.click_ms) << k;
        for (std::size_t k = 1; k < tones.size(); ++k)
            EXPECT_EQ(tones[k].start_ms - tones[k - 1].start_ms, c.step_ms) << k;
    }
}

TEST(Console, TimeBlockedForAKeyIsNotTakenOffTheNextDelay) {
    // A key 2 ms after a delay ended, waited for by a read or by idle
    // polling, with or without a little work of the program's own.
    for (bool by_polling : {false, true}) {
        for (std::int64_t work_us : {0, 300}) {
            SCOPED_TRACE(::testing::Message() << (by_polling ? "polling" : "read") << ", work "
                                              << work_us);
            WorkingDevice device;
            Console console(device);
            console.delay_ms(850);
            device.work_us = work_us;
            device.key_at(device.clock_ms() + 2, 'a');
            std::int64_t key_ms = device.clock_ms() + 2;
            if (by_polling)
                while (!console.key_pending()) {
                }
            console.read_key();
            console.tone_start(400);
            console.delay_ms(10);
            console.tone_stop();
            console.delay_ms(270);
            ASSERT_EQ(device.tones().size(), 1u);
            EXPECT_EQ(device.tones()[0].start_ms, key_ms);
            // A 2 ms wait counted as work would shorten the click to 8 ms.
            EXPECT_EQ(device.tones()[0].length_ms(), 10);
            // The next delay starts from the key, and its end is exact.
            device.work_us = 0;
            EXPECT_EQ(device.clock_ms(), key_ms + 280);
        }
    }
}

TEST(Console, DateAndTimeComeFromTheDeviceAndTheTimeRunsWithTheClock) {
    VirtualConsole vc;
    vc.device.set_local_time({2026, 3, 5, 4, 23, 59, 58, 50});
    vc.console.delay_ms(2000);
    int y, mo, d, wd, h, mi, s, hs;
    vc.console.get_date(y, mo, d, wd);
    vc.console.get_time(h, mi, s, hs);
    // Two seconds after 23:59:58.50 is 00:00:00.50, but the date is expected to stay as it was
    // set. The weekday is read and not compared.
    EXPECT_EQ((std::array{y, mo, d}), (std::array{2026, 3, 5}));
    EXPECT_EQ((std::array{h, mi, s, hs}), (std::array{0, 0, 0, 50}));
}

TEST(Console, ExitProgramEndsWithTheCode) {
    VirtualConsole vc;
    try {
        vc.console.exit_program(3);
        // Reached only when the call returns, since in these tests the end of the program arrives
        // as an exception.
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
    // Nothing was written since the last present, so neither this delay nor the poll after it may
    // add one.
    vc.console.delay_ms(1);
    vc.console.key_pending();
    EXPECT_EQ(vc.device.presents(), 1);
}

}  // namespace
}  // namespace kroupel
