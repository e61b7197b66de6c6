// The kept games in the data folder, through the store: the latest game, and
// the game of each row of the best players for as long as its row stands in
// the table; two copies saving games at once; a long game; damaged files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/file_store/file_store.h"
#include "state/run_state.h"
#include "store/best_players_merge.h"
#include "store/kept_games.h"
#include "store/kept_games_text.h"
#include "support/best_players_rows.h"
#include "support/copies_at_once.h"

namespace kroupel {
namespace {

namespace fs = std::filesystem;

struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "kroupel-games-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(path, ignored);
    }
    std::string games_folder() const { return path + "/games"; }
    std::set<std::string> games() const {
        std::set<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(games_folder(), ignored))
            names.insert(entry.path().filename().string());
        names.erase("games.lock");
        return names;
    }
    FileStore store() const { return FileStore({path, ""}, {path + "/config", ""}, nullptr); }
};

std::string contents_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A row of the day these games were played on, at the given time.
HighScoreEntry row(const std::string& name, const std::string& score, const std::string& time) {
    return testing::row(name, score, "04-01-2027", time);
}

std::size_t lines_of_table(const Folder& folder) {
    FileStore store = folder.store();
    return store.read_best_players().size();
}

// A text that starts as every game does; the store looks no further.
std::string game(const std::string& what) { return "kroupel replay 1\n" + what + "\n"; }

TEST(KeptGamesInFiles, TheLastGameAndTheGamesOfTheRowsInTheTable) {
    Folder folder;
    FileStore store = folder.store();
    GameKeeper& games = store.games();
    EXPECT_FALSE(games.read_last());
    games.keep_last(game("first"));
    games.keep_last(game("second"));
    EXPECT_EQ(games.read_last(), game("second"));

    const HighScoreEntry a = row("AA", "0012", "10:00:00"), b = row("BB", "0009", "11:00:00"),
                         c = row("CC", "0012", "12:00:00");
    store.add_best_player(a);
    games.keep_for_row(a, game("a"));
    store.add_best_player(b);
    games.keep_for_row(b, game("b"));
    EXPECT_EQ(games.read_for_row(a), game("a"));
    EXPECT_EQ(games.read_for_row(b), game("b"));
    // Rows that differ only in their time are two rows with two games.
    EXPECT_NE(row_game_file(a), row_game_file(c));
    // Three better results push b out of the table: its game goes with it.
    for (const char* time : {"13:00:00", "14:00:00", "15:00:00"}) store.add_best_player(row("DD", "0100", time));
    store.add_best_player(c);
    games.keep_for_row(c, game("c"));
    EXPECT_FALSE(games.read_for_row(b));
    EXPECT_EQ(games.read_for_row(a), game("a"));
    EXPECT_EQ(games.read_for_row(c), game("c"));
    EXPECT_EQ(folder.games(), (std::set<std::string>{LAST_GAME_FILE, ROW_GAMES_FILE}));
    // Another run finds them.
    FileStore next = folder.store();
    EXPECT_EQ(next.games().read_for_row(c), game("c"));
    EXPECT_EQ(next.games().read_last(), game("second"));
    EXPECT_EQ(store.notices(), "");
}

// A game of hours is far larger than a table; it is kept whole, not taken
// for a damaged file.
TEST(KeptGamesInFiles, ALongGameIsKeptWhole) {
    Folder folder;
    std::string long_game = game(std::string(3u << 20, 'k'));
    const HighScoreEntry a = row("AA", "0012", "10:00:00");
    {
        FileStore store = folder.store();
        store.games().keep_last(long_game);
        store.add_best_player(a);
        store.games().keep_for_row(a, long_game);
        EXPECT_EQ(store.notices(), "");
    }
    FileStore store = folder.store();
    EXPECT_EQ(store.games().read_last(), long_game);
    EXPECT_EQ(store.games().read_for_row(a), long_game);
    store.games().keep_last(game("short"));
    EXPECT_EQ(store.games().read_last(), game("short"));
    EXPECT_EQ(store.notices(), "");
}

// Damaged files of games are moved aside, and the table is kept all the same.
TEST(KeptGamesInFiles, DamagedGamesAreSetAsideAndTheTableIsKeptAllTheSame) {
    Folder folder;
    fs::create_directories(folder.games_folder());
    std::ofstream(folder.games_folder() + "/" + LAST_GAME_FILE) << "not a game\n";
    std::ofstream(folder.games_folder() + "/" + ROW_GAMES_FILE) << std::string(ROW_GAMES_HEADER) << "\ngame row-";
    const HighScoreEntry a = row("AA", "0012", "10:00:00");
    {
        FileStore store = folder.store();
        EXPECT_FALSE(store.games().read_last());
        store.games().keep_last(game("new"));
        store.add_best_player(a);
        store.games().keep_for_row(a, game("a"));
        EXPECT_EQ(store.games().read_last(), game("new"));
        EXPECT_EQ(store.games().read_for_row(a), game("a"));
        const std::string told = store.notices();
        EXPECT_NE(told.find("the games in " + folder.games_folder() + "/" + LAST_GAME_FILE +
                            " could not be read (its first line does not name the format); the file was moved to"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("the games in " + folder.games_folder() + "/" + ROW_GAMES_FILE +
                            " could not be read (it stops before its end line, as if cut off)"),
                  std::string::npos)
            << told;
        EXPECT_EQ(told.find("best players"), std::string::npos) << told;
    }
    EXPECT_EQ(folder.games().size(), 4u);  // the two moved aside, and the two new ones
    EXPECT_EQ(lines_of_table(folder), 1u);
}

// Two copies end a game at once, each with a result for the table: both
// results are kept, and each with its own game.
TEST(KeptGamesInFiles, TwoCopiesSavingGamesAtOnceKeepBoth) {
    for (int round = 0; round < 10; ++round) {
        Folder folder;
        EXPECT_EQ(testing::copies_at_once(2,
                                          [&](int copy) {
                                              FileStore store = folder.store();
                                              const std::string mine = "C" + std::to_string(copy);
                                              for (int played = 0; played < 3; ++played) {
                                                  const HighScoreEntry result =
                                                      row(mine, "00" + std::to_string(copy) + std::to_string(played),
                                                          "10:00:0" + std::to_string(played));
                                                  store.add_best_player(result);
                                                  store.games().keep_for_row(
                                                      result, game(mine + " game " + std::to_string(played)));
                                                  store.games().keep_last(game(mine + " last"));
                                              }
                                              return store.notices().empty();
                                          }),
                  0);
        FileStore store = folder.store();
        const std::vector<HighScoreEntry> rows = store.read_best_players();
        ASSERT_EQ(rows.size(), 5u);
        // Every row in the table has its own game, and no game is left of the row that fell out.
        for (const HighScoreEntry& kept : rows) {
            const std::string copy = std::string(kept.name.view()).substr(0, 2);
            const std::string played(1, kept.time.view().back());
            EXPECT_EQ(store.games().read_for_row(kept), game(copy + " game " + played)) << "round " << round;
        }
        EXPECT_EQ(parse_row_games(contents_of(folder.games_folder() + "/" + ROW_GAMES_FILE)).games.size(), 5u);
        const std::optional<std::string> last = store.games().read_last();
        EXPECT_TRUE(last == game("C0 last") || last == game("C1 last"));
    }
}

// Another copy of the game kept a better result meanwhile: the merged table
// holds the new result one row lower, and its game goes with it there.
TEST(KeptGames, TheGameGoesWithItsRowWhereverTheMergePutsIt) {
    Folder folder;
    FileStore store = folder.store();
    RunState state;
    state.store = &store;
    state.games = &store.games();
    state.last_game = game("the game");
    const HighScoreEntry theirs = row("ZZ", "0050", "09:00:00"), ours = row("AA", "0012", "10:00:00");
    store.add_best_player(theirs);
    store.add_best_player(ours);
    place_results(state.high_scores, {theirs, ours});
    keep_game_of_row(state, ours);
    EXPECT_EQ(store.games().read_for_row(ours), game("the game"));
    EXPECT_FALSE(store.games().read_for_row(theirs));
    // A result that did not stay among the five keeps no game.
    const HighScoreEntry gone = row("BB", "0001", "11:00:00");
    keep_game_of_row(state, gone);
    EXPECT_FALSE(store.games().read_for_row(gone));
}

TEST(KeptGames, NamesOfKeptGames) {
    Folder folder;
    FileStore store = folder.store();
    RunState state;
    state.games = &store.games();
    // Not a kept game's name: a file.
    for (const char* file : {"best:0", "best:6", "best:12", "Last", "best:", "./last"})
        EXPECT_TRUE(kept_game_named(state, file).is_file) << file;
    NamedGame none = kept_game_named(state, "last");
    EXPECT_FALSE(none.is_file);
    EXPECT_EQ(none.why_not, "no game has been kept yet");
    state.last_game = game("the game");
    keep_last_game(state);
    EXPECT_EQ(kept_game_named(state, "last").text, game("the game"));
    // Without a store there is no table to find row 1 in.
    EXPECT_EQ(kept_game_named(state, "best:1").why_not, "the table of the best players has no row 1");
    RunState unsaved;
    unsaved.last_game = game("the game");
    keep_last_game(unsaved);  // no keeper: nothing happens
    EXPECT_EQ(kept_game_named(unsaved, "best:3").why_not, "with --no-save no game is kept");
}

TEST(KeptGamesInFiles, AFolderThatCannotBeWrittenIsToldOnceAndTheGamePlaysOn) {
    Folder folder;
    // A plain file where the folder of the games would be: root is kept out too.
    std::FILE* in_the_way = std::fopen(folder.games_folder().c_str(), "w");
    ASSERT_TRUE(in_the_way);
    std::fclose(in_the_way);
    FileStore store = folder.store();
    store.games().keep_last(game("a game"));
    store.games().keep_last(game("another"));
    EXPECT_FALSE(store.games().read_last());
    store.add_best_player(row("AA", "0012", "10:00:00"));
    EXPECT_EQ(store.read_best_players().size(), 1u);
    const std::string told = store.notices();
    EXPECT_NE(told.find("kroupel: the games could not be kept in " + folder.games_folder() + "/" + LAST_GAME_FILE),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("best players"), std::string::npos) << told;
}

TEST(KeptGamesInFiles, WithoutADataFolderNothingIsKeptAndThatIsTold) {
    FileStore store({"", "neither XDG_DATA_HOME nor HOME is set to a folder"}, {"", "no config"}, nullptr);
    store.games().keep_last(game("a game"));
    EXPECT_FALSE(store.games().read_last());
    EXPECT_NE(store.notices().find("the games were not kept: neither XDG_DATA_HOME nor HOME is set to a folder"),
              std::string::npos)
        << store.notices();
}

}  // namespace
}  // namespace kroupel
