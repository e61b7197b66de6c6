// The state that lives for the whole run of the program, handed to every
// screen together with the console. The store, when there is one, keeps
// the table and the settings between runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/shared_routines.h"
#include "console/short_string.h"
#include "state/settings.h"

namespace kroupel {

class Store;
class GameKeeper;

struct HighScoreEntry {
    ShortString<10> name;
    ShortString<4> score;  // four digits, leading zeros
    ShortString<8> time;   // hh:mm:ss
    ShortString<10> date;  // dd-mm-yyyy
};

inline constexpr int HIGH_SCORE_SLOTS = 6;  // 1..5 ranked and shown, 6 only reset
inline constexpr int RANKED_SLOTS = 5;

// Slots are numbered 1..6 as the table is shown; index 0 is unused.
struct HighScoreTable {
    std::array<HighScoreEntry, HIGH_SCORE_SLOTS + 1> slots{};
    HighScoreEntry& operator[](int slot) { return slots[slot]; }
    const HighScoreEntry& operator[](int slot) const { return slots[slot]; }
};

inline constexpr int MENU_SLOTS = 6;
// The texts of the menu bar, slots 1..6; an empty text is a slot not in use.
using MenuItems = std::array<ShortString<12>, MENU_SLOTS + 1>;

struct RunState {
    Settings settings;
    HighScoreTable high_scores;
    MenuItems menu_items{};
    std::uint8_t menu_selection = 0;
    std::uint16_t last_score = 0;
    bool from_game = false;  // the results screen follows a game
    bool quit_confirmed = false;
    // The fields start from a seed taken from the clock (--random), not from
    // the original's fixed one; a choice of the run, never kept.
    bool random_fields = false;
    // --daily: every game starts from the seed of this day (YYYY-MM-DD, UTC),
    // the same field for everyone that day; empty otherwise.
    std::string daily_day;
    // The replay of the latest game (empty before the first, or when the
    // game was too long to write down).
    std::string last_game;
    GameKeeper* games = nullptr;  // none: no game is kept
    ShortString<255> end_time;
    // The day of end_time, read with it; only a kept table shows it (a new
    // row of the original's table keeps the date of the program's start).
    ShortString<10> end_date;
    TypewriterInputs typewriter;
    Store* store = nullptr;  // none: nothing is read or kept, as in the original
};

}  // namespace kroupel
