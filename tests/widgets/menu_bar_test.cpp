/*
 * Runs the menu bar on queued keys and checks where the highlight stands, what the call returns
 * and how the items spread over the row. A test sets up a MenuRun, may change its items and queue
 * keys, and then calls run(), which ends when the bar returns or waits with no key left. Leaving
 * out Enter and ESC lets a test look at the bar while it is still open.
 */
#include "widgets/menu_bar.h"

#include <gtest/gtest.h>

#include "console/key_codes.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;

MenuItems default_items() {
    // Slots count from 1 while the array of texts counts from 0. The sixth slot stays empty, so
    // the bar must work out how many are in use.
    MenuItems items{};
    const char* texts[] = {"HRA", "ZMENA KLAVES", "TABULKA", "INSTRUKCE", "KONEC"};
    for (int i = 1; i <= 5; ++i) items[i] = texts[i - 1];
    return items;
}

struct MenuRun {
    VirtualConsole vc;
    MenuItems items = default_items();
    // No slot has this number, so a selection left unset shows up.
    std::uint8_t selection = 99;
    bool accepted = false;
    bool returned = false;

    // Runs the bar on the keys scheduled so far; stops when it returns or
    // waits for a key that will not come.
    void run() {
        // When the wait throws, accepted and returned stay false, which is how a test tells an
        // open bar from one that was left.
        try {
            accepted = run_menu_bar(vc.console, items, selection, GREEN_ON_BLACK);
            returned = true;
        } catch (const NoKeyToCome&) {
        }
    }
    // The slots shown highlighted on row 13, by the start column of their text.
    std::vector<int> highlighted_columns() const {
        std::vector<int> columns;
        // Keeps a column only where the highlight begins, so one highlighted item gives one entry.
        // Column 1 is tested first because it has no left neighbour to ask.
        for (int c = 1; c <= 80; ++c)
            if (vc.attribute_at(c, MENU_ROW) == HIGHLIGHT &&
                (c == 1 || vc.attribute_at(c - 1, MENU_ROW) != HIGHLIGHT))
                columns.push_back(c);
        return columns;
    }
};

TEST(MenuBar, DefaultItemsSpreadOverRow13WithSlot1Highlighted) {
    MenuRun m;
    m.run();
    EXPECT_FALSE(m.returned);
    EXPECT_EQ(m.vc.row_text(MENU_ROW),
              "HRA          ZMENA KLAVES          TABULKA          INSTRUKCE          KONEC    ");
    // The texts take 3 + 12 + 7 + 9 + 5 = 36 cells, and (78 - 36) / 4 is 10 with 2 left over. Slot
    // 2 therefore starts at 1 + 3 + 10 = 14, and the last item ends at 76, two short of 78.
    for (int start : {1, 14, 36, 53, 72}) EXPECT_NE(m.vc.char_at(start, MENU_ROW), ' ') << start;
    EXPECT_EQ(m.vc.char_at(76, MENU_ROW), 'C');
    EXPECT_EQ(m.highlighted_columns(), std::vector<int>{1});
    EXPECT_EQ(m.vc.attribute_at(14, MENU_ROW), GREEN_ON_BLACK);
    EXPECT_EQ(m.vc.console.text_attribute(), HIGHLIGHT) << "slot 1 was drawn last";
}

TEST(MenuBar, KeysMoveTheHighlight) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> scan_codes;
        int highlighted_column;
    };
    // Wrapping to the left must land on slot 5 at column 72, not on the empty sixth slot.
    const Case cases[] = {
        {"Right", {SCAN_RIGHT}, 14},
        {"Right twice", {SCAN_RIGHT, SCAN_RIGHT}, 36},
        {"Left on slot 1 wraps to the last", {SCAN_LEFT}, 72},
        {"Right on the last wraps to slot 1", {SCAN_END, SCAN_RIGHT}, 1},
        {"End", {SCAN_END}, 72},
        {"Home", {SCAN_END, SCAN_HOME}, 1},
        {"Home on slot 1", {SCAN_HOME}, 1},
        {"End on the last", {SCAN_END, SCAN_END}, 72},
        {"Up and Down do nothing", {SCAN_RIGHT, SCAN_UP, SCAN_DOWN}, 14},
        {"Delete, PgUp, F1 do nothing", {SCAN_DELETE, SCAN_PAGE_UP, SCAN_F1}, 1},
    };
    for (const Case& c : cases) {
        MenuRun m;
        for (std::uint8_t code : c.scan_codes) m.vc.device.extended_key_at(0, code);
        m.run();
        EXPECT_FALSE(m.returned) << c.name;
        EXPECT_EQ(m.highlighted_columns(), std::vector<int>{c.highlighted_column}) << c.name;
    }
}

TEST(MenuBar, PlainKeysOtherThanEnterAndEscAreIgnored) {
    MenuRun m;
    // Puts the highlight on slot 2; a plain 77 taken for Right would carry it on to column 36.
    m.vc.device.extended_key_at(0, SCAN_RIGHT);
    m.vc.device.keys_at(0, "aZ 1\t\x08");
    m.vc.device.key_at(0, 72);   // the code of Up, but as a plain key
    m.vc.device.key_at(0, 77);   // the code of Right, as a plain key
    m.run();
    EXPECT_FALSE(m.returned);
    EXPECT_EQ(m.highlighted_columns(), std::vector<int>{14});
}

TEST(MenuBar, EnterAndEscReturnTheHighlightedSlotWithNothingHighlighted) {
    for (auto [key, accepted] : {std::pair{KEY_ENTER, true}, std::pair{KEY_ESC, false}}) {
        MenuRun m;
        m.vc.device.extended_key_at(0, SCAN_LEFT);
        // Two Lefts go from slot 1 to 5 and then to 4, a result that neither end of the bar would
        // give.
        m.vc.device.extended_key_at(0, SCAN_LEFT);
        m.vc.device.key_at(0, key);
        m.vc.device.key_at(0, 'x');  // not read: the bar returns before it
        m.run();
        ASSERT_TRUE(m.returned);
        EXPECT_EQ(m.selection, 4);
        EXPECT_EQ(m.accepted, accepted);
        EXPECT_TRUE(m.highlighted_columns().empty());
        EXPECT_EQ(m.vc.console.text_attribute(), GREEN_ON_BLACK);
        EXPECT_TRUE(m.vc.console.key_pending());
    }
}

TEST(MenuBar, EveryCallStartsOnSlot1) {
    MenuRun m;
    m.selection = 5;
    m.vc.device.key_at(0, KEY_ENTER);
    m.run();
    ASSERT_TRUE(m.returned);
    EXPECT_EQ(m.selection, 1);
}

TEST(MenuBar, RemainderOfTheSpreadStaysAtTheRightEnd) {
    MenuRun m;
    // Clears slots 4 and 5 as well, which would otherwise count towards the spread.
    m.items = MenuItems{};
    m.items[1] = "AB";
    m.items[2] = "CDE";
    m.items[3] = "F";
    // total 6, gap (78 - 6) / 2 = 36: columns 1, 39, 78.
    m.run();
    EXPECT_EQ(m.vc.char_at(1, MENU_ROW), 'A');
    EXPECT_EQ(m.vc.char_at(39, MENU_ROW), 'C');
    EXPECT_EQ(m.vc.char_at(78, MENU_ROW), 'F');
}

TEST(MenuBar, BrokenPreconditionsNeitherDivideByZeroNorLeaveRow13) {
    // The spread divides by the number of items less one, which would be 0 for a single item and
    // -1 for none.
    for (int items_in_use : {0, 1}) {
        MenuRun m;
        m.items = MenuItems{};
        if (items_in_use == 1) m.items[1] = "JEDINA";
        m.vc.device.extended_key_at(0, SCAN_LEFT);
        m.vc.device.extended_key_at(0, SCAN_RIGHT);
        m.vc.device.extended_key_at(0, SCAN_END);
        m.vc.device.key_at(0, KEY_ENTER);
        m.run();
        ASSERT_TRUE(m.returned) << items_in_use;
        EXPECT_EQ(m.selection, 1);
        for (int row = 1; row <= 25; ++row) {
            if (row != MENU_ROW) {
                EXPECT_EQ(m.vc.trimmed_row(row), "") << row;
            }
        }
    }
}

TEST(MenuBar, FullLengthItemsStayInsideTheRow) {
    MenuRun m;
    // Six items of 12 with one blank between them start 13 columns apart: 1, 14, 27, 40, 53 and
    // 66.
    for (int i = 1; i <= 6; ++i) m.items[i] = std::string(12, char('A' + i - 1));
    m.vc.device.extended_key_at(0, SCAN_END);
    m.run();
    // total 72, gap 1: the last item stands on columns 66 to 77.
    EXPECT_EQ(m.vc.text_at(66, MENU_ROW, 13), "FFFFFFFFFFFF ");
    EXPECT_EQ(m.highlighted_columns(), std::vector<int>{66});
    EXPECT_EQ(m.vc.trimmed_row(MENU_ROW + 1), "");
}

}  // namespace
}  // namespace kroupel
