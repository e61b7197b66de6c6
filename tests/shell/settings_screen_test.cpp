/*
 * Runs settings_screen on a virtual console with scripted keys and a millisecond clock, then
 * checks the cells, the tones, the clock and the Settings left behind. A test queues its keys at
 * chosen times before it opens the box. As ESC is what makes the box return, most tests let it run
 * out of keys and inspect it while it is still open; those that mean to leave call it directly.
 * Toggles reach the caller's Settings at once, so they can be read back even from a box that never
 * closed.
 */
#include "shell/settings_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;

// The high digit is the background and the low one the text: 0x02 is green on black, 0x70 black on
// light grey. GREEN also goes into menu_attribute, and the setting line that is not selected is
// expected in it even when the frame has another colour.
constexpr TextAttribute GREEN = 0x02;
constexpr TextAttribute SELECTED = 0x70;

// Each label fills exactly 15 cells, padded on the left: 8 spaces and 7 characters for the
// letters, 9 and 6 for the sound. The equal width lets a new label cover the old one and keeps the
// right edge of the box in line.
const std::string ARROWS = "Kurzorove sipky";
const std::string LETTERS = "        Z,X,L,P";
const std::string SOUND_ON = "         Zapnut";
const std::string SOUND_OFF = "         Vypnut";

// The settings as start-up leaves them, or with the given flags and the
// labels that go with them.
Settings settings_with(bool letter_keys, bool sound_off) {
    // Flag and label are separate fields, so both are set from the same argument; otherwise the
    // box could open on a label that contradicts its flag.
    Settings s;
    s.letter_keys = letter_keys;
    s.control_label = letter_keys ? "        Z,X,L,P" : "Kurzorove sipky";
    s.sound_off = sound_off;
    s.sound_label = sound_off ? "         Vypnut" : "         Zapnut";
    s.menu_attribute = GREEN;
    return s;
}

// Something like the main menu under the box: every cell filled, in a few
// attributes, with the menu texts on top; the current attribute is then the
// menu bar's, as the main loop hands it over.
void draw_menu_screen(Console& console) {
    // Row 17 gets 0x01 + 3 + 0x20 = 0x24 and row 18 gets 0x05. None of rows 17 to 24 comes out as
    // GREEN or SELECTED, so a cell the box failed to paint cannot pass for one of its own.
    for (int row = 1; row <= 25; ++row) {
        console.set_text_attribute(static_cast<TextAttribute>(0x01 + row % 7 + (row % 3) * 0x10));
        console.move_cursor(1, row);
        // Row 25 stops at column 79, so no character is written into the last cell of the screen.
        // Neighbouring cells differ: row 1 starts with 'a' + 8, which is 'i', and goes on with
        // 'j'.
        for (int column = 1; column <= (row == 25 ? 79 : 80); ++column)
            console.write_char(static_cast<std::uint8_t>('a' + (row * 7 + column) % 26));
    }
    console.set_text_attribute(0x0F);
    console.move_cursor(1, 2);
    console.write_text("╔═══════════════════════════════════════════════════════════════════════════╗"_cp);
    console.set_text_attribute(0x0B);
    console.move_cursor(31, 4);
    console.write_text("Kroupel TOBLI - menu :"_cp);
    console.set_text_attribute(SELECTED);
    console.move_cursor(14, 13);
    console.write_text("ZMENA KLAVES"_cp);
    // This has to stay the last attribute set, because the box draws its frame in the current one
    // and the test of the intact menu expects GREEN there.
    console.set_text_attribute(GREEN);
    console.move_cursor(36, 13);
    console.write_text("TABULKA"_cp);
}

bool inside_box(int column, int row) {
    return column >= 18 && column <= 46 && row >= 17 && row <= 24;
}

// The box as it must read, columns 18 to 46 of rows 17 to 24.
std::vector<std::string> box_rows(const std::string& control_label, const std::string& sound_label) {
    // The rows are UTF-8, so a frame character takes several bytes but one cell. A setting row
    // reaches the full width of 29 only with a 15-cell label: 12 cells before it and 2 after.
    return {
        "╔═══════════════════════════╗",
        "║ Zmena  ovladani  programu ║",
        "║                           ║",
        "║ Ovladani: " + control_label + " ║",
        "║ Zvuk    : " + sound_label + " ║",
        "║                           ║",
        "║ Navrat do menu :      ESC ║",
        "╚═══════════════════════════╝",
    };
}

// Which of the two setting lines is highlighted: 1 steering, 2 sound, 0 when
// the attributes of the lines are not one highlight and one plain line.
int highlighted_line(const VirtualConsole& vc) {
    // Checks the 25 cells of caption and label, 10 + 15. A single odd cell gives false, so a
    // half-painted highlight ends as 0 and not as a selected line.
    auto line_is = [&](int row, TextAttribute attribute) {
        for (int c = 20; c <= 44; ++c)
            if (vc.attribute_at(c, row) != attribute) return false;
        return true;
    };
    if (line_is(20, SELECTED) && line_is(21, GREEN)) return 1;
    if (line_is(21, SELECTED) && line_is(20, GREEN)) return 2;
    return 0;
}

void expect_lines(const VirtualConsole& vc, const std::string& control_label,
                  const std::string& sound_label) {
    EXPECT_EQ(vc.text_at(20, 20, 25), "Ovladani: " + control_label);
    EXPECT_EQ(vc.text_at(20, 21, 25), "Zvuk    : " + sound_label);
}

// Opens the box over the menu screen and runs it until it waits for a key
// that does not come.
void run_box_until_starved(VirtualConsole& vc, Settings& settings) {
    vc.run_until_starved([&] { settings_screen(vc.console, settings); });
}

TEST(SettingsScreen, TheBoxStandsOverAnIntactMainMenu) {
    VirtualConsole vc;
    draw_menu_screen(vc.console);
    // A copy and not a reference, because the box goes on to change the console's own screen.
    const Screen before = vc.console.screen();
    Settings settings = settings_with(false, false);
    run_box_until_starved(vc, settings);

    std::vector<std::string> want = box_rows(ARROWS, SOUND_ON);
    for (int row = 17; row <= 24; ++row)
        EXPECT_EQ(vc.text_at(18, row, 29), want[static_cast<std::size_t>(row - 17)]) << "row " << row;
    for (int row = 17; row <= 24; ++row)
        for (int c = 18; c <= 46; ++c) {
            TextAttribute attribute = row == 20 && c >= 20 && c <= 44 ? SELECTED : GREEN;
            EXPECT_EQ(vc.attribute_at(c, row), attribute) << "column " << c << " row " << row;
        }
    // Covers the 2000 cells of the screen less the 29 * 8 = 232 of the box.
    for (int row = 1; row <= 25; ++row)
        for (int c = 1; c <= 80; ++c)
            if (!inside_box(c, row)) {
                EXPECT_EQ(vc.console.screen().at(c, row), before.at(c, row))
                    << "column " << c << " row " << row;
            }
    EXPECT_TRUE(vc.tones().empty());
}

TEST(SettingsScreen, FrameAndTextsTakeTheAttributeCurrentOnEntry) {
    VirtualConsole vc;
    // Yellow on blue is neither GREEN nor SELECTED, so a frame painted in a fixed colour would
    // show.
    vc.console.set_text_attribute(0x1E);
    Settings settings = settings_with(false, false);
    run_box_until_starved(vc, settings);
    for (int c = 18; c <= 46; ++c) {
        EXPECT_EQ(vc.attribute_at(c, 17), 0x1E) << c;
        EXPECT_EQ(vc.attribute_at(c, 18), 0x1E) << c;
        EXPECT_EQ(vc.attribute_at(c, 23), 0x1E) << c;
        EXPECT_EQ(vc.attribute_at(c, 24), 0x1E) << c;
    }
    for (int row : {20, 21}) {
        EXPECT_EQ(vc.attribute_at(18, row), 0x1E);
        EXPECT_EQ(vc.attribute_at(19, row), 0x1E);
        EXPECT_EQ(vc.attribute_at(45, row), 0x1E);
    }
    // The inside of the setting lines does not follow the entry attribute: columns 20 to 44 are
    // still SELECTED and GREEN.
    EXPECT_EQ(highlighted_line(vc), 1);
}

TEST(SettingsScreen, ShowsTheLabelsOfTheSettingsItOpensWith) {
    struct Case {
        bool letter_keys, sound_off;
        std::string control_label, sound_label;
    };
    for (const Case& c : {Case{0, 0, ARROWS, SOUND_ON}, Case{1, 0, LETTERS, SOUND_ON},
                          Case{0, 1, ARROWS, SOUND_OFF}, Case{1, 1, LETTERS, SOUND_OFF}}) {
        VirtualConsole vc;
        Settings settings = settings_with(c.letter_keys, c.sound_off);
        run_box_until_starved(vc, settings);
        SCOPED_TRACE(c.control_label + "/" + c.sound_label);
        expect_lines(vc, c.control_label, c.sound_label);
        EXPECT_EQ(highlighted_line(vc), 1);
    }
}

TEST(SettingsScreen, EnterTogglesTheSelectedSettingAndClicksAsTheSoundNowIs) {
    struct Case {
        const char* what;
        bool on_sound_line;
        bool letter_keys, sound_off;
        bool want_letter_keys, want_sound_off;
        std::string want_control_label, want_sound_label;
        bool beeps;  // else a 15 ms silent pause
    };
    // The click obeys the sound flag as it is after the toggle. "sound off" is therefore silent
    // although the sound was on when ENTER came, and "sound on" beeps. In the steering rows the
    // flag does not change and decides by itself.
    const Case cases[] = {
        {"letter keys on", false, 0, 0, 1, 0, LETTERS, SOUND_ON, true},
        {"arrow keys back", false, 1, 0, 0, 0, ARROWS, SOUND_ON, true},
        {"letter keys, silent", false, 0, 1, 1, 1, LETTERS, SOUND_OFF, false},
        {"arrow keys, silent", false, 1, 1, 0, 1, ARROWS, SOUND_OFF, false},
        {"sound off", true, 0, 0, 0, 1, ARROWS, SOUND_OFF, false},
        {"sound on", true, 1, 1, 1, 0, LETTERS, SOUND_ON, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualConsole vc;
        Settings settings = settings_with(c.letter_keys, c.sound_off);
        // The box opens on the steering line, so one DOWN reaches the sound line; it is due before
        // the ENTER at 20.
        if (c.on_sound_line) vc.device.extended_key_at(10, SCAN_DOWN);
        vc.device.key_at(20, KEY_ENTER);
        run_box_until_starved(vc, settings);
        EXPECT_EQ(settings.letter_keys, c.want_letter_keys);
        EXPECT_EQ(settings.sound_off, c.want_sound_off);
        EXPECT_EQ(settings.control_label, ShortString<15>(c.want_control_label));
        EXPECT_EQ(settings.sound_label, ShortString<15>(c.want_sound_label));
        expect_lines(vc, c.want_control_label, c.want_sound_label);
        EXPECT_EQ(highlighted_line(vc), c.on_sound_line ? 2 : 1);
        if (c.beeps) {
            // The beep is 200 Hz from 20 to 30 ms, which leaves the clock at 30. The silent pause
            // is longer, 20 + 15 = 35, so the clock tells the two apart as well.
            EXPECT_EQ(vc.tones(), (std::vector<ToneRecord>{{20, 30, 200}}));
            EXPECT_EQ(vc.clock_ms(), 30);
        } else {
            EXPECT_TRUE(vc.tones().empty());
            EXPECT_EQ(vc.clock_ms(), 35);
        }
    }
}

TEST(SettingsScreen, EnterTwiceBringsTheSettingBack) {
    for (bool on_sound_line : {false, true}) {
        SCOPED_TRACE(on_sound_line ? "sound line" : "steering line");
        VirtualConsole vc;
        Settings settings = settings_with(false, false);
        if (on_sound_line) vc.device.extended_key_at(10, SCAN_UP);
        vc.device.key_at(20, KEY_ENTER);
        // Due at 50, after the first click has ended, at 30 with a beep or at 35 in silence.
        vc.device.key_at(50, KEY_ENTER);
        run_box_until_starved(vc, settings);
        EXPECT_FALSE(settings.letter_keys);
        EXPECT_FALSE(settings.sound_off);
        EXPECT_EQ(settings.control_label, ShortString<15>(ARROWS));
        EXPECT_EQ(settings.sound_label, ShortString<15>(SOUND_ON));
        expect_lines(vc, ARROWS, SOUND_ON);
        EXPECT_EQ(highlighted_line(vc), on_sound_line ? 2 : 1);
        // Switching the sound off pauses in silence; switching it on beeps.
        std::vector<ToneRecord> want =
            on_sound_line ? std::vector<ToneRecord>{{50, 60, 200}}
                          : std::vector<ToneRecord>{{20, 30, 200}, {50, 60, 200}};
        EXPECT_EQ(vc.tones(), want);
    }
}

TEST(SettingsScreen, UpAndDownBothSwitchToTheOtherLine) {
    struct Case {
        std::vector<std::uint8_t> scan_codes;
        int want_line;
    };
    const Case cases[] = {
        {{SCAN_UP}, 2},
        {{SCAN_DOWN}, 2},
        {{SCAN_UP, SCAN_UP}, 1},
        {{SCAN_DOWN, SCAN_DOWN}, 1},
        {{SCAN_UP, SCAN_DOWN}, 1},
        {{SCAN_DOWN, SCAN_UP, SCAN_DOWN}, 2},
    };
    for (const Case& c : cases) {
        VirtualConsole vc;
        vc.console.set_text_attribute(GREEN);
        Settings settings = settings_with(false, false);
        std::int64_t t = 10;
        // The time grows before it is used, so the first key is due at 20 and the others follow 10
        // ms apart.
        for (std::uint8_t scan : c.scan_codes) vc.device.extended_key_at(t += 10, scan);
        run_box_until_starved(vc, settings);
        EXPECT_EQ(highlighted_line(vc), c.want_line) << c.scan_codes.size() << " keys";
        expect_lines(vc, ARROWS, SOUND_ON);
        // The blanks beside the bar keep the entry attribute, so moving it must not paint past its
        // ends.
        EXPECT_EQ(vc.attribute_at(19, 20), GREEN);
        EXPECT_EQ(vc.attribute_at(45, 21), GREEN);
        EXPECT_TRUE(vc.tones().empty());  // moving makes no sound
    }
}

TEST(SettingsScreen, EscLeavesWithAClickAsTheSoundIsAtThatMoment) {
    struct Case {
        const char* what;
        bool sound_off;
        bool toggle_sound_first;
        std::vector<ToneRecord> want_tones;
        std::int64_t want_clock_ms;
    };
    // Each click delays the next key. In the third row ENTER and ESC both pause, 10 + 15 + 15 =
    // 40; in the fourth both beep, 10 + 10 + 10 = 30.
    const Case cases[] = {
        {"sound on", 0, false, {{10, 20, 200}}, 20},
        {"sound off", 1, false, {}, 25},
        {"sound just switched off", 0, true, {}, 40},
        {"sound just switched on", 1, true, {{10, 20, 200}, {20, 30, 200}}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualConsole vc;
        draw_menu_screen(vc.console);
        vc.console.set_text_attribute(GREEN);
        Settings settings = settings_with(false, c.sound_off);
        if (c.toggle_sound_first) {
            vc.device.extended_key_at(10, SCAN_DOWN);
            vc.device.key_at(10, KEY_ENTER);
        }
        vc.device.key_at(10, KEY_ESC);
        settings_screen(vc.console, settings);
        EXPECT_EQ(vc.tones(), c.want_tones);
        EXPECT_EQ(vc.clock_ms(), c.want_clock_ms);
        // ESC has been taken from the queue, so the caller does not meet it again.
        EXPECT_FALSE(vc.console.key_pending());
        // The box stays until the main loop clears the screen.
        EXPECT_EQ(vc.text_at(18, 17, 29), "╔═══════════════════════════╗");
        EXPECT_EQ(vc.console.text_attribute(), GREEN);
    }
}

TEST(SettingsScreen, EveryOpeningStartsOnTheSteeringLine) {
    VirtualConsole vc;
    Settings settings = settings_with(false, false);
    vc.device.extended_key_at(10, SCAN_DOWN);
    vc.device.key_at(20, KEY_ESC);
    settings_screen(vc.console, settings);
    // The first visit ended at 30, after the click of its ESC. This key has to be due later than
    // the second opening, because keys already waiting then are dropped.
    vc.device.key_at(100, KEY_ENTER);
    run_box_until_starved(vc, settings);
    // Had the selection stayed on the sound line, this ENTER would have switched the sound off
    // instead.
    EXPECT_TRUE(settings.letter_keys);
    EXPECT_FALSE(settings.sound_off);
    EXPECT_EQ(highlighted_line(vc), 1);
}

TEST(SettingsScreen, OtherKeysChangeNothingAndDoNotLeave) {
    VirtualConsole vc;
    Settings settings = settings_with(false, false);
    std::int64_t t = 10;
    // An extended key is read as KEY_EXTENDED followed by its scan code, so the box has to take
    // both and ignore them as a pair.
    for (std::uint8_t scan : {SCAN_LEFT, SCAN_RIGHT, SCAN_HOME, SCAN_END, SCAN_DELETE,
                              SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_INSERT, SCAN_F1, SCAN_F10})
        vc.device.extended_key_at(t += 10, scan);
    // 'P' has the code 0x50, which is also the scan code of the down arrow, so it would move the
    // bar if the box did not tell plain keys from extended ones.
    vc.device.keys_at(t += 10, "azZP5 0x\b\t");
    run_box_until_starved(vc, settings);
    EXPECT_FALSE(settings.letter_keys);
    EXPECT_FALSE(settings.sound_off);
    EXPECT_EQ(settings.control_label, ShortString<15>(ARROWS));
    EXPECT_EQ(settings.sound_label, ShortString<15>(SOUND_ON));
    expect_lines(vc, ARROWS, SOUND_ON);
    EXPECT_EQ(highlighted_line(vc), 1);
    EXPECT_TRUE(vc.tones().empty());
    EXPECT_EQ(vc.keys_to_come(), 0u);  // all were read, and the box still waits
}

TEST(SettingsScreen, KeysPressedBeforeTheBoxAreDiscarded) {
    VirtualConsole vc;
    Settings settings = settings_with(false, false);
    // If obeyed, these keys would switch the letter keys on, move down, switch the sound off and
    // leave.
    vc.device.key_at(0, KEY_ENTER);
    vc.device.extended_key_at(0, SCAN_DOWN);
    vc.device.key_at(0, KEY_ENTER);
    vc.device.key_at(0, KEY_ESC);
    // Makes sure that keys really are waiting; otherwise the checks below would hold without
    // anything having been discarded.
    ASSERT_TRUE(vc.console.key_pending());
    run_box_until_starved(vc, settings);
    EXPECT_FALSE(settings.letter_keys);
    EXPECT_FALSE(settings.sound_off);
    expect_lines(vc, ARROWS, SOUND_ON);
    EXPECT_EQ(highlighted_line(vc), 1);
    EXPECT_TRUE(vc.tones().empty());
}

}  // namespace
}  // namespace kroupel
