// The live region's text: the rows as Unicode, told at once where the
// screen waits, at most once a second while it draws or the game plays,
// and in play only the score and the status line.
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "frontends/browser/screen_reading.h"

namespace kroupel {
namespace {

void write(Screen& screen, int column, int row, std::string_view cp437) {
    for (char ch : cp437) screen.at(column++, row).ch = static_cast<std::uint8_t>(ch);
}

TEST(ScreenReading, TheRowsReadAsUnicodeWithoutTrailingSpaces) {
    Screen screen;
    for (auto& cell : screen.cells) cell.ch = ' ';
    write(screen, 3, 1, "╔═╗ uvádí"_cp);
    write(screen, 1, 25, "ESC"_cp);
    std::string text = screen_rows_text(screen, false);
    EXPECT_EQ(text, "  ╔═╗ uvádí\n" + std::string(23, '\n') + "ESC\n");
    EXPECT_EQ(screen_rows_text(screen, true), "\nESC\n") << "in play: rows 2 and 25";
}

TEST(ScreenReading, ToldAtOnceWhileWaitingAtMostOnceASecondElse) {
    constexpr KeysRead MENU{KeysRead::LEFT_RIGHT | KeysRead::ENTER};
    constexpr KeysRead PLAY{KeysRead::PLAYING | KeysRead::LEFT_RIGHT | KeysRead::UP_DOWN};
    Screen screen;
    ScreenReading reading;
    struct Step {
        std::int64_t at_ms;
        const char* row1;  // written to row 1 first (the board in play), null: nothing
        const char* row2;  // the score
        KeysRead keys;
        bool waiting;
        bool told;
    };
    const Step steps[] = {
        {0, "menu", nullptr, MENU, true, true},
        {10, nullptr, nullptr, MENU, true, false},   // nothing changed
        {20, "menu 2", nullptr, MENU, true, true},   // waiting: at once
        {30, "typing", nullptr, {}, false, false},   // drawing: not within the second
        {900, "typing more", nullptr, {}, false, false},
        {1020, "typing yet more", nullptr, {}, false, true},
        {1100, "board", "0000", PLAY, false, false},  // in play, but within the second
        {2100, "board", "0000", PLAY, false, true},   // the score and status changed
        {2200, "board moved", "0000", PLAY, false, false},  // the board alone is not told
        {2300, "board moved", "0001", PLAY, true, false},   // within the second, even waiting
        {3100, "board moved", "0001", PLAY, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at_ms);
        if (s.row1) write(screen, 1, 1, std::string(s.row1) + std::string(20, ' '));
        if (s.row2) write(screen, 60, 2, s.row2);
        std::optional<std::string> told = reading.follow(screen, s.keys, s.waiting, s.at_ms * 1000);
        EXPECT_EQ(told.has_value(), s.told);
        if (told) {
            EXPECT_EQ(*told, screen_rows_text(screen, s.keys.reads(KeysRead::PLAYING)));
        }
    }
}

}  // namespace
}  // namespace kroupel
