// What the window and the page redraw, and when they wake for a blink.
#include "frontends/picture/picture_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kroupel {
namespace {

// The first member is for blinking text, the second for the cursor; true means shown.
constexpr BlinkPhase ALL_SHOWN{true, true};
constexpr BlinkPhase TEXT_HIDDEN{false, true};
constexpr BlinkPhase CURSOR_OFF{true, false};
// Bit 7 is the blink, bits 4 to 6 the background (0, black) and the low four bits the foreground
// (15, white).
constexpr TextAttribute BLINKING_WHITE = 0x8F;

Screen blank_screen() {
    Screen screen;
    screen.cursor_start_line = 32;  // hidden
    return screen;
}

// The cells a damage covers, as "column,row" spans of each row.
std::vector<std::vector<int>> spans(const PictureDamage& damage) {
    // Rows count from 1 on the screen but from 0 in damage.rows. A row holds a single span, so
    // changes at columns 5 and 70 of row 3 come out as {3, 5, 70}, the untouched cells between
    // them included.
    std::vector<std::vector<int>> result;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        const RowSpan& span = damage.rows[std::size_t(row - 1)];
        if (!span.empty()) result.push_back({row, span.first_column, span.last_column});
    }
    return result;
}

TEST(PictureChanges, RedrawsWhatChangedAndWhatABlinkChangesWhereItShows) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> before;  // the screen drawn first, at ALL_SHOWN
        std::function<void(Screen&)> after;   // then changed so
        BlinkPhase phase;                     // and drawn at
        std::vector<std::vector<int>> drawn;  // {row, first, last}
    };
    auto nothing = [](Screen&) {};
    auto visible_cursor_at = [](int column, int row) {
        // Captures by copy, because the returned function runs after column and row have gone out
        // of scope.
        return [=](Screen& s) {
            s.cursor_start_line = 12;
            s.cursor_column = column;
            s.cursor_row = row;
        };
    };
    // Damage is expected only where pixels differ. Attribute 0xF7 blinks with foreground 7 on
    // background 7, so hiding the text changes nothing, just as with a space. A moved cursor
    // damages both the cell it left and the one it reached.
    const Case cases[] = {
        {"nothing changed", nothing, nothing, ALL_SHOWN, {}},
        {"one cell", nothing, [](Screen& s) { s.at(5, 3).ch = 'A'; }, ALL_SHOWN, {{3, 5, 5}}},
        {"the same character written again", [](Screen& s) { s.at(5, 3).ch = 'A'; },
         [](Screen& s) { s.at(5, 3).ch = 'A'; }, ALL_SHOWN, {}},
        {"two cells of a row: one span", nothing,
         [](Screen& s) { s.at(5, 3).ch = 'A', s.at(70, 3).ch = 'B', s.at(1, 25).ch = 'C'; }, ALL_SHOWN,
         {{3, 5, 70}, {25, 1, 1}}},
        {"blinking text turns", [](Screen& s) { s.at(9, 9) = Cell{'*', BLINKING_WHITE}; }, nothing, TEXT_HIDDEN,
         {{9, 9, 9}}},
        {"a blinking space shows no blink", [](Screen& s) { s.at(9, 9) = Cell{' ', BLINKING_WHITE}; }, nothing,
         TEXT_HIDDEN, {}},
        {"blinking white on white shows no blink", [](Screen& s) { s.at(9, 9) = Cell{'*', 0xF7}; }, nothing,
         TEXT_HIDDEN, {}},
        {"a hidden cursor moves", nothing, [](Screen& s) { s.cursor_column = 30, s.cursor_row = 20; },
         ALL_SHOWN, {}},
        {"a visible cursor moves", visible_cursor_at(2, 2), visible_cursor_at(30, 20), ALL_SHOWN,
         {{2, 2, 2}, {20, 30, 30}}},
        {"the cursor blinks off", visible_cursor_at(2, 2), nothing, CURSOR_OFF, {{2, 2, 2}}},
        {"the cursor blinks while hidden", nothing, nothing, CURSOR_OFF, {}},
        {"the cursor becomes a block", visible_cursor_at(2, 2), [](Screen& s) { s.cursor_start_line = 0; },
         ALL_SHOWN, {{2, 2, 2}}},
        {"the cursor is hidden", visible_cursor_at(2, 2), [](Screen& s) { s.cursor_start_line = 32; },
         ALL_SHOWN, {{2, 2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen = blank_screen();
        c.before(screen);
        // One PictureChanges and one Picture serve both draws of a case: the second draw compares
        // with what the first remembered and repaints only the damage in the same pixels.
        PictureChanges changes;
        Picture picture;
        EXPECT_EQ(spans(changes.draw(screen, ALL_SHOWN, picture)).size(), std::size_t(SCREEN_ROWS))
            << "everything the first time";
        c.after(screen);
        EXPECT_EQ(spans(changes.draw(screen, c.phase, picture)), c.drawn);
        Picture whole;
        // A full drawing into a fresh picture is the reference: a cell that changed but was missed
        // by the damage would still hold old pixels and differ here.
        draw_picture(screen, c.phase, whole);
        EXPECT_TRUE(picture.pixels == whole.pixels) << "the picture is the screen's";
    }
}

TEST(PictureChanges, WakesOnlyForTheBlinkCyclesThatShow) {
    // 70 VGA frames a second: the cursor turns every 8 frames (114 ms), the
    // text every 16 (229 ms).
    const std::int64_t cursor_turn = next_blink_change_us(0);
    // Changes fall on whole microseconds, rounded up: 8 frames of 1/70 s are 114285.7 us, giving
    // 114286, and 16 frames are 228571.4 us, giving 228572.
    const std::int64_t text_turn = next_blink_change_us(cursor_turn);
    ASSERT_EQ(cursor_turn, 114286);
    ASSERT_EQ(text_turn, 228572);
    struct Case {
        const char* what;
        std::function<void(Screen&)> screen;
        std::int64_t at_us, wake_us;
    };
    // A wake of -1 means that no blink would alter the picture. The cursor is drawn in its cell's
    // foreground colour, so attribute 0 makes it vanish. Text drawn hidden at 228572 returns at
    // frame 32, which is 457143 us, or twice text_turn less one for the rounding.
    const Case cases[] = {
        {"nothing blinks", [](Screen&) {}, 0, -1},
        {"a blinking space", [](Screen& s) { s.at(1, 1) = Cell{' ', BLINKING_WHITE}; }, 0, -1},
        {"blinking text", [](Screen& s) { s.at(1, 1) = Cell{'A', BLINKING_WHITE}; }, 0, text_turn},
        {"blinking text, later", [](Screen& s) { s.at(1, 1) = Cell{'A', BLINKING_WHITE}; }, text_turn,
         2 * text_turn - 1},
        {"a cursor", [](Screen& s) { s.cursor_start_line = 12; }, 0, cursor_turn},
        {"a cursor black on black", [](Screen& s) { s.cursor_start_line = 12, s.at(1, 1).attribute = 0; }, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen = blank_screen();
        c.screen(screen);
        PictureChanges changes;
        Picture picture;
        EXPECT_EQ(changes.next_change_us(c.at_us), -1) << "nothing drawn yet";
        // The draw must come before next_change_us is asked: the answer depends on what the last
        // draw put on the picture.
        changes.draw(screen, blink_phase_at(c.at_us), picture);
        std::int64_t wake = changes.next_change_us(c.at_us);
        EXPECT_NEAR(double(wake), double(c.wake_us), 1.0);
        // The wake must be the first microsecond that matters. For blinking text with a hidden
        // cursor it is 228572; at 228571 the phase already has the cursor off, yet phase_shows
        // must stay false because no cursor is seen.
        if (wake > 0) {
            EXPECT_TRUE(changes.phase_shows(blink_phase_at(wake)));
            EXPECT_FALSE(changes.phase_shows(blink_phase_at(wake - 1)));
        }
    }
}

}  // namespace
}  // namespace kroupel
