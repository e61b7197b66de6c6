/*
 * Types a prepared run of keys into a virtual console, calls edit_line and compares what is left:
 * the text, the cursor, the row's cells and attributes, and the accepted flag. The sequences are
 * built with keys() and queued by schedule() before the call, because edit_line does not come back
 * until it has read Enter or ESC. Cells filled beforehand show whether the field was redrawn,
 * since a redraw wipes the dots behind the text.
 */
#include "widgets/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_codes.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;

// The flag is part of the key's identity, so one number can mean two keys: {false, 13} is Enter,
// {true, 13} is not.
struct Key {
    bool extended;
    std::uint8_t code;
};

constexpr Key HOME{true, SCAN_HOME}, END{true, SCAN_END}, LEFT{true, SCAN_LEFT},
    RIGHT{true, SCAN_RIGHT}, DEL{true, SCAN_DELETE}, UP{true, SCAN_UP}, DOWN{true, SCAN_DOWN},
    INS{true, SCAN_INSERT}, F1{true, SCAN_F1}, F10{true, SCAN_F10}, PGUP{true, SCAN_PAGE_UP},
    PGDN{true, SCAN_PAGE_DOWN};
constexpr Key BKSP{false, KEY_BACKSPACE}, ENTER{false, KEY_ENTER}, ESC{false, KEY_ESC},
    TAB{false, KEY_TAB};

void add(std::vector<Key>& out, const Key& key) { out.push_back(key); }
void add(std::vector<Key>& out, std::string_view plain) {
    for (char ch : plain) out.push_back(Key{false, static_cast<std::uint8_t>(ch)});
}
// The fold over the comma runs left to right, so keys come out in the order written: keys("ABC",
// HOME, "X", ENTER) gives six. A literal goes to the string_view overload, one plain key for each
// character, and a Key to the other.
template <class... Parts>
std::vector<Key> keys(const Parts&... parts) {
    std::vector<Key> out;
    (add(out, parts), ...);
    return out;
}

// One key a millisecond, as typed: more than 15 at once would not all fit
// in the keyboard buffer.
void schedule(VirtualDevice& device, const std::vector<Key>& sequence) {
    std::int64_t at_ms = 0;
    for (Key key : sequence) {
        if (key.extended)
            device.extended_key_at(at_ms++, key.code);
        else
            device.key_at(at_ms++, key.code);
    }
}

constexpr int X = 30, Y = 7;
// What the row shows from column X - 1 before the call: a marker left of the
// field, dots on the 11 cells every redraw blanks, and three cells it keeps.
constexpr const char* ROW_BEFORE = "<...........###";

TEST(LineEditor, KeySequences) {
    struct Case {
        const char* what;
        const char* initial;
        std::uint16_t max_len;
        std::vector<Key> keys;
        // Compared after the call, so the ESC cases expect the single space that replaces whatever
        // was typed or passed in.
        const char* text;
        int cursor;       // column after the call, relative to X
        // Dots still standing mean that nothing redrew the field. An insert into "AC" leaves "ABC"
        // and eight blanks, 11 cells in all, while moves alone keep the nine dots behind "AB".
        const char* row;  // 15 cells from X - 1
        bool accepted;
    };
    // The longest case, step by step: K is refused at ten characters, Home and Delete leave
    // BCDEFGHIJ, End and Backspace BCDEFGHI, Left and Backspace take out H, Right steps behind I,
    // and Z goes to the end. That is BCDEFGIZ with the cursor at 8.
    const Case cases[] = {
        {"ABC Home X", "", 10, keys("ABC", HOME, "X", ENTER), "XABC", 1, "<XABC       ###", true},
        {"initial text shown, rest of the row kept", "HELLO", 10, keys(ENTER), "HELLO", 5,
         "<HELLO......###", true},
        {"Backspace at x redraws nothing", "AB", 10, keys(HOME, BKSP, ENTER), "AB", 0,
         "<AB.........###", true},
        {"Delete at the end redraws nothing", "AB", 10, keys(DEL, ENTER), "AB", 2,
         "<AB.........###", true},
        {"Right at the end, Left at x do nothing", "AB", 10, keys(RIGHT, HOME, LEFT, ENTER), "AB",
         0, "<AB.........###", true},
        {"after Left at x a key goes in front", "AB", 10, keys(HOME, LEFT, "Z", ENTER), "ZAB", 1,
         "<ZAB        ###", true},
        {"after Right at the end a key goes behind", "AB", 10, keys(RIGHT, "C", ENTER), "ABC", 3,
         "<ABC        ###", true},
        {"moves alone keep the row", "AB", 10, keys(LEFT, LEFT, RIGHT, HOME, END, ENTER), "AB", 2,
         "<AB.........###", true},
        {"insert in the middle", "AC", 10, keys(LEFT, "B", ENTER), "ABC", 2, "<ABC        ###",
         true},
        {"Delete in the middle", "ABC", 10, keys(HOME, RIGHT, DEL, ENTER), "AC", 1,
         "<AC         ###", true},
        {"Delete at x is the first change", "AB", 10, keys(HOME, DEL, ENTER), "B", 0,
         "<B          ###", true},
        {"Backspace at the end", "ABC", 10, keys(BKSP, ENTER), "AB", 2, "<AB         ###", true},
        {"Backspace in the middle", "ABC", 10, keys(LEFT, BKSP, ENTER), "AC", 1,
         "<AC         ###", true},
        {"eleventh printable ignored with max 10", "", 10, keys("ABCDEFGHIJK", ENTER),
         "ABCDEFGHIJ", 10, "<ABCDEFGHIJ ###", true},
        {"editing keys still work on a full text", "", 10,
         keys("ABCDEFGHIJK", HOME, DEL, END, BKSP, LEFT, BKSP, RIGHT, "Z", ENTER), "BCDEFGIZ", 8,
         "<BCDEFGIZ   ###", true},
        {"a full text takes no key in the middle either", "ABCDEFGHIJ", 10, keys(LEFT, "K", ENTER),
         "ABCDEFGHIJ", 9, "<ABCDEFGHIJ.###", true},
        {"max 3", "", 3, keys("ABCD", ENTER), "ABC", 3, "<ABC        ###", true},
        {"Enter on an empty text", "", 10, keys(ENTER), "", 0, "<...........###", true},
        {"ESC after typing keeps the typed text on screen", "", 10, keys("AB", ESC), " ", 2,
         "<AB         ###", false},
        {"ESC at once", "AB", 10, keys(HOME, ESC), " ", 0, "<AB.........###", false},
        {"space and tilde are printable", "", 10, keys(" ~!", ENTER), " ~!", 3,
         "<" " ~!        ###", true},
        // Up is scan code 72 ('H'), Down 80 ('P'), Insert 82 ('R'), F1 59 (';'),
        // Alt+] 27: none may count as a character, an Enter or an ESC.
        {"keys with no effect", "AB", 10,
         keys(HOME, TAB, UP, DOWN, INS, F1, F10, PGUP, PGDN, Key{true, 27}, Key{true, 14},
              Key{true, 13}, Key{false, 1}, Key{false, 10}, Key{false, 31}, Key{false, 127},
              Key{false, 200}, Key{false, 255}, ENTER),
         "AB", 0, "<AB.........###", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualConsole vc;
        vc.console.move_cursor(X - 1, Y);
        vc.console.write_text(ROW_BEFORE);
        // Queued first, since the call below reads the keys itself. Each case ends in Enter or
        // ESC, without which it would not return.
        schedule(vc.device, c.keys);
        ShortString<255> text(c.initial);
        // Starts as the opposite of the expected value, so a call that leaves it unset fails the
        // check.
        bool accepted = !c.accepted;
        edit_line(vc.console, X, Y, text, c.max_len, accepted);
        EXPECT_EQ(text.view(), c.text);
        EXPECT_EQ(vc.console.cursor_column(), X + c.cursor);
        EXPECT_EQ(vc.console.cursor_row(), Y);
        EXPECT_EQ(vc.text_at(X - 1, Y, 15), c.row);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(vc.trimmed_row(Y - 1), "");
        EXPECT_EQ(vc.trimmed_row(Y + 1), "");
    }
}

TEST(LineEditor, WritesInTheCurrentAttributeAndLeavesTheCursorShape) {
    VirtualConsole vc;
    vc.console.set_cursor_lines(0, 13);
    vc.console.move_cursor(39, 13);
    // Written before the colour changes, so 0x0C on these cells later can only come from the
    // editor.
    vc.console.write_text("..........");
    vc.console.set_text_color(12);
    schedule(vc.device, keys("AB", ENTER));
    ShortString<255> text;
    bool accepted = false;
    edit_line(vc.console, 39, 13, text, 10, accepted);
    // Eleven cells although the text has two letters: with a limit of 10 the redraw reaches column
    // 49 and blanks what the text does not fill.
    for (int column = 39; column <= 49; ++column)
        EXPECT_EQ(vc.attribute_at(column, 13), 0x0C) << column;
    EXPECT_EQ(vc.attribute_at(50, 13), 0x07);
    EXPECT_EQ(vc.console.screen().cursor_start_line, 0);
    EXPECT_EQ(vc.console.screen().cursor_end_line, 13);
    EXPECT_EQ(vc.console.text_attribute(), 0x0C);
}

TEST(LineEditor, ReadsNothingAfterTheKeyThatEndsIt) {
    for (Key last : {ENTER, ESC}) {
        VirtualConsole vc;
        vc.device.key_at(0, 'A');  // all typed ahead
        vc.device.key_at(0, last.code);
        vc.device.key_at(0, 'B');
        vc.device.extended_key_at(0, SCAN_LEFT);
        ShortString<255> text;
        bool accepted = false;
        edit_line(vc.console, 39, 13, text, 10, accepted);
        ASSERT_TRUE(vc.console.key_pending());
        EXPECT_EQ(vc.console.read_key(), 'B');
        // An extended key takes two reads, a 0 and then its scan code, so the Left is still whole
        // in the queue.
        EXPECT_EQ(vc.console.read_key(), 0);
        EXPECT_EQ(vc.console.read_key(), SCAN_LEFT);
    }
}

TEST(LineEditor, WaitsForEnterOrEsc) {
    VirtualConsole vc;
    schedule(vc.device, keys("AB", HOME));
    ShortString<255> text;
    bool accepted = true;
    // No Enter or ESC is queued, so the call ends up waiting and the helper stops it there. Text
    // and cursor are already up to date, since each key takes effect as it is read.
    vc.run_until_starved([&] { edit_line(vc.console, 39, 13, text, 10, accepted); });
    EXPECT_EQ(text.view(), "AB");
    EXPECT_EQ(vc.console.cursor_column(), 39);
}

}  // namespace
}  // namespace kroupel
