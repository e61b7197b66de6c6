// The program with a store: what is kept is read at start-up and kept after
// each change; without one (--no-save) it runs as the original did.
#include "store/kept_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_codes.h"
#include "scores/high_score_table_reset.h"
#include "game/game_loop.h"
#include "scores/results_screen.h"
#include "store/best_players_merge.h"
#include "store/best_players_text.h"
#include "store/store.h"
#include "support/program_run.h"
#include "texts/texts.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::ProgramRun;
using testing::VirtualConsole;

// A store in memory that another copy of the game may add to meanwhile.
struct MemoryStore : Store {
    std::vector<HighScoreEntry> kept;
    KeptSettings settings;
    int table_saves = 0;
    std::vector<KeptSettings> settings_saves;

    std::vector<HighScoreEntry> read_best_players() override { return merge_best_players({}, kept); }
    std::vector<HighScoreEntry> add_best_player(const HighScoreEntry& row) override {
        ++table_saves;
        kept = merge_best_players({row}, kept);
        return kept;
    }
    KeptSettings read_settings() override { return settings; }
    void keep_settings(const KeptSettings& changes) override {
        settings_saves.push_back(changes);
        settings = overlay(settings, changes);
    }
};

HighScoreEntry row(std::string_view line) {
    HighScoreEntry entry;
    EXPECT_TRUE(parse_best_players_row(line, entry)) << line;
    return entry;
}

std::string data_row(const HighScoreEntry& entry) {
    return "│ " + std::string(entry.name.view()) + " │ " + std::string(entry.score.view()) + " │ " +
           std::string(entry.date.view()) + " │ " + std::string(entry.time.view()) + " │";
}

LocalTime on_day(int day) {
    LocalTime time;
    time.year = 2024;
    time.month = 3;
    time.day = day;
    time.hour = 23;
    return time;
}

// A run started on 4 March 2024; the game ends on the 5th at 23:59:59
// with a score of 7, and the initials "AB" are typed after midnight.
struct GameBeforeMidnight {
    VirtualConsole vc;
    RunState state;
    MemoryStore store;

    explicit GameBeforeMidnight(bool kept) {
        vc.device.set_local_time(on_day(4));
        if (kept) state.store = &store;
        reset_high_score_table(vc.console, state.high_scores);
        read_kept_table(state);
        LocalTime end = on_day(5);
        end.hour = 23, end.minute = 59, end.second = 59;
        vc.device.set_local_time(end);
        std::uint16_t score = 0;
        // The game itself, ended by ESC at once: its end's date and time.
        vc.device.key_at(0, KEY_ESC);
        run_game(vc.console, state, score, {});
        vc.device.set_local_time(on_day(6));
        vc.device.keys_at(vc.device.clock_ms(), "AB\r");
        vc.run_until_starved([&] { results_screen(vc.console, state, true, 7); });
    }
};

TEST(KeptData, ANewRowShowsTheDayItWasPlayedOnlyWhenTheTableIsKept) {
    // A kept table spans days; without a store the original's rule holds: a
    // new row keeps the date its slot had, the day the program started.
    // The date is the one of the game's end, read with its time.
    GameBeforeMidnight kept(true), not_kept(false);
    EXPECT_EQ(kept.vc.text_at(20, 12, 45), "│ AB         │ 0007 │ 05-03-2024 │ 23:59:59 │");
    EXPECT_EQ(not_kept.vc.text_at(20, 12, 45), "│ AB         │ 0007 │ 04-03-2024 │ 23:59:59 │");
    ASSERT_EQ(kept.store.kept.size(), 1u);
    EXPECT_EQ(format_best_players_row(kept.store.kept[0]), "[AB        ] 0007 05-03-2024 23:59:59");
    EXPECT_EQ(kept.store.table_saves, 1);
}

TEST(KeptData, TheTableShownAfterAResultHoldsWhatAnotherCopyKeptMeanwhile) {
    VirtualConsole vc;
    vc.device.set_local_time(on_day(5));
    RunState state;
    MemoryStore store;
    state.store = &store;
    store.kept = {row("[OLD       ] 0050 01-03-2024 10:00:00")};
    reset_high_score_table(vc.console, state.high_scores);
    read_kept_table(state);
    // The other copy keeps a 9 while this one plays.
    store.kept.push_back(row("[OTHER     ] 0009 05-03-2024 23:05:00"));
    state.end_time = "23:10:00";
    state.end_date = "05-03-2024";
    vc.device.keys_at(0, "ME\r");
    vc.run_until_starved([&] { results_screen(vc.console, state, true, 7); });
    EXPECT_EQ(vc.text_at(20, 12, 45), data_row(row("[OLD       ] 0050 01-03-2024 10:00:00")));
    EXPECT_EQ(vc.text_at(20, 14, 45), data_row(row("[OTHER     ] 0009 05-03-2024 23:05:00")));
    EXPECT_EQ(vc.text_at(20, 16, 45), data_row(row("[ME        ] 0007 05-03-2024 23:10:00")));
    EXPECT_EQ(vc.text_at(20, 18, 45), "│ ?????????? │ 0000 │ 05-03-2024 │ 00:00:00 │");
    EXPECT_EQ(store.kept.size(), 3u);
}

TEST(KeptData, AResultThatDoesNotEnterTheTableKeepsNothing) {
    VirtualConsole vc;
    RunState state;
    MemoryStore store;
    state.store = &store;
    reset_high_score_table(vc.console, state.high_scores);
    vc.run_until_starved([&] { results_screen(vc.console, state, true, 0); });
    EXPECT_EQ(store.table_saves, 0);
}

TEST(KeptData, TheProgramStartsWithWhatIsKeptAndKeepsEachChangedSetting) {
    ProgramRun p;
    MemoryStore store;
    store.kept = {row("[KEPT      ] 0123 01-03-2026 10:00:00")};
    store.settings = {true, true, std::nullopt, WindowSize{720, 400}, std::nullopt};
    p.state.store = &store;
    // ZMENA KLAVES; Down, Enter: the sound on again; ESC. Then TABULKA (the
    // bar starts on its first item each time).
    constexpr std::int64_t LATER = ProgramRun::MENU_KEYS_MS;
    p.vc.device.extended_key_at(LATER, SCAN_RIGHT);
    p.vc.device.key_at(LATER, KEY_ENTER);
    p.vc.device.extended_key_at(LATER + 1000, SCAN_DOWN);
    p.vc.device.key_at(LATER + 1000, KEY_ENTER);
    p.vc.device.key_at(LATER + 1000, KEY_ESC);
    p.vc.device.extended_key_at(LATER + 2000, SCAN_RIGHT);
    p.vc.device.extended_key_at(LATER + 2000, SCAN_RIGHT);
    p.vc.device.key_at(LATER + 2000, KEY_ENTER);
    p.run();
    EXPECT_TRUE(p.state.settings.letter_keys);
    EXPECT_EQ(p.state.settings.control_label.view(), texts_for(Language::czech).letter_keys_label.view());
    EXPECT_FALSE(p.state.settings.sound_off);
    // Only what changed is kept: another copy may have changed the rest.
    ASSERT_EQ(store.settings_saves.size(), 1u);
    EXPECT_TRUE((store.settings_saves[0] ==
                 KeptSettings{std::nullopt, false, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(p.vc.text_at(20, 12, 45), "│ KEPT       │ 0123 │ 01-03-2026 │ 10:00:00 │");
    EXPECT_EQ(p.vc.text_at(20, 14, 45), "│ ?????????? │ 0000 │ 05-03-2026 │ 00:00:00 │");
}

TEST(KeptData, WithoutAStoreTheProgramStartsAsTheOriginalDid) {
    ProgramRun p;
    p.vc.device.extended_key_at(ProgramRun::MENU_KEYS_MS, SCAN_RIGHT);
    p.vc.device.extended_key_at(ProgramRun::MENU_KEYS_MS, SCAN_RIGHT);
    p.vc.device.key_at(ProgramRun::MENU_KEYS_MS, KEY_ENTER);
    p.run();
    EXPECT_FALSE(p.state.settings.letter_keys);
    EXPECT_FALSE(p.state.settings.sound_off);
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(p.vc.text_at(20, 10 + 2 * slot, 45), "│ ?????????? │ 0000 │ 05-03-2026 │ 00:00:00 │");
}

TEST(KeptData, TheLanguageGivenWinsAndIsKeptTheKeptOneServesARunThatNamesNone) {
    struct Case {
        std::optional<Language> kept, given;
        Language chosen;
        std::optional<Language> kept_after;
        std::size_t saves;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, Language::czech, std::nullopt, 0},
        {Language::english, std::nullopt, Language::english, Language::english, 0},
        {std::nullopt, Language::english, Language::english, Language::english, 1},
        {Language::english, Language::czech, Language::czech, Language::czech, 1},
        {Language::english, Language::english, Language::english, Language::english, 0},
    };
    for (const Case& c : cases) {
        MemoryStore store;
        store.settings.language = c.kept;
        RunState state;
        state.store = &store;
        choose_language(state, c.given);
        EXPECT_EQ(state.settings.language, c.chosen);
        EXPECT_EQ(store.settings.language, c.kept_after);
        EXPECT_EQ(store.settings_saves.size(), c.saves);
    }
    // Without a store the language given holds for the run and nothing is kept.
    RunState state;
    choose_language(state, Language::english);
    EXPECT_EQ(state.settings.language, Language::english);
}

}  // namespace
}  // namespace kroupel
