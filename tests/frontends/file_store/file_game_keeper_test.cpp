// The kept games in the data folder: the latest game, and the game of each
// row of the best players for as long as its row stands in the table.
#include "frontends/file_store/file_game_keeper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "state/run_state.h"
#include "store/best_players_merge.h"
#include "store/kept_games.h"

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
    std::set<std::string> games() const {
        std::set<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(path + "/games", ignored))
            names.insert(entry.path().filename().string());
        names.erase("games.lock");
        return names;
    }
};

HighScoreEntry row(const std::string& name, const std::string& score, const std::string& time) {
    HighScoreEntry entry;
    std::string padded = name;
    padded.resize(10, ' ');
    entry.name = padded;
    entry.score = score;
    entry.time = time;
    entry.date = "04-01-2027";
    return entry;
}

TEST(FileGameKeeper, KeepsTheLastGameAndTheGamesOfTheRowsInTheTable) {
    Folder folder;
    FileGameKeeper keeper(KeptFolder{folder.path, ""}, nullptr);
    EXPECT_FALSE(keeper.read_last());
    keeper.keep_last("first\n");
    keeper.keep_last("second\n");
    EXPECT_EQ(keeper.read_last(), "second\n");

    const HighScoreEntry a = row("AA", "0012", "10:00:00"), b = row("BB", "0009", "11:00:00"),
                         c = row("CC", "0012", "12:00:00");
    keeper.keep_for_row(a, "game a\n", {a});
    keeper.keep_for_row(b, "game b\n", {a, b});
    EXPECT_EQ(keeper.read_for_row(a), "game a\n");
    EXPECT_EQ(keeper.read_for_row(b), "game b\n");
    // Rows that differ only in their time are two rows with two games.
    EXPECT_NE(row_game_file(a), row_game_file(c));
    // A row that has left the table takes its game with it.
    keeper.keep_for_row(c, "game c\n", {a, c});
    EXPECT_FALSE(keeper.read_for_row(b));
    EXPECT_EQ(keeper.read_for_row(c), "game c\n");
    EXPECT_EQ(folder.games(), (std::set<std::string>{"last-game.txt", row_game_file(a), row_game_file(c)}));
    EXPECT_EQ(keeper.notice(), "");
}

TEST(FileGameKeeper, AFolderThatCannotBeWrittenIsToldOnceAndTheGamePlaysOn) {
    Folder folder;
    // A plain file where the folder of the games would be: root is kept out too.
    std::FILE* in_the_way = std::fopen((folder.path + "/games").c_str(), "w");
    ASSERT_TRUE(in_the_way);
    std::fclose(in_the_way);
    FileGameKeeper keeper(KeptFolder{folder.path, ""}, nullptr);
    keeper.keep_last("a game\n");
    keeper.keep_last("another\n");
    EXPECT_FALSE(keeper.read_last());
    EXPECT_NE(keeper.notice().find("a game could not be kept in " + folder.path + "/games"), std::string::npos)
        << keeper.notice();
}

TEST(FileGameKeeper, WithoutADataFolderNothingIsKeptAndThatIsTold) {
    FileGameKeeper keeper(KeptFolder{"", "neither XDG_DATA_HOME nor HOME is set"}, nullptr);
    keeper.keep_last("a game\n");
    EXPECT_FALSE(keeper.read_last());
    EXPECT_EQ(keeper.notice(), "the games were not kept: neither XDG_DATA_HOME nor HOME is set");
}

// Another copy of the game kept a better result meanwhile: the merged table
// holds the new result one row lower, and its game goes with it there.
TEST(KeptGames, TheGameGoesWithItsRowWhereverTheMergePutsIt) {
    Folder folder;
    FileGameKeeper keeper(KeptFolder{folder.path, ""}, nullptr);
    RunState state;
    state.games = &keeper;
    state.last_game = "the game\n";
    const HighScoreEntry theirs = row("ZZ", "0050", "09:00:00"), ours = row("AA", "0012", "10:00:00");
    place_results(state.high_scores, {theirs, ours});
    keep_game_of_row(state, ours);
    EXPECT_EQ(keeper.read_for_row(ours), "the game\n");
    EXPECT_FALSE(keeper.read_for_row(theirs));
    // A result that did not stay among the five keeps no game.
    const HighScoreEntry gone = row("BB", "0001", "11:00:00");
    keep_game_of_row(state, gone);
    EXPECT_FALSE(keeper.read_for_row(gone));
}

TEST(KeptGames, NamesOfKeptGames) {
    Folder folder;
    FileGameKeeper keeper(KeptFolder{folder.path, ""}, nullptr);
    RunState state;
    state.games = &keeper;
    // Not a kept game's name: a file.
    for (const char* file : {"best:0", "best:6", "best:12", "Last", "best:", "./last"})
        EXPECT_TRUE(kept_game_named(state, file).is_file) << file;
    NamedGame none = kept_game_named(state, "last");
    EXPECT_FALSE(none.is_file);
    EXPECT_EQ(none.why_not, "no game has been kept yet");
    state.last_game = "the game\n";
    keep_last_game(state);
    EXPECT_EQ(kept_game_named(state, "last").text, "the game\n");
    // Without a store there is no table to find row 1 in.
    EXPECT_EQ(kept_game_named(state, "best:1").why_not, "the table of the best players has no row 1");
    RunState unsaved;
    unsaved.last_game = "the game\n";
    keep_last_game(unsaved);  // no keeper: nothing happens
    EXPECT_EQ(kept_game_named(unsaved, "best:3").why_not, "with --no-save no game is kept");
}

}  // namespace
}  // namespace kroupel
