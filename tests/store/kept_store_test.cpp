// The store's policy over a place in memory: what it reads, what it writes
// back, what it moves aside, how long it waits for a lock and what it tells.
// The places of the front ends (files, the page's storage) only lock, read
// and replace; their own tests show that they do.
#include "store/kept_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/best_players_text.h"
#include "store/kept_games.h"
#include "store/kept_games_text.h"
#include "store/settings_text.h"
#include "support/best_players_rows.h"

namespace kroupel {
namespace {

// A place in memory. Another copy of the game may hold its lock; the time
// waited for it is counted on a clock of its own.
struct MemoryPlace : KeptPlace {
    std::optional<std::string> text;  // none: nothing kept yet
    std::optional<KeptRead::Status> status;  // unreadable or too large, whatever text is
    bool lock_held = false;
    // When false, a write fails only after the change has been asked for, as on a full disk.
    bool may_write = true;
    bool may_set_aside = true;
    std::vector<std::string> set_aside;  // the texts moved aside, in order
    // The whole wait allowed is added at once and nothing sleeps, so a test can compare exact
    // sums.
    std::int64_t waited_ms = 0;
    int writes = 0;
    int leftovers_removed = 0;
    // Reads made while no leftovers had been removed yet; a store that keeps the right order
    // leaves this at 0.
    int reads_before_leftovers = 0;
    int reads = 0;

    // The table and the settings both start with this path; GamePlaces gives the places of the
    // games their own, so that notices can tell them apart.
    std::string path = "/home/u/.local/share/kroupel/best-players.txt";

    // The flag says that the place is a file, whose path the notices name; the storage of a page
    // passes false and is not named.
    KeptPlaceName name() const override { return {path, true}; }
    KeptRead read_whole() override {
        ++reads;
        if (leftovers_removed == 0) ++reads_before_leftovers;
        KeptRead read;
        // A status set by the test wins over the text. With neither set, the result stays as
        // KeptRead is constructed, which stands for a place where nothing has been kept yet.
        if (status) {
            read.status = *status;
            read.problem = *status == KeptRead::Status::too_large ? "it is far larger than anything the game writes"
                                                                   : "Permission denied";
        } else if (text) {
            read.status = KeptRead::Status::read;
            read.text = *text;
        }
        return read;
    }
    // Goes through the steps of a real place in their order: lock, read, ask for the change, move
    // aside, write. A step that fails returns at once, so none of the later ones happens.
    KeptReplaced replace_whole(int wait_ms, const std::function<KeptChange(const KeptRead&)>& change) override {
        KeptReplaced result;
        // A busy lock returns before change is called, so the store cannot count on its callback
        // having run.
        if (lock_held) {
            waited_ms += wait_ms;
            result.status = KeptReplaced::Status::lock_busy;
            result.problem = "another copy of the game held its lock file for too long";
            return result;
        }
        // The change is worked out from what is in the place now, under the lock, not from what
        // the store read earlier. Rows that another copy added in between reach the merge this
        // way.
        KeptChange wanted = change(read_whole());
        // Moving aside comes before writing; the other way round, the new text would be moved and
        // the damaged one lost.
        if (wanted.set_aside) {
            // Without a copy moved aside, nothing may be written: the return keeps the damaged
            // text where it is.
            if (!may_set_aside) {
                result.status = KeptReplaced::Status::not_set_aside;
                result.problem = "Read-only file system";
                return result;
            }
            // A place that has only a status set has no text, and an empty one is noted for it.
            set_aside.push_back(text.value_or(""));
            // The ending is fixed, so that the tests can spell out the whole notice.
            result.aside = name().name + ".damaged-20270104-221530";
            text.reset();
            // The unreadable thing is gone from the place, so what is written next can be read
            // again.
            status.reset();
        }
        if (wanted.write) {
            // Returns before text is touched, so a failed write leaves the old content, unless it
            // was already moved aside.
            if (!may_write) {
                result.status = KeptReplaced::Status::failed;
                result.problem = "No space left on device";
                return result;
            }
            text = wanted.text;
            ++writes;
        }
        return result;
    }
    void remove_leftovers() override { ++leftovers_removed; }
};

using testing::lines_of;
using testing::row;

const std::string HEADER = "kroupel best players, version 1\n";
// The three rows have falling scores, 42, 7 and 5, which is also their order in the table. Their
// date and time are those that row() fills in, so a line made here can be compared with an entry
// made there.
const std::string AB = "[AB        ] 0042 25-12-2026 12:00:00";
const std::string CD = "[CD        ] 0007 25-12-2026 12:00:00";
const std::string NEW = "[NEW       ] 0005 25-12-2026 12:00:00";

struct Places {
    MemoryPlace table, settings;
};

TEST(KeptStore, ADamagedTableIsSetAsideItsGoodRowsKeptAndSavingGoesOn) {
    // An empty kept_after means that the place has to stay exactly as it was, not that an empty
    // table is written.
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::optional<KeptRead::Status> status;
        bool may_set_aside;
        std::vector<std::string> shown;        // at the start
        std::string told;                       // the English notice
        std::vector<std::string> kept_after;   // after a result of this run, in the place
    };
    const std::string place = "/home/u/.local/share/kroupel/best-players.txt";
    const std::string aside = place + ".damaged-20270104-221530";
    // Damage in this version's format is moved aside and the whole rows go on in a new file.
    // Another version's table and an unreadable file stay where they are, and nothing is written.
    // The literal before "ELF" is split because E is a hexadecimal digit and would be taken into
    // the escape.
    const Case cases[] = {
        {"a bad row among good ones", HEADER + AB + "\n[AB\x1b[2J    ] 0099 25-12-2026 12:00:00\n" + CD + "\nend\n",
         std::nullopt, true, {AB, CD},
         "the best players in " + place + " could not be read (1 line is not a row of the table); the file was moved to " +
             aside + ", and what could be read of it is kept in a new one",
         {AB, CD, NEW}},
        {"cut off", HEADER + AB + "\n" + CD.substr(0, 12), std::nullopt, true, {AB},
         "the best players in " + place + " could not be read (it stops before its end line, as if cut off); "
             "the file was moved to " + aside + ", and what could be read of it is kept in a new one",
         {AB, NEW}},
        {"no table at all", std::string("\x7f" "ELF", 4), std::nullopt, true, {},
         "the best players in " + place + " could not be read (its first line does not name the format); "
             "the file was moved to " + aside + ", and what could be read of it is kept in a new one",
         {NEW}},
        {"far too large", std::string(100, 'A'), KeptRead::Status::too_large, true, {},
         "the best players in " + place + " could not be read (it is far larger than anything the game writes); "
             "the file was moved to " + aside + ", and what could be read of it is kept in a new one",
         {NEW}},
        {"a bad row, and no moving it", HEADER + AB + "\nrubbish\nend\n", std::nullopt, false, {AB},
         "the best players in " + place + " could not be read (1 line is not a row of the table), nor moved aside "
             "(Read-only file system); the file was left as it is, and nothing will be kept",
         {}},
        {"another version's: not ours to move", "kroupel best players, version 2\n" + AB + "\nend\n", std::nullopt,
         true, {},
         "the best players in " + place + " could not be read (it is written in another version of the format); "
             "the file was left as it is, and nothing was written over it",
         {}},
        {"not to be read at all", std::nullopt, KeptRead::Status::unreadable, true, {},
         "the best players in " + place + " could not be read (Permission denied); "
             "the file was left as it is, and nothing was written over it",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places p;
        p.table.text = c.text;
        p.table.status = c.status;
        p.table.may_set_aside = c.may_set_aside;
        const std::optional<std::string> before = c.text;
        KeptStore store(p.table, p.settings);
        // Reading is what finds the damage, moves the file and gives the notice; no save is needed
        // for it.
        EXPECT_EQ(lines_of(store.read_best_players()), c.shown);
        ASSERT_EQ(store.notices().size(), 1u);
        EXPECT_EQ(notice_text(store.notices()[0], Language::english), c.told);
        const bool moved = !p.table.set_aside.empty();
        if (moved) {
            // What was moved is the original text, not what could be read of it.
            EXPECT_EQ(p.table.set_aside, std::vector<std::string>{c.text.value_or("")});
        }
        // The result is shown whether or not it is kept.
        std::vector<std::string> shown_after = c.shown;
        // With a score of 5 the new row belongs below AB and CD, so adding it at the end gives the
        // right order.
        shown_after.push_back(NEW);
        EXPECT_EQ(lines_of(store.add_best_player(row("NEW", 5))), shown_after);
        if (c.kept_after.empty()) {
            EXPECT_EQ(p.table.text, before);  // untouched
            // Comparing the text alone would not notice a write of the same content.
            EXPECT_EQ(p.table.writes, 0);
        } else {
            std::string kept = HEADER;
            for (const std::string& line : c.kept_after) kept += line + "\n";
            EXPECT_EQ(p.table.text, kept + "end\n");
        }
        // The save meets the same trouble again where the file could not be moved or is not to be
        // touched, and must not repeat the notice.
        EXPECT_EQ(store.notices().size(), 1u);  // told once
    }
}

TEST(KeptStore, DamagedSettingsAreSetAsideAndWhatWasReadIsKept) {
    Places p;
    // The first and second lines are good and the third is not a setting, so the sound setting has
    // to survive the repair.
    p.settings.text = "kroupel settings, version 1\nsound off\n\x01\x02\nend\n";
    KeptStore store(p.table, p.settings);
    EXPECT_TRUE((store.read_settings() == KeptSettings{std::nullopt, true, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(p.settings.set_aside.size(), 1u);
    // The file is already mended after the read, before any setting has been changed.
    EXPECT_EQ(p.settings.text, "kroupel settings, version 1\nsound off\nend\n");
    ASSERT_EQ(store.notices().size(), 1u);
    EXPECT_EQ(store.notices()[0].kind, StoreNotice::Kind::set_aside);
    EXPECT_EQ(store.notices()[0].what, KeptWhat::settings);
    // Only the field with a value is a change; the empty ones leave what is kept, so "sound off"
    // is still there afterwards.
    store.keep_settings({true, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(p.settings.text, "kroupel settings, version 1\nkeys letters\nsound off\nend\n");
}

// A newer version's lines: no damage, and written back as they were.
TEST(KeptStore, LinesItDoesNotKnowAreKeptWhenItWrites) {
    struct Case {
        const char* what;
        bool table;
        std::string before, after;
    };
    // Unknown lines are written after the known ones, so the row NEW goes in before the replay
    // line. In the settings, "language de" is a value this version does not know. It gives way
    // once a language is chosen, since otherwise two language lines would stand in the file, while
    // "volume 11" stays.
    const Case cases[] = {
        {"the table", true, HEADER + AB + "\nreplay AB 1234abcd\nend\n",
         HEADER + AB + "\n" + NEW + "\nreplay AB 1234abcd\nend\n"},
        {"the settings", false, "kroupel settings, version 1\nsound off\nvolume 11\nlanguage de\nend\n",
         "kroupel settings, version 1\nsound off\nlanguage en\nvolume 11\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places p;
        // Only the place under test gets a text; the other one stays empty.
        MemoryPlace& place = c.table ? p.table : p.settings;
        place.text = c.before;
        KeptStore store(p.table, p.settings);
        if (c.table) {
            store.read_best_players();
            store.add_best_player(row("NEW", 5));
        } else {
            store.read_settings();
            store.keep_settings({std::nullopt, std::nullopt, Language::english, std::nullopt, std::nullopt});
        }
        EXPECT_EQ(place.text, c.after);
        // Taking an unknown line for damage would move the file of a newer version aside at each
        // start of this one.
        EXPECT_TRUE(place.set_aside.empty());
        EXPECT_TRUE(store.notices().empty());
    }
}

// Each result is its own row, whatever rows equal it: two copies of the
// game, or two games of one copy, in the same second with the same score.
TEST(KeptStore, EqualResultsAreTwoRows) {
    struct Case {
        const char* what;
        int copies;
        int games_each;
    };
    // The last case gives 2 * 2 = 4 equal rows, which with CD just fill the five rows of the
    // table, so none is pushed out.
    const Case cases[] = {{"two copies, a game each", 2, 1}, {"one copy, two games", 1, 2}, {"two copies, two games each", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places p;
        p.table.text = HEADER + CD + "\nend\n";
        std::vector<std::unique_ptr<KeptStore>> stores;
        for (int copy = 0; copy < c.copies; ++copy) {
            // Each copy of the game is a store of its own over the same two places.
            stores.push_back(std::make_unique<KeptStore>(p.table, p.settings));
            stores.back()->read_best_players();  // both started from the same table
        }
        std::vector<HighScoreEntry> shown;
        // The copies take turns within each game, so every save after the first meets rows its own
        // store did not write or wrote earlier itself.
        for (int game = 0; game < c.games_each; ++game)
            for (auto& store : stores) shown = store->add_best_player(row("AB", 42));
        std::vector<std::string> rows(std::size_t(c.copies * c.games_each), AB);
        rows.push_back(CD);
        EXPECT_EQ(lines_of(shown), rows);  // the last to save sees them all
        std::string kept = HEADER;
        for (const std::string& line : rows) kept += line + "\n";
        EXPECT_EQ(p.table.text, kept + "end\n");
        // And each copy, when it shows the table again.
        for (auto& store : stores) EXPECT_EQ(lines_of(store->read_best_players()), rows);
    }
}

// Another copy holds the lock: a save in play waits a moment only; what
// waits is tried with the next save, and at the end once more, longer.
TEST(KeptStore, ALockHeldTooLongCostsAMomentAndIsTriedAgainAtTheEnd) {
    struct Case {
        const char* what;
        bool free_for_next_save;
        bool free_at_end;
        std::vector<std::string> kept;  // at the end, in the place
        std::int64_t waited_ms;
        bool told;
    };
    // Each save that meets the lock costs LOCK_WAIT_IN_PLAY_MS. In the first case only one does;
    // in the second both do, and finish gets the lock without waiting. In the third finish waits
    // LOCK_WAIT_AT_END_MS more and gives up.
    const Case cases[] = {
        {"free again for the next save", true, true, {AB, CD, NEW}, LOCK_WAIT_IN_PLAY_MS, false},
        {"free again at the end", false, true, {AB, CD, NEW}, 2 * LOCK_WAIT_IN_PLAY_MS, false},
        {"held to the end", false, false, {AB}, 2 * LOCK_WAIT_IN_PLAY_MS + LOCK_WAIT_AT_END_MS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places p;
        p.table.text = HEADER + AB + "\nend\n";
        KeptStore store(p.table, p.settings);
        store.read_best_players();
        // The lock is taken after the first read, so the store knows AB and can show it beside the
        // new row.
        p.table.lock_held = true;
        EXPECT_EQ(lines_of(store.add_best_player(row("NEW", 5))), (std::vector<std::string>{AB, NEW}));
        EXPECT_EQ(p.table.waited_ms, LOCK_WAIT_IN_PLAY_MS);
        // A busy lock is not a failure yet: the row waits and the player is told nothing until the
        // last try has failed.
        EXPECT_TRUE(store.waiting());
        EXPECT_TRUE(store.notices().empty());
        p.table.lock_held = !c.free_for_next_save;
        // CD is shown above NEW by its score, though it came later. If the lock is free by now,
        // this save has to take the waiting NEW along with it.
        EXPECT_EQ(lines_of(store.add_best_player(row("CD", 7))), (std::vector<std::string>{AB, CD, NEW}));
        p.table.lock_held = !c.free_at_end;
        store.finish();
        // A second call must neither wait again nor repeat the notice; the exact sum of waited_ms
        // below would show it.
        store.finish();  // once
        std::string kept = HEADER;
        for (const std::string& line : c.kept) kept += line + "\n";
        EXPECT_EQ(p.table.text, kept + "end\n");
        EXPECT_EQ(p.table.waited_ms, c.waited_ms);
        // Nothing waits any more even when the last try failed, as the row has been given up for
        // the file.
        EXPECT_FALSE(store.waiting());
        EXPECT_EQ(store.notices_text(),
                  c.told ? "kroupel: the best players could not be kept in /home/u/.local/share/kroupel/best-players.txt"
                           " (another copy of the game held its lock file for too long); what was there is as it was\n"
                         : "");
        // Given up or kept, the results are still shown.
        EXPECT_EQ(lines_of(store.read_best_players()), (std::vector<std::string>{AB, CD, NEW}));
    }
}

TEST(KeptStore, SettingsWaitingForALockAreKeptAtTheEnd) {
    Places p;
    KeptStore store(p.table, p.settings);
    p.settings.lock_held = true;
    store.keep_settings({std::nullopt, true, std::nullopt, std::nullopt, std::nullopt});
    // A change that waits already counts for this run, though the place holds nothing yet.
    EXPECT_TRUE((store.read_settings() == KeptSettings{std::nullopt, true, std::nullopt, std::nullopt, std::nullopt}));
    // No text at all, rather than an empty one, shows that the place was never written.
    EXPECT_FALSE(p.settings.text.has_value());
    p.settings.lock_held = false;
    store.finish();
    EXPECT_EQ(p.settings.text, "kroupel settings, version 1\nsound off\nend\n");
}

TEST(KeptStore, AWriteThatFailsIsToldAndTriedAgainWithTheNextSave) {
    Places p;
    KeptStore store(p.table, p.settings);
    // The lock is free here and only the write fails, so the notice comes at once and not at the
    // end.
    p.table.may_write = false;
    EXPECT_EQ(store.add_best_player(row("NEW", 5)).size(), 1u);
    EXPECT_EQ(store.notices_text(), "kroupel: the best players could not be kept in "
                                    "/home/u/.local/share/kroupel/best-players.txt (No space left on device); "
                                    "what was there is as it was\n");
    p.table.may_write = true;
    // This save has to write both rows: NEW from the failed one and CD. A store that forgot NEW
    // would lose a result that was shown to the player.
    store.add_best_player(row("CD", 7));
    EXPECT_EQ(p.table.text, HEADER + CD + "\n" + NEW + "\nend\n");
    // The save that succeeds adds no notice, and the earlier one stays in the list.
    EXPECT_EQ(store.notices().size(), 1u);
}

// What a save cut off left behind goes at the start, before anything is read.
TEST(KeptStore, RemovesTheLeftoversOfACrashFirst) {
    // Each of the four calls takes its turn as the first, since any of them can be what touches a
    // place first.
    for (int first = 0; first < 4; ++first) {
        Places p;
        KeptStore store(p.table, p.settings);
        switch (first) {
            case 0: store.read_best_players(); break;
            case 1: store.add_best_player(row("NEW", 5)); break;
            case 2: store.read_settings(); break;
            case 3: store.keep_settings({true, std::nullopt, std::nullopt, std::nullopt, std::nullopt}); break;
        }
        // With these two reads both places have been used, whichever call came first, so the
        // counts below can be checked for both.
        store.read_best_players();
        store.read_settings();
        for (MemoryPlace* place : {&p.table, &p.settings}) {
            // Exactly one removal for each place: a second one, later in the run, would be
            // needless work on the folder.
            EXPECT_EQ(place->leftovers_removed, 1) << first;
            EXPECT_EQ(place->reads_before_leftovers, 0) << first;
        }
    }
}

TEST(KeptStore, TellsEachNoticeToItsListenerAndTheEarlierOnesAtOnce) {
    Places p;
    p.table.text = "rubbish";
    p.settings.status = KeptRead::Status::unreadable;
    KeptStore store(p.table, p.settings);
    // This notice comes before there is a listener, so it has to be remembered for the one set
    // below.
    store.read_best_players();
    std::vector<StoreNotice::Kind> heard;
    // Setting the listener hands it the earlier notices within the call; the check that follows
    // does nothing else first.
    store.on_notice([&](const StoreNotice& notice) { heard.push_back(notice.kind); });
    EXPECT_EQ(heard, std::vector<StoreNotice::Kind>{StoreNotice::Kind::set_aside});
    store.read_settings();
    // The new notice is added once and the earlier one is not told again. An unreadable place is
    // left as it is, where rubbish was set aside.
    EXPECT_EQ(heard, (std::vector<StoreNotice::Kind>{StoreNotice::Kind::set_aside, StoreNotice::Kind::left_as_is}));
}

// The games: two places more of the same policy.
struct GamePlaces : Places {
    MemoryPlace last, rows;
    // Each place of the games has its own path, since a notice about games names the file it
    // means.
    GamePlaces() {
        last.path = "/home/u/.local/share/kroupel/games/last-game.txt";
        rows.path = "/home/u/.local/share/kroupel/games/best-games.txt";
    }
};

// The first line names the format, which is enough for the text to be taken as a game; what
// follows can be any mark that tells one game from another.
std::string game(const std::string& what) { return "kroupel replay 1\n" + what + "\n"; }

TEST(KeptStore, AGameWaitingForALockIsKeptAtTheEndAndTheTableDoesNotWait) {
    GamePlaces p;
    KeptStore store(p.table, p.settings, p.last, p.rows);
    // Only the places of the games are locked; the table's stays free, so its save must go through
    // at once.
    p.last.lock_held = p.rows.lock_held = true;
    const HighScoreEntry ab = row("AB", 42);
    store.keep_last(game("last"));
    store.add_best_player(ab);
    // The row is added to the table before its game is kept, because a game is kept only for a row
    // that is in the table.
    store.keep_for_row(ab, game("ab"));
    EXPECT_EQ(p.table.text, HEADER + AB + "\nend\n");  // kept at once
    // Each place was waited for once, and a wait for one is not charged to the other.
    EXPECT_EQ(p.last.waited_ms, LOCK_WAIT_IN_PLAY_MS);
    EXPECT_EQ(p.rows.waited_ms, LOCK_WAIT_IN_PLAY_MS);
    EXPECT_TRUE(store.waiting());
    // Still this run's, while they wait.
    EXPECT_EQ(store.read_last(), game("last"));
    // A game that waits can be replayed already, though its place is still empty.
    EXPECT_EQ(store.read_for_row(ab), game("ab"));
    p.last.lock_held = p.rows.lock_held = false;
    store.finish();
    EXPECT_FALSE(store.waiting());
    EXPECT_EQ(p.last.text, game("last"));
    // The games are compared after parsing, as this test is about which games are kept and not
    // about their text.
    EXPECT_EQ(parse_row_games(p.rows.text.value_or("")).games,
              (std::vector<RowGame>{{row_game_file(ab), game("ab")}}));
    EXPECT_EQ(store.notices_text(), "");
}

TEST(KeptStore, TheGamesOfRowsThatLeftTheTableKeptNowGo) {
    GamePlaces p;
    KeptStore store(p.table, p.settings, p.last, p.rows);
    const HighScoreEntry ours = row("NEW", 5);
    store.add_best_player(ours);
    // Meanwhile another copy kept five better results, and a game for one of
    // them; the table it wrote is read under the games' lock.
    std::vector<HighScoreEntry> theirs;
    // Scores 10 to 14 all beat our 5, so these five rows fill the table and ours is out of it.
    for (int score = 10; score < 15; ++score) theirs.push_back(row("T" + std::to_string(score), score));
    // The text is put into the place directly, so the store still believes in its own older table
    // until it reads again.
    p.table.text = format_best_players(theirs);
    // One of the two games belongs to T10, which is in the new table; the other belongs to OLD,
    // which is not, and has to go.
    p.rows.text = format_row_games({{row_game_file(theirs[0]), game("theirs")}, {row_game_file(row("OLD", 1)), game("old")}});
    store.keep_for_row(ours, game("ours"));
    // Our own game is dropped as well: judged by the store's older table it would have stayed, and
    // the game of T10 would have been lost.
    EXPECT_EQ(parse_row_games(*p.rows.text).games,
              (std::vector<RowGame>{{row_game_file(theirs[0]), game("theirs")}}));
    EXPECT_FALSE(store.read_for_row(ours));
    EXPECT_EQ(store.read_for_row(theirs[0]), game("theirs"));
}

TEST(KeptStore, DamagedGamesAreSetAsideAndNeverStopTheTable) {
    const HighScoreEntry ab = row("AB", 42), cd = row("CD", 7);
    // CD is in the table in every case, so its game has to be kept wherever it can be read.
    const std::string good = format_row_games({{row_game_file(cd), game("cd")}});
    // Here too an empty kept means that the file has to stay as it was.
    struct Case {
        const char* what;
        std::optional<std::string> rows_text;
        std::optional<KeptRead::Status> rows_status;
        std::optional<std::string> last_text;
        std::vector<RowGame> kept;  // the rows' games after this run's
        std::string told;
    };
    const std::string rows_place = "/home/u/.local/share/kroupel/games/best-games.txt";
    const std::string last_place = "/home/u/.local/share/kroupel/games/last-game.txt";
    // The first case takes off the four characters of the end line and adds half a start line, so
    // one whole game comes before the cut. Damage to the file of the latest game must not touch
    // the games of the rows, and the other way round.
    const Case cases[] = {
        {"cut off after a good game", good.substr(0, good.size() - 4) + "game row-", std::nullopt, game("old"),
         {{row_game_file(cd), game("cd")}, {row_game_file(ab), game("ab")}},
         "kroupel: the games in " + rows_place + " could not be read (it stops before its end line, as if cut off); "
             "the file was moved to " + rows_place + ".damaged-20270104-221530, and what could be read of it is kept in a new one\n"},
        {"far too large", std::nullopt, KeptRead::Status::too_large, game("old"), {{row_game_file(ab), game("ab")}},
         "kroupel: the games in " + rows_place + " could not be read (it is far larger than anything the game writes); "
             "the file was moved to " + rows_place + ".damaged-20270104-221530, and what could be read of it is kept in a new one\n"},
        {"the latest game is no game", good, std::nullopt, std::string("\x7f" "ELF", 4),
         {{row_game_file(cd), game("cd")}, {row_game_file(ab), game("ab")}},
         "kroupel: the games in " + last_place + " could not be read (its first line does not name the format); "
             "the file was moved to " + last_place + ".damaged-20270104-221530, and what could be read of it is kept in a new one\n"},
        {"another version's games", std::string("kroupel games of the best players, version 2\n"), std::nullopt, game("old"),
         {},
         "kroupel: the games in " + rows_place + " could not be read (it is written in another version of the format); "
             "the file was left as it is, and nothing was written over it\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GamePlaces p;
        p.table.text = format_best_players({cd});
        p.rows.text = c.rows_text;
        p.rows.status = c.rows_status;
        p.last.text = c.last_text;
        KeptStore store(p.table, p.settings, p.last, p.rows);
        // The row goes in first, so that its game has a row to belong to when it is kept.
        store.add_best_player(ab);
        store.keep_for_row(ab, game("ab"));
        store.keep_last(game("new"));
        store.finish();
        // Whatever is wrong with the games, both rows are in the table.
        EXPECT_EQ(lines_of(parse_best_players(*p.table.text).rows), lines_of({ab, cd}));
        // The latest game is replaced, never joined with the old one, so even a file that was no
        // game is followed by a good one.
        EXPECT_EQ(p.last.text, game("new"));
        if (c.kept.empty()) EXPECT_EQ(p.rows.text, c.rows_text);  // not ours: left
        else EXPECT_EQ(parse_row_games(p.rows.text.value_or("")).games, c.kept);
        // The whole text is compared, so a second notice about the same file, or one about the
        // other file, would fail the test.
        EXPECT_EQ(store.notices_text(), c.told);
    }
}

TEST(KeptStore, WithoutPlacesForGamesNoneIsKept) {
    Places p;
    // The places for games are left out here; the store then has to take the calls below without
    // using a place that it does not have.
    KeptStore store(p.table, p.settings);
    store.keep_last(game("last"));
    store.keep_for_row(row("AB", 42), game("ab"));
    EXPECT_FALSE(store.read_last());
    EXPECT_FALSE(store.read_for_row(row("AB", 42)));
    // A game that has no place must not count as waiting, or the end of the run would go on trying
    // for it.
    EXPECT_FALSE(store.waiting());
}

TEST(KeptGamesText, ReadsWhatItWritesAndTellsWhatIsWrong) {
    // The second game ends without a newline and the third holds lines that look like an end line
    // and a start line. They come back unchanged only if the length in the start line decides
    // where a game ends, not its content.
    const std::vector<RowGame> games = {{"row-0123456789abcdef.txt", "kroupel replay 1\ngame\nend\n"},
                                        {"row-fedcba9876543210.txt", "no newline at its end"},
                                        {"row-00000000000000ff.txt", "end\ngame row-0123456789abcdef.txt 3\n"}};
    const std::string text = format_row_games(games);
    ReadRowGames read = parse_row_games(text);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.games, games);
    struct Case {
        std::string text;
        std::string problem;
        std::size_t games;
    };
    const std::string head = std::string(ROW_GAMES_HEADER) + "\n";
    // The end line needs its newline here, while the table of the best players does without. A
    // length of 999 is accepted and the text found too short for it; 99999999 and -1 are refused
    // as start lines. A name has to be of the exact form, with small hexadecimal digits, so a path
    // to another folder never gets through.
    const Case cases[] = {
        {"", "it is empty", 0},
        {text + "x", "there is more after its end line", 3},
        {text.substr(0, text.size() - 1), "it stops before its end line, as if cut off", 3},
        {head + "game row-0123456789abcdef.txt 999\nshort\nend\n", "it stops before its end line, as if cut off", 0},
        {head + "game row-0123456789ABCDEF.txt 1\nx\nend\n", "a line is not the start of a row's game", 0},
        {head + "game ../../etc/passwd 1\nx\nend\n", "a line is not the start of a row's game", 0},
        {head + "game row-0123456789abcdef.txt 99999999\nend\n", "a line is not the start of a row's game", 0},
        {head + "game row-0123456789abcdef.txt -1\nend\n", "a line is not the start of a row's game", 0},
        {"kroupel best players, version 1\nend\n", "its first line does not name the format", 0},
    };
    for (const Case& c : cases) {
        ReadRowGames bad = parse_row_games(c.text);
        EXPECT_EQ(bad.problem, c.problem) << c.text;
        EXPECT_EQ(bad.games.size(), c.games) << c.text;
        // A text of another format is not another version of this one.
        EXPECT_FALSE(bad.other_version);
    }
    EXPECT_TRUE(parse_row_games("kroupel games of the best players, version 2\n").other_version);
    // The latest game has its own format line and its own version, checked apart from that of the
    // rows' games.
    EXPECT_TRUE(parse_last_game("kroupel replay 2\n").other_version);
    EXPECT_EQ(parse_last_game(game("x")).problem, "");
}

TEST(StoreNotice, SaysItInTheRunsLanguage) {
    struct Case {
        // The fields follow in this order: kind, what was kept, place, problem, the name it was
        // moved to, and why it could not be moved.
        StoreNotice notice;
        std::string czech;
    };
    const KeptPlaceName file{"/home/u/.local/share/kroupel/best-players.txt", true};
    // The false marks a place that is not a file, so the texts below leave its name out.
    const KeptPlaceName page{"kroupel/best-players", false};
    // The problems the game words itself are given in English and come out in Czech, with the
    // number agreeing, as in "3 řádky nejsou". The system's own message, "Permission denied", is
    // passed on as it is.
    const Case cases[] = {
        {{StoreNotice::Kind::set_aside, KeptWhat::best_players, file, "3 lines are not a row of the table",
          file.name + ".damaged-20270104-221530", ""},
         "Nepodařilo se přečíst tabulku nejlepších hráčů v souboru " + file.name +
             " (3 řádky nejsou řádkem tabulky); soubor byl přesunut do " + file.name +
             ".damaged-20270104-221530 a co z něj šlo přečíst, se ukládá do nového."},
        {{StoreNotice::Kind::not_set_aside, KeptWhat::best_players, file, "it is empty", "", "Permission denied"},
         "Nepodařilo se přečíst tabulku nejlepších hráčů v souboru " + file.name +
             " (je prázdný) ani odložit stranou (Permission denied); soubor zůstal, jak byl, a nic se nebude ukládat."},
        {{StoreNotice::Kind::not_kept, KeptWhat::best_players, page, "another tab of the game held its lock for too long",
          "", ""},
         "Nepodařilo se uložit tabulku nejlepších hráčů: hra v jiné záložce držela svůj zámek příliš dlouho."},
        {{StoreNotice::Kind::no_place, KeptWhat::settings, file, "neither XDG_CONFIG_HOME nor HOME is set to a folder",
          "", ""},
         "Nastavení se neukládá: ani XDG_CONFIG_HOME, ani HOME neudává složku."},
    };
    for (const Case& c : cases) EXPECT_EQ(notice_text(c.notice, Language::czech), c.czech);
    // The same notice gives English too, so the language is chosen when the text is made and not
    // when the notice is.
    EXPECT_EQ(notice_text(cases[2].notice, Language::english),
              "the best players could not be kept: another tab of the game held its lock for too long");
}

}  // namespace
}  // namespace kroupel
