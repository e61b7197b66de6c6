// Games played on the real binary on a terminal of its own, with keys at
// step boundaries, during a step's click, in bursts and beyond the 15-key
// buffer: each is kept, goes through --verify as it went, and --replay
// shows it in a terminal (a tmux pane) to the same last screen, with a
// title that says it is a replay.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/cp437.h"
#include "frontends/replay/replay_runs.h"
#include "frontends/terminal/pty_child.h"
#include "frontends/virtual/virtual_device.h"
#include "store/game_record_text.h"
#include "game/playfield.h"
#include "game/recorded_game.h"
#include "store/kept_games_text.h"
#include "support/own_xdg_home.h"
#include "support/terminal_bytes.h"
#include "support/recording_device.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

namespace fs = std::filesystem;

// A home of the test's own; the games it starts inherit its XDG folders.
using Home = testing::OwnXdgHome;
using testing::file_contents;
using namespace testing::terminal_bytes;

// Bytes sent after a pause of so many milliseconds.
struct Typed {
    int after_ms;
    std::string bytes;
};

struct KeyPattern {
    const char* name;
    std::vector<Typed> typed;
};

std::string times(int n, const std::string& keys) {
    std::string all;
    for (int i = 0; i < n; ++i) all += keys;
    return all;
}

const std::vector<KeyPattern>& key_patterns() {
    static const std::vector<KeyPattern> patterns = {
        {"at step boundaries", {{0, DOWN}, {560, LEFT}, {560, UP}, {840, LEFT}, {280, DOWN}, {1200, "\x1b"}}},
        {"during the step's click", {{0, RIGHT}, {285, UP}, {282, RIGHT}, {284, DOWN}, {563, LEFT}, {900, "\x1b"}}},
        {"in bursts", {{300, std::string(UP) + LEFT + DOWN}, {400, "abc" + std::string(RIGHT) + UP}, {700, "\x1b"}}},
        {"beyond the full buffer", {{0, LEFT}, {200, times(10, std::string(UP) + DOWN) + "zz"}, {1500, "\x1b"}}},
    };
    return patterns;
}

struct GameRun {
    testing::PtyChild child;
    explicit GameRun(const std::vector<std::string>& arguments) : child(command(arguments), options()) {}
    static std::vector<std::string> command(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), KROUPEL_BINARY);
        return arguments;
    }
    static testing::PtyOptions options() {
        testing::PtyOptions o;
        o.environment = {"SDL_AUDIODRIVER=dummy"};
        return o;
    }
    void to_menu() {
        ASSERT_TRUE(child.press_space_until(MENU, 20));
        child.pass_time(100);
    }
    // One game with the pattern's keys, then the results screen and back.
    void play(const KeyPattern& pattern) {
        std::size_t mark = child.mark();
        child.send("\r");
        ASSERT_TRUE(child.wait_for_output("SKORE", mark));
        child.pass_time(150);
        for (const Typed& typed : pattern.typed) {
            if (typed.after_ms > 0) child.pass_time(typed.after_ms);
            child.send(typed.bytes);
        }
        // The initials when the score enters the table; then the table.
        bool table = false;
        for (int tries = 0; tries < 200 && !table; ++tries) {
            child.pass_time(100);
            std::string since = child.output().substr(mark);
            // A word of the blinking prompt: its spaces go out without blink.
            table = since.find("návrat") != std::string::npos;
            if (!table && since.find("Tvoje inicialy") != std::string::npos) {
                child.pass_time(100);
                mark = child.mark();
                child.send("R\r");
            }
        }
        ASSERT_TRUE(table);
        child.pass_time(100);
        mark = child.mark();
        child.send(" ");
        ASSERT_TRUE(child.wait_for_output(MENU, mark, 3000));
        child.pass_time(100);
    }
    void quit() {
        std::size_t mark = child.mark();
        child.send("\x1b[F\r");
        ASSERT_TRUE(child.wait_for_output("Jsi si jist", mark));
        child.pass_time(100);
        child.send("a");
        ASSERT_TRUE(child.wait_exit(3000));
    }
};

// The screen a record ends on, played on the virtual device.
Screen last_screen(const GameRecord& record) {
    testing::RecordingDevice device;
    device.keys_from_elsewhere();
    GamePlayer player(device, record, PlaybackPace::fast);
    Console console(player);
    PlaybackResult result = play_back(console, player);
    EXPECT_TRUE(result.as_recorded) << result.why_not;
    return device.shown().back().screen;
}

std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    return out;
}

// A tmux server of the test's own with one 80x25 pane that runs the command
// with /bin/sh, given to tmux directly (not through the caller's $SHELL),
// under tmux settings of the test's own and a known shell, locale and
// terminal; HOME and the XDG folders are the test binary's own.
class TmuxPane {
public:
    explicit TmuxPane(const std::string& command) {
        socket_ = (fs::temp_directory_path() / ("kroupel-replay-tmux-" + std::to_string(getpid()))).string();
        std::ofstream(socket_ + ".conf") << "set-option -g status off\nset-option -g default-shell /bin/sh\n";
        tmux("-f " + socket_ + ".conf new-session -d -x 80 -y 25 /bin/sh -c " + quoted(command + "; sleep 60"));
    }
    ~TmuxPane() {
        tmux("kill-server");
        std::error_code ignored;
        fs::remove(socket_, ignored);
        fs::remove(socket_ + ".conf", ignored);
    }
    std::string tmux(const std::string& arguments) {
        return run("env -u TMUX SHELL=/bin/sh TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -S " + socket_ +
                   " " + arguments + " 2>&1");
    }
    std::string capture() { return tmux("capture-pane -p"); }
    bool wait_for(const std::string& text, int timeout_ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < until) {
            if (capture().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    static std::string quoted(const std::string& text) {
        std::string q = "'";
        for (char ch : text) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        return q + "'";
    }

private:
    std::string socket_;
};

std::string rows_of(const Screen& screen, int from, int to) {
    std::string text;
    for (int row = from; row <= to; ++row) {
        std::string line = testing::screen_text(screen, 1, row, 80);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

std::string pane_rows(const std::string& capture, int from, int to) {
    std::istringstream in(capture);
    std::string line, text;
    for (int row = 1; std::getline(in, line) && row <= to; ++row) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (row >= from) text += line + "\n";
    }
    return text;
}

// Steps to and fro for a while beside the start of the first field: a game
// of some seconds, in English, with the letter keys and no sound.
std::string to_and_fro_game() {
    std::string text = "kroupel replay 1\nlanguage en\nsteering letters\nsound off\nfields classic\nseed 0\n"
                       "attribute 2\ncursor 32 13\npending -\n";
    // The real first field: a free cell beside the start.
    testing::VirtualConsole scratch;
    scratch.console.set_text_attribute(2);
    RunState state;
    set_language(state.settings, Language::english);
    draw_playfield(scratch.console, state.settings);
    bool right = scratch.char_at(41, 13) == ' ';
    text += "1 0 " + std::to_string(right ? 'x' : 'z') + "\n";
    // A key at every step: the step's key_pending and read_key are two calls.
    for (int i = 0; i < 40; ++i) text += "2 280 " + std::to_string((i % 2 == 0) == right ? 'z' : 'x') + "\n";
    text += "2 280 27\nend 84 esc 0\n";
    return text;
}

TEST(ReplayBinary, GamesOnATerminalAreKeptVerifiedAndReplayed) {
    ASSERT_FALSE(run("command -v tmux").empty()) << "no tmux: tools/install-deps test installs it";
    Home home;
    std::vector<std::string> kept;
    {
        GameRun game({});
        game.to_menu();
        for (const KeyPattern& pattern : key_patterns()) {
            SCOPED_TRACE(pattern.name);
            game.play(pattern);
            kept.push_back(file_contents(home.games() + "/last-game.txt"));
        }
        game.quit();
    }
    ASSERT_EQ(kept.size(), key_patterns().size());
    const ReadRowGames row_games = parse_row_games(file_contents(home.games() + "/best-games.txt"));
    EXPECT_EQ(row_games.problem, "");
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(key_patterns()[i].name);
        ReplayReading reading = read_replay(kept[i]);
        ASSERT_TRUE(reading.record) << reading.why_not << "\n" << kept[i];
        EXPECT_TRUE(verify_record(*reading.record).as_recorded) << kept[i];
        if (i + 1 < kept.size()) {
            EXPECT_NE(kept[i], kept[i + 1]);
        }
    }
    // Each result that entered the table keeps its game (here: all that scored).
    int scored = 0;
    for (const std::string& text : kept) scored += read_replay(text).record->score > 0;
    EXPECT_EQ(int(row_games.games.size()), scored);

    // The last game, replayed in a terminal.
    const GameRecord record = *read_replay(kept.back()).record;
    const Screen expected = last_screen(record);
    TmuxPane pane("env XDG_DATA_HOME=" + home.path + "/data XDG_CONFIG_HOME=" + home.path +
                  "/config SDL_AUDIODRIVER=dummy LANG=C.UTF-8 " + KROUPEL_BINARY + " --replay last; echo exit $?");
    ASSERT_TRUE(pane.wait_for("Záznam hry skoncil", 20000)) << pane.capture();
    EXPECT_NE(pane.tmux("display -p '#{pane_title}'").find("Kroupel TOBLI - záznam hry"), std::string::npos);
    std::string shown = pane.capture();
    EXPECT_EQ(pane_rows(shown, 1, 23), rows_of(expected, 1, 23));
    EXPECT_EQ(pane_rows(shown, 25, 25), rows_of(expected, 25, 25));
    pane.tmux("send-keys x");
    EXPECT_TRUE(pane.wait_for("exit 0", 3000)) << pane.capture();
}

TEST(ReplayBinary, EscEndsAReplayAndSpacePausesIt) {
    ASSERT_FALSE(run("command -v tmux").empty());
    Home home;
    const std::string text = to_and_fro_game();
    std::string file = home.path + "/to-and-fro.txt";
    std::ofstream(file) << text;
    ASSERT_TRUE(verify_record(*read_replay(text).record).as_recorded) << text;
    TmuxPane pane(std::string("env SDL_AUDIODRIVER=dummy LANG=C.UTF-8 ") + KROUPEL_BINARY + " --no-save --replay " +
                  file + "; echo exit $?");
    ASSERT_TRUE(pane.wait_for("SCORE", 5000)) << pane.capture();
    EXPECT_NE(pane.tmux("display -p '#{pane_title}'").find("Kroupel TOBLI - replay"), std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    pane.tmux("send-keys Space");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the pause begins at the next step
    std::string paused = pane.capture();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(pane.capture(), paused) << "the creature moved during the pause";
    pane.tmux("send-keys Space");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_NE(pane.capture(), paused) << "the creature did not move after the pause";
    pane.tmux("send-keys Escape");
    EXPECT_TRUE(pane.wait_for("exit 0", 3000)) << pane.capture();
    EXPECT_EQ(pane.capture().find("The replay has ended"), std::string::npos);
}

// The terminal's title says it is a replay while it plays, and is given
// back when the program ends; a console that takes no title gets none.
TEST(ReplayBinary, TheTerminalsTitleIsSetAndGivenBack) {
    Home home;
    std::string file = home.path + "/game.txt";
    std::ofstream(file) << to_and_fro_game();
    for (const char* term : {"xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        testing::PtyOptions options;
        options.term = term;
        options.environment = {"SDL_AUDIODRIVER=dummy"};
        testing::PtyChild child({KROUPEL_BINARY, "--no-save", "--replay", file}, options);
        ASSERT_TRUE(child.wait_for_output("SCORE"));
        child.pass_time(300);
        child.send("\x1b");
        std::optional<int> status = child.wait_exit(3000);
        ASSERT_TRUE(status);
        EXPECT_EQ(testing::describe_status(*status), "exit 0");
        const std::string& out = child.output();
        std::size_t set = out.find("\x1b]2;Kroupel TOBLI - replay\x07");
        if (std::string(term) == "linux") {
            EXPECT_EQ(out.find("\x1b]2;"), std::string::npos);
            EXPECT_EQ(out.find("\x1b[22;2t"), std::string::npos);
        } else {
            ASSERT_NE(set, std::string::npos);
            EXPECT_LT(out.find("\x1b[22;2t"), set);          // the old title kept first
            EXPECT_NE(out.find("\x1b[23;2t", set), std::string::npos);  // and given back
        }
    }
}

}  // namespace
}  // namespace kroupel
