// The kroupel binary on a terminal of its own keeps a result for its next
// run, keeps nothing with --no-save, and says at exit, after giving the
// terminal back, that it left a file it could not read alone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontends/terminal/pty_child.h"
#include "support/own_xdg_home.h"
#include "support/terminal_bytes.h"

namespace kroupel {
namespace {

namespace fs = std::filesystem;

// A home of the test's own; the games it starts inherit its XDG folders.
using TemporaryFolder = testing::OwnXdgHome;
using testing::file_contents;
using namespace testing::terminal_bytes;

struct Game {
    testing::PtyChild child;

    Game(const TemporaryFolder& home, std::vector<std::string> arguments = {})
        : child(command(arguments), options(home)) {}

    static std::vector<std::string> command(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), KROUPEL_BINARY);
        return arguments;
    }
    static testing::PtyOptions options(const TemporaryFolder&) {
        testing::PtyOptions o;
        o.environment = {"SDL_AUDIODRIVER=dummy"};
        return o;
    }

    // Past the title: a key during its slide is flushed, so press until the menu shows.
    void to_menu() {
        ASSERT_TRUE(child.press_space_until(MENU, 20));
        child.pass_time(100);  // the menu flushes keys typed before it is drawn
    }

    // The first board is always the same: down for two to four steps (the
    // first at once, then one each 280 ms), then left, eats a food and hits
    // poison nine steps after the start.
    void play_and_enter(const std::string& initials) {
        std::size_t mark = child.mark();
        child.send("\r");
        ASSERT_TRUE(child.wait_for_output("SKORE", mark));
        child.send(DOWN);
        child.pass_time(700);
        child.send(LEFT);
        ASSERT_TRUE(child.wait_for_output("Tvoje inicialy", mark, 20000));
        child.pass_time(100);
        mark = child.mark();
        child.send(initials + "\r");
        ASSERT_TRUE(child.wait_for_output("TABULKA", mark, 3000));
        child.pass_time(300);
        child.send(" ");  // back to the menu
        ASSERT_TRUE(child.wait_for_output(MENU, mark, 3000));
        child.pass_time(100);
    }

    // The table from the menu; returns the output it drew.
    std::string table() {
        std::size_t mark = child.mark();
        child.send(std::string(RIGHT) + RIGHT + "\r");
        // A word of the blinking prompt: its spaces go out without blink.
        EXPECT_TRUE(child.wait_for_output("návrat", mark, 3000));
        child.pass_time(200);
        std::string drawn = child.output().substr(mark);
        child.send(" ");
        EXPECT_TRUE(child.wait_for_output(MENU, mark, 3000));
        child.pass_time(100);
        return drawn;
    }

    // KONEC and A; returns what came after the terminal was given back.
    std::string quit() {
        std::size_t mark = child.mark();
        child.send(std::string(END) + "\r");
        EXPECT_TRUE(child.wait_for_output("Jsi si jist", mark));
        child.pass_time(100);
        child.send("a");
        std::optional<int> status = child.wait_exit(3000);
        EXPECT_TRUE(status);
        if (status) {
            EXPECT_EQ(testing::describe_status(*status), "exit 0");
        }
        child.pass_time(100);
        std::string after = child.output().substr(mark);
        // The terminal is given back by escape sequences; what follows the
        // last of them was written to the restored terminal.
        std::size_t at = after.rfind('\x1b');
        if (at == std::string::npos) return "";
        at += 2;
        if (after[at - 1] == '[') {
            while (at < after.size() && (after[at] < 0x40 || after[at] > 0x7e)) ++at;
            ++at;
        }
        return at >= after.size() ? "" : after.substr(at);
    }
};

TEST(KeptBetweenRuns, AResultOfOneRunIsInTheTableOfTheNext) {
    TemporaryFolder home;
    {
        Game first(home);
        first.to_menu();
        first.play_and_enter("ZQ");
        EXPECT_EQ(first.quit(), "");  // nothing to tell
    }
    std::string kept = file_contents(home.path + "/data/kroupel/best-players.txt");
    EXPECT_TRUE(kept.starts_with("kroupel best players, version 1\n[ZQ        ] 00")) << kept;
    // The game went with its row, and as the last game.
    const std::string games = home.path + "/data/kroupel/games";
    const std::string last = file_contents(games + "/last-game.txt");
    EXPECT_TRUE(last.starts_with("kroupel replay 1\n")) << last;
    {
        Game second(home);
        second.to_menu();
        EXPECT_NE(second.table().find("ZQ"), std::string::npos);
        second.quit();
    }
    {
        // As the original: an empty table, and the file untouched.
        Game unsaved(home, {"--no-save"});
        unsaved.to_menu();
        std::string drawn = unsaved.table();
        EXPECT_EQ(drawn.find("ZQ"), std::string::npos);
        EXPECT_NE(drawn.find("??????????"), std::string::npos);
        unsaved.play_and_enter("XY");
        unsaved.quit();
    }
    EXPECT_EQ(file_contents(home.path + "/data/kroupel/best-players.txt"), kept);
    EXPECT_EQ(file_contents(games + "/last-game.txt"), last);  // no game kept either
}

// A damaged file: never drawn, moved aside (told at exit where it went),
// and the game's result is kept in a new table.
TEST(KeptBetweenRuns, ADamagedFileIsMovedAsideAndToldOfAtExit) {
    TemporaryFolder home;
    fs::create_directories(home.path + "/data/kroupel");
    const std::string path = home.path + "/data/kroupel/best-players.txt";
    const std::string garbage = "kroupel best players, version 1\n[\x1b[2J\x1b]0;owned\x07] 9999\n";
    std::ofstream(path, std::ios::binary) << garbage;
    Game game(home);
    game.to_menu();
    std::string drawn = game.table();
    EXPECT_EQ(drawn.find("owned"), std::string::npos);
    EXPECT_EQ(drawn.find("9999"), std::string::npos);
    game.play_and_enter("ZQ");
    std::string aside;
    for (const fs::directory_entry& entry : fs::directory_iterator(home.path + "/data/kroupel"))
        if (entry.path().string().starts_with(path + ".damaged-")) aside = entry.path().string();
    ASSERT_NE(aside, "");
    EXPECT_EQ(aside.size(), path.size() + std::string(".damaged-20270104-221530").size()) << aside;
    EXPECT_EQ(game.quit(), "kroupel: the best players in " + path +
                               " could not be read (it stops before its end line, as if cut off);"
                               " the file was moved to " + aside +
                               ", and what could be read of it is kept in a new one\r\n");
    EXPECT_EQ(file_contents(aside), garbage);
    EXPECT_NE(file_contents(path).find("[ZQ        ] 0001 "), std::string::npos) << file_contents(path);
}

}  // namespace
}  // namespace kroupel
