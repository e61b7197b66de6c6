// --random: the first game's field comes from a seed taken from the clock at
// start-up; without it every run shows the original's fixed field.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/board_glyphs.h"
#include "console/key_codes.h"
#include "game/playfield.h"
#include "support/program_run.h"

namespace kroupel {
namespace {

using testing::ProgramRun;

// Where the poison and the food stand, cell by cell, row by row.
std::vector<std::uint8_t> items_on_the_field(const Screen& screen) {
    std::vector<std::uint8_t> items;
    for (int row = FIELD_FIRST_ROW; row <= FIELD_LAST_ROW; ++row)
        for (int column = FIELD_FIRST_COLUMN; column <= FIELD_LAST_COLUMN; ++column)
            items.push_back(screen.at(column, row).ch);
    return items;
}

// The field of the first game of a run started at that time of day.
std::vector<std::uint8_t> first_field(bool random_fields, LocalTime started) {
    ProgramRun p;
    p.vc.device.set_local_time(started);
    p.state.random_fields = random_fields;
    p.vc.device.key_at(ProgramRun::MENU_KEYS_MS, KEY_ENTER);  // the game; it waits for a key
    p.run();
    EXPECT_EQ(p.vc.char_at(START_COLUMN, START_ROW), HEAD_GLYPH);
    return items_on_the_field(p.vc.console.screen());
}

// The field drawn from the generator's start, as the original drew it.
std::vector<std::uint8_t> fixed_field() {
    testing::VirtualConsole vc;
    Settings settings;
    set_letter_keys(settings, false);
    set_sound_off(settings, false);
    draw_playfield(vc.console, settings);
    return items_on_the_field(vc.console.screen());
}

const LocalTime MORNING{2026, 3, 5, 4, 9, 15, 0, 0};
const LocalTime A_HUNDREDTH_LATER{2026, 3, 5, 4, 9, 15, 0, 1};
const LocalTime NEXT_DAY{2026, 3, 6, 5, 9, 15, 0, 0};

TEST(RandomFields, WithoutTheOptionEveryRunShowsTheFixedField) {
    const std::vector<std::uint8_t> fixed = fixed_field();
    for (const LocalTime& started : {MORNING, A_HUNDREDTH_LATER, NEXT_DAY})
        EXPECT_EQ(first_field(false, started), fixed);
}

TEST(RandomFields, RunsStartedAtOtherTimesShowOtherFields) {
    const std::vector<std::uint8_t> fixed = fixed_field();
    const std::vector<std::uint8_t> morning = first_field(true, MORNING);
    const std::vector<std::uint8_t> later = first_field(true, A_HUNDREDTH_LATER);
    const std::vector<std::uint8_t> next_day = first_field(true, NEXT_DAY);
    EXPECT_NE(morning, fixed);
    EXPECT_NE(later, fixed);
    EXPECT_NE(morning, later);
    EXPECT_NE(morning, next_day);
    EXPECT_NE(later, next_day);
    // Still a field of the game: 50 poison and 50 food.
    for (const auto& field : {morning, later, next_day}) {
        EXPECT_EQ(std::count(field.begin(), field.end(), POISON_GLYPH), POISON_COUNT);
        EXPECT_EQ(std::count(field.begin(), field.end(), FOOD_GLYPH), FOOD_COUNT);
    }
}

TEST(RandomFields, TheProgramsClockCountsToo) {
    // Two runs at the same time of day whose clocks read apart.
    testing::VirtualConsole a, b;
    a.device.set_local_time(MORNING);
    b.device.set_local_time(MORNING);
    b.device.spend_us(1);
    a.console.seed_random_from_clock();
    b.console.seed_random_from_clock();
    EXPECT_NE(a.console.random_seed(), b.console.random_seed());
}

}  // namespace
}  // namespace kroupel
