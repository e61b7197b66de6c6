// The kroupel binary itself: its command line, its refusal to run without a
// terminal, and its first screen in one.
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "frontends/terminal/pty_child.h"
#include "support/game_sound_recording.h"

// POSIX leaves this declaration to the program. It stands outside the namespace, where it names
// the C library's variable and not a new kroupel::environ.
extern char** environ;

namespace kroupel {
namespace {

// What is left of a run after the process ended: its status as text, such as "exit 2", and
// everything it wrote to each stream.
struct Finished {
    std::string status;
    std::string out;
    std::string err;
};

// Runs kroupel with the arguments, standard input from /dev/null and its
// output into pipes.
Finished run_without_terminal(const std::vector<std::string>& arguments,
                              const std::string& binary = KROUPEL_BINARY) {
    int out[2], err[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> strings = {binary};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);

    Finished result;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open_pipes = 2;
    while (open_pipes > 0 && poll(fds, 2, 2000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[1024];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? result.out : result.err).append(buffer, std::size_t(n));
            } else {
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = testing::describe_status(status);
    return result;
}

TEST(KroupelBinary, CommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        std::string status;
        std::string out_has;  // empty: nothing on this stream
        std::string err_has;
    };
    const Case cases[] = {
        {{"--help"}, "exit 0", "usage: kroupel", ""},
        {{"--help"}, "exit 0", "  --window ", ""},
        // Options combine; --help and --version answer at once.
        {{"--window", "--help"}, "exit 0", "usage: kroupel [--window", ""},
        {{"--window", "--bogus"}, "exit 2", "", "unknown argument '--bogus'"},
        {{"--help"}, "exit 0", "ESCDELAY (milliseconds", ""},
        {{"--help"}, "exit 0", "  --no-truecolor ", ""},
        {{"--help"}, "exit 0", "KROUPEL_NO_TRUECOLOR=1", ""},
        {{"--version"}, "exit 0", std::string("kroupel ") + KROUPEL_VERSION_TEXT + "\n", ""},
        {{"--bogus"}, "exit 2", "", "usage: kroupel"},
        {{"play"}, "exit 2", "", "usage: kroupel"},
        {{"--help", "--version"}, "exit 0", "usage: kroupel", ""},
        {{""}, "exit 2", "", "usage: kroupel"},
        // Recorded games and the day's field.
        {{"--help"}, "exit 0", "  --replay FILE|last|best:N", ""},
        {{"--help"}, "exit 0", "  --verify FILE|last|best:N", ""},
        {{"--help"}, "exit 0", "  --daily ", ""},
        {{"--daily", "--random"}, "exit 2", "", "kroupel: --daily and --random exclude each other"},
        {{"--random", "--window", "--daily"}, "exit 2", "", "exclude each other"},
        {{"--verify"}, "exit 2", "", "kroupel: --verify names a file, last or best:N\nusage: kroupel"},
        {{"--replay="}, "exit 2", "", "names a file, last or best:N"},
        {{"--verify", "/no/such/game"}, "exit 1", "", "kroupel: /no/such/game is not a game: it cannot be opened"},
        {{"--verify=/dev/null", "--no-save"}, "exit 1", "", "is not a game: it is not a plain file"},
        {{"--no-save", "--verify", "last"}, "exit 1", "", "last is not a game: with --no-save no game is kept\n"},
        // A replay that is no game is refused before the terminal is taken.
        {{"--window", "--replay", "/no/such/game"}, "exit 1", "", "kroupel: /no/such/game is not a game"},
        // What was typed is shown with its control bytes as escapes: it
        // cannot set the terminal's title or move its cursor.
        {{"--lang=\x1b]0;PWN\x07"}, "exit 2", "", "'--lang=\\033]0;PWN\\007': the language is cs or en"},
        {{"--\x9b" "2J\xc2\x9b" "2J"}, "exit 2", "", "unknown argument '--\\x9b2J\\xc2\\x9b2J'"},
        // Without a terminal: one line that says why.
        {{}, "exit 1", "", "kroupel: standard input and output must be a terminal (or use --window)\n"},
    };
    for (const Case& c : cases) {
        Finished f = run_without_terminal(c.arguments);
        std::string name = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(f.status, c.status) << name;
        if (c.out_has.empty()) EXPECT_EQ(f.out, "") << name;
        else EXPECT_NE(f.out.find(c.out_has), std::string::npos) << name << f.out;
        if (c.err_has.empty()) EXPECT_EQ(f.err, "") << name;
        else EXPECT_NE(f.err.find(c.err_has), std::string::npos) << name << f.err;
        for (const std::string& text : {f.out, f.err})
            EXPECT_EQ(std::count_if(text.begin(), text.end(),
                                    [](char ch) {
                                        auto byte = static_cast<unsigned char>(ch);
                                        return (byte < 0x20 && byte != '\n') || (byte >= 0x7F && byte <= 0x9F);
                                    }),
                      0)
                << name << ": a control byte in " << ::testing::PrintToString(text);
    }
    EXPECT_EQ(run_without_terminal({}).err.find('\n'), run_without_terminal({}).err.size() - 1);
}

TEST(KroupelBinary, WithoutItsWindowModuleSaysSoBeforeReadingOrKeepingAnything) {
    // The program alone in a folder of its own (the modules are found where
    // it is installed, or beside it).
    const std::string folder = ::testing::TempDir() + "kroupel_alone_" + std::to_string(getpid());
    std::filesystem::create_directories(folder + "/home");
    const std::string binary = folder + "/kroupel";
    std::filesystem::copy_file(KROUPEL_BINARY, binary, std::filesystem::copy_options::overwrite_existing);
    // A home of its own for the run, and the test's own environment back
    // after it.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", (folder + "/home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    Finished f = run_without_terminal({"--window", "--lang=en"}, binary);
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    EXPECT_EQ(f.status, "exit 1");
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err, "kroupel: cannot open a window: kroupel-window.so is not installed\n");
    // The language given was not kept: nothing was started.
    EXPECT_TRUE(std::filesystem::is_empty(folder + "/home"));
    std::filesystem::remove_all(folder);
}

TEST(KroupelBinary, NeedsATerminalOnBothInputAndOutput) {
    for (const char* redirect : {"> /dev/null", "< /dev/null"}) {
        // After -c and its command, sh takes the next argument as $0, so the binary's path needs
        // no quoting of its own. exec replaces the shell, and the status waited for is the game's.
        // Only one stream is redirected each time, and standard error still reaches the terminal.
        testing::PtyChild child(
            {"/bin/sh", "-c", std::string("exec \"$0\" ") + redirect, KROUPEL_BINARY});
        std::optional<int> status = child.wait_exit();
        ASSERT_TRUE(status) << redirect;
        EXPECT_EQ(testing::describe_status(*status), "exit 1") << redirect;
        EXPECT_TRUE(child.wait_for_output("must be a terminal")) << redirect;
        EXPECT_EQ(child.output().find("\x1b["), std::string::npos) << redirect;  // drew nothing
    }
}

TEST(KroupelBinary, RefusesTerminalTypesItCannotDrawOnAndLeavesTheTerminalAsItWas) {
    struct Case {
        std::string term;
        std::string said;
    };
    const Case cases[] = {
        {"dumb", "kroupel: cannot move the cursor on the terminal type \"dumb\"\r\n"},
        {"no-such-terminal", "kroupel: cannot use the terminal type \"no-such-terminal\"\r\n"},
        {"x\x1b]0;PWN\x07\x1b[2J", "kroupel: cannot use the terminal type \"x\\033]0;PWN\\007\\033[2J\"\r\n"},
    };
    for (const Case& c : cases) {
        testing::PtyOptions options;
        options.term = c.term;
        testing::PtyChild child({KROUPEL_BINARY}, options);
        std::optional<int> status = child.wait_exit();
        ASSERT_TRUE(status) << c.term;
        EXPECT_EQ(testing::describe_status(*status), "exit 1") << c.term;
        EXPECT_TRUE(child.wait_for_output(c.said)) << c.term;
        EXPECT_EQ(child.output(), c.said) << c.term;  // that one line and nothing drawn
        termios modes = child.modes();
        EXPECT_TRUE(modes.c_lflag & ECHO) << c.term;
        EXPECT_TRUE(modes.c_lflag & ICANON) << c.term;
        EXPECT_TRUE(modes.c_oflag & ONLCR) << c.term;
    }
}

TEST(KroupelBinary, WhatTheTerminalSendsThatIsNoKeyDoesNotAnswerTheQuitBox) {
    testing::PtyChild child({KROUPEL_BINARY});
    ASSERT_TRUE(child.wait_for_output("libovolnou", 0, 5000));
    // A key during the title's slide is flushed: press until the menu shows.
    ASSERT_TRUE(child.press_space_until("(c) MELDANIX 1992", 10));
    // Each screen flushes the keys typed before it was drawn: give it time.
    child.pass_time(100);
    std::size_t mark = child.mark();
    child.send("\x1b[F\r");  // End, Enter: KONEC
    ASSERT_TRUE(child.wait_for_output("Jsi si jist", mark));
    child.pass_time(100);
    // A click whose third byte reads as A, and strings with an A inside.
    child.send("\x1b[M#AN\x1b]2;Ahoj\x07\x1bPa\x1b\\\x1b_A\x1b\\");
    // The same as C1 controls, one byte each and in UTF-8.
    child.send("\x9b" "A\xc2\x9b" "A\x9bM#AN\x9d" "2;Ahoj\x9c\xc2\x90" "A\xc2\x9c");
    // A single shift with the letter it governs, and replies whose pieces
    // come far apart.
    child.send("\x8e" "a\x1bNa\xc2\x8e" "a");
    child.send("\x1b]11;rgb:");
    child.pass_time(30);
    child.send("aaaa/aaaa/aaaa\x07");
    child.send("\x1b[<0;1");
    child.pass_time(100);
    child.send("0;65M");
    EXPECT_EQ(child.wait_exit(300), std::nullopt) << "quit by a mouse click";
    // The box still waits for its answer; after N it comes again, and A quits.
    child.send("n");
    child.pass_time(200);
    mark = child.mark();
    child.send("\x1b[F\r");
    EXPECT_TRUE(child.wait_for_output("Jsi si jist", mark));
    child.pass_time(100);
    child.send("a");
    std::optional<int> status = child.wait_exit(1000);
    ASSERT_TRUE(status);
    EXPECT_EQ(testing::describe_status(*status), "exit 0");
}

TEST(KroupelBinary, StartsWithTheTitleAndEndsOnSigtermWithTheTerminalRestored) {
    testing::PtyChild child({KROUPEL_BINARY});
    EXPECT_TRUE(child.wait_for_output("MELDANIX uvádí hru:"));
    // Taken before the signal, so the restoring sequence must come after it and not from the start
    // of the program.
    std::size_t mark = child.mark();
    kill(child.program_pid(), SIGTERM);
    std::optional<int> status = child.wait_exit(1000);
    ASSERT_TRUE(status);
    // The parent must see a death by the signal, not an ordinary exit code. The two checks below
    // show that the terminal was still put back before that.
    EXPECT_EQ(testing::describe_status(*status), "signal 15");
    // This sequence leaves the alternate screen, which brings back what the terminal showed before
    // the game.
    EXPECT_TRUE(child.wait_for_output("\x1b[?1049l", mark));
    termios modes = child.modes();
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_TRUE(modes.c_lflag & ICANON);
}

// A description crafted to harm: a huge size, a string operation in the
// cursor address, padding of 20 seconds. None may crash the game, take
// its memory or stall it.
TEST(KroupelBinary, ACraftedTerminalDescriptionIsBounded) {
    // The process id keeps test processes that run at the same time from sharing a directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kroupel-terminfo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        std::string name, capabilities;
        int rows, columns;  // the tty's; 0: none, the description's
        std::string shown, status;
    };
    // 10000 by 10000 would be 100 million cells. %s would take a row number for a pointer to text,
    // so that description must be refused. $<20000> asks for 20000 ms of padding, / makes it
    // mandatory and * multiplies it by the lines affected, yet the title must show within the wait
    // below.
    const Case cases[] = {
        {"huge", "lines#10000, cols#10000, cup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[J,", 0, 0,
         "MELDANIX", "signal 15"},
        {"string-in-cup", "cup=\\E[%i%p1%s;%p2%dH, clear=\\E[H\\E[J,", 25, 80,
         "kroupel: cannot move the cursor on the terminal type \"string-in-cup\"", "exit 1"},
        {"slow", "cup=\\E[%i%p1%d;%p2%dH$<20000>, clear=\\E[H\\E[J$<20000/>, sgr0=\\E[m$<20000*>,", 25,
         80, "MELDANIX", "signal 15"},
    };
    for (const Case& c : cases) {
        std::string source = (dir / (c.name + ".src")).string();
        {
            // The inner block closes the stream, and so writes the file out, before tic reads it.
            std::ofstream out(source);
            // In terminfo source the names start in the first column, and the lines with
            // capabilities must be indented, hence the tab.
            out << c.name << "|crafted,\n\tam, xenl, " << c.capabilities << "\n";
        }
        ASSERT_EQ(std::system(("tic -x -o " + dir.string() + " " + source + " 2>/dev/null").c_str()), 0) << c.name;
        testing::PtyOptions options;
        options.term = c.name;
        options.rows = c.rows;
        options.columns = c.columns;
        // ncurses looks in TERMINFO before the system's directories, so the crafted entry is found
        // by its name.
        options.environment = {"TERMINFO=" + dir.string()};
#ifndef __SANITIZE_ADDRESS__
        // Limits the address space to about 1.5 GB, so a screen allocated at the size described
        // would fail here and not burden the machine. AddressSanitizer reserves far more than this
        // for itself and could not start under the limit.
        options.address_space_kb = 1500000;
#endif
        testing::PtyChild child({KROUPEL_BINARY}, options);
        EXPECT_TRUE(child.wait_for_output(c.shown, 0, 3000)) << c.name;
        // The refused description ends the program by itself. The others run until told to stop,
        // and must do so within the wait below despite the padding.
        if (c.status != "exit 1") kill(child.program_pid(), SIGTERM);
        std::optional<int> status = child.wait_exit(1000);
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(testing::describe_status(*status), c.status) << c.name;
        EXPECT_TRUE(child.modes().c_lflag & ECHO) << c.name;
    }
    std::filesystem::remove_all(dir);
}

// The console, PuTTY and the rest that people use; some describe no size
// of their own, and a tty may have none either.
TEST(KroupelBinary, RunsOnTheTerminalTypesPeopleUse) {
    struct Case {
        std::string term;
        int rows, columns;  // the tty's; 0: it has none
        std::string shown;
    };
    // vt100 comes twice. On a tty of 25 rows the tty's size counts and the title shows, though the
    // description says 24 lines. On a tty without a size those 24 lines count, and they are too
    // few.
    const Case cases[] = {
        {"linux", 25, 80, "MELDANIX uvádí hru:"},
        {"linux-16color", 25, 80, "MELDANIX uvádí hru:"},
        {"putty", 25, 80, "MELDANIX uvádí hru:"},
        {"putty-256color", 25, 80, "MELDANIX uvádí hru:"},
        {"cygwin", 25, 80, "MELDANIX uvádí hru:"},
        {"ansi", 25, 80, "MELDANIX uvádí hru:"},
        {"vt100", 25, 80, "MELDANIX uvádí hru:"},
        {"xterm-direct", 25, 80, "MELDANIX uvádí hru:"},
        {"tmux-direct", 25, 80, "MELDANIX uvádí hru:"},
        {"linux", 0, 0, "MELDANIX uvádí hru:"},                  // the PC's 80x25
        {"vt100", 0, 0, "Terminal too small: 80x24"},            // its description's
    };
    for (const Case& c : cases) {
        testing::PtyOptions options;
        options.term = c.term;
        options.rows = c.rows;
        options.columns = c.columns;
        testing::PtyChild child({KROUPEL_BINARY}, options);
        EXPECT_TRUE(child.wait_for_output(c.shown, 0, 3000)) << c.term << " " << c.rows;
        // This holds for the terminal that is too small as well: the program shows its message and
        // keeps running, so it too ends by the signal and must restore the modes.
        kill(child.program_pid(), SIGTERM);
        std::optional<int> status = child.wait_exit(1000);
        ASSERT_TRUE(status) << c.term;
        EXPECT_EQ(testing::describe_status(*status), "signal 15") << c.term;
        termios modes = child.modes();
        EXPECT_TRUE(modes.c_lflag & ECHO) << c.term;
        EXPECT_TRUE(modes.c_lflag & ICANON) << c.term;
    }
}

TEST(KroupelBinary, PlaysTheTunesFirstNotesAndTheStepClicksExactlyThroughSdlsDiskDriver) {
    std::string recording = ::testing::TempDir() + "kroupel_sound_" + std::to_string(getpid()) + ".raw";
    testing::PtyOptions options;
    options.environment = testing::disk_sound_environment(recording);
    auto record = [&](std::vector<std::int16_t>& samples) {
        std::remove(recording.c_str());
        testing::PtyChild child({KROUPEL_BINARY}, options);
        // The slide, and the tune into its fifth note; a key ends it after that.
        // The prompt's spaces do not blink: its words come apart in the bytes.
        ASSERT_TRUE(child.wait_for_output("libovolnou", 0, 8000));
        ASSERT_TRUE(testing::wait_for_recorded_ms(recording, 2400 + 1100, 8000));
        std::size_t mark = child.mark();
        child.send(" ");
        ASSERT_TRUE(child.wait_for_output("KONEC", mark, 3000));
        child.pass_time(200);
        // HRA, the first item, then the creature steered right: a click a step.
        child.send("\r");
        child.pass_time(300);
        child.send("\x1b[C");
        child.pass_time(1500);
        kill(child.program_pid(), SIGTERM);
        ASSERT_TRUE(child.wait_exit(2000));
        samples = testing::read_sound_recording(recording);
    };
    testing::expect_tune_start_and_step_clicks(record, 4, 4);
    std::remove(recording.c_str());
}

}  // namespace
}  // namespace kroupel
