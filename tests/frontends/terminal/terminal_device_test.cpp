// The terminal device on a pseudo-terminal, through the probe program
// (tests/probe/terminal_probe.cpp), which reports every key code it gets.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "frontends/audio/square_wave.h"
#include "frontends/terminal/pty_child.h"
#include "support/game_sound_recording.h"
#include "support/recorded_tones.h"

namespace kroupel {
namespace {

using testing::PtyChild;
using testing::PtyOptions;

PtyOptions probe_options() {
    PtyOptions options;
    options.report_pipe = true;
    return options;
}

struct Probe {
    PtyChild child;
    explicit Probe(PtyOptions options = probe_options()) : child({KROUPEL_PROBE, "3"}, options) {}

    void expect_ready() {
        ASSERT_EQ(child.next_report(), std::optional<std::string>("ready"))
            << ::testing::PrintToString(child.output());
    }

    // The key codes the probe reports until it has reported count of them.
    std::vector<int> keys(std::size_t count) {
        std::vector<int> codes;
        while (codes.size() < count) {
            std::optional<std::string> line = child.next_report();
            if (!line) break;
            if (line->starts_with("key ")) codes.push_back(std::stoi(line->substr(4)));
        }
        return codes;
    }

    std::int64_t program_time_ms() {
        child.send("\x14");  // Ctrl-T
        EXPECT_EQ(keys(1), std::vector<int>{20});
        std::optional<std::string> line = child.next_report();
        if (!line || !line->starts_with("time ")) {
            ADD_FAILURE() << "no time reported";
            return -1;
        }
        return std::stoll(line->substr(5));
    }
};

// The terminal's own modes while a shell has it: what must come back.
void expect_modes_restored(const termios& modes) {
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ISIG);
    EXPECT_TRUE(modes.c_lflag & IEXTEN);
    EXPECT_TRUE(modes.c_iflag & IXON);
}

// The end of the output leaves the alternate screen and shows the normal
// cursor in its normal shape (xterm's terminfo strings).
void expect_screen_restored(const std::string& output) {
    std::size_t leave = output.rfind("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    EXPECT_NE(output.find("\x1b[?25h", output.rfind("\x1b[?25l") + 1), std::string::npos);
    EXPECT_NE(output.find("\x1b[2 q"), std::string::npos);
    // Nothing is drawn after the screen is given back.
    EXPECT_EQ(output.find("KEY PROBE", leave), std::string::npos);
}

TEST(TerminalDevice, KeysArriveAsDosKeyCodes) {
    struct Case {
        std::string_view bytes;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"a", {'a'}},
        {"Z9 ~", {'Z', '9', ' ', '~'}},
        {"\r", {13}},
        {"\n", {13}},
        {"\x08", {8}},
        {"\x7f", {8}},
        {"\x13", {19}},  // Ctrl-S reaches the program instead of freezing the output
        {"\x11", {17}},  // and Ctrl-Q
        {"\x1b[A", {0, 72}},
        {"\x1b[B", {0, 80}},
        {"\x1b[C", {0, 77}},
        {"\x1b[D", {0, 75}},
        {"\x1bOA", {0, 72}},
        {"\x1b[H", {0, 71}},
        {"\x1b[F", {0, 79}},
        {"\x1b[1~", {0, 71}},
        {"\x1b[4~", {0, 79}},
        {"\x1b[2~", {0, 82}},
        {"\x1b[3~", {0, 83}},
        {"\x1b[5~", {0, 73}},
        {"\x1b[6~", {0, 81}},
        {"\x1bOP", {0, 59}},
        {"\x1bOS", {0, 62}},
        {"\x1b[15~", {0, 63}},
        {"\x1b[21~", {0, 68}},
        {"á", {0xA0}},
        {"█", {0xDB}},
        {"€k", {'k'}},               // no such character in code page 437
        {"\x1b[1;5Ak", {'k'}},       // an unknown sequence goes whole
        {"\x1b[24~k", {'k'}},
        {"\xff\x80\xc3k", {'k'}},    // broken bytes
        {"\x1b[A\x1b[B", {0, 72, 0, 80}},
        {"\x1b[M#ANk", {'k'}},      // a mouse click, X10 style
        {"\x1b[<0;12;5Mk", {'k'}},  // and SGR style
        {"\x1b]11;rgb:0000/0000/0000\x07k", {'k'}},  // the terminal's background colour
        {"\x1bP>|xterm(388)\x1b\\k", {'k'}},         // and its name
    };
    Probe probe;
    probe.expect_ready();
    for (const Case& c : cases) {
        probe.child.send(c.bytes);
        EXPECT_EQ(probe.keys(c.codes.size()), c.codes) << ::testing::PrintToString(c.bytes);
    }
    // Nothing more came than each case said.
    probe.child.send("q");
    EXPECT_EQ(probe.keys(1), std::vector<int>{'q'});
}

TEST(TerminalDevice, LoneEscArrivesWithin30Ms) {
    Probe probe;
    probe.expect_ready();
    for (int round = 0; round < 3; ++round) {
        auto sent = std::chrono::steady_clock::now();
        probe.child.send("\x1b");
        EXPECT_EQ(probe.keys(1), std::vector<int>{27});
        auto latency = std::chrono::steady_clock::now() - sent;
        EXPECT_LT(latency, std::chrono::milliseconds(30));
        // An arrow right after it is still an arrow.
        probe.child.send("\x1b[D");
        EXPECT_EQ(probe.keys(2), (std::vector<int>{0, 75}));
    }
}

TEST(TerminalDevice, TheWaitForTheRestOfASequenceFollowsEscdelayAndSsh) {
    struct Case {
        std::vector<std::string> environment;
        int gap_ms;  // between ESC and the rest of an Up arrow
        std::vector<int> codes;
    };
    const Case cases[] = {
        {{}, 60, {27, '[', 'A'}},  // locally the wait is short
        {{"SSH_CONNECTION=10.0.0.1 50000 10.0.0.2 22"}, 20, {0, 72}},
        {{"SSH_TTY=/dev/pts/9"}, 20, {0, 72}},
        {{"ESCDELAY=300", "SSH_TTY=/dev/pts/9"}, 120, {0, 72}},
    };
    for (const Case& c : cases) {
        PtyOptions options = probe_options();
        options.environment = c.environment;
        Probe probe(options);
        probe.expect_ready();
        probe.child.send("\x1b");
        probe.child.pass_time(c.gap_ms);
        probe.child.send("[A");
        EXPECT_EQ(probe.keys(c.codes.size()), c.codes) << ::testing::PrintToString(c.environment);
    }

    // Over ssh a lone ESC is the ESC key after 50 ms.
    PtyOptions options = probe_options();
    options.environment = {"SSH_TTY=/dev/pts/9"};
    Probe probe(options);
    probe.expect_ready();
    auto sent = std::chrono::steady_clock::now();
    probe.child.send("\x1b");
    EXPECT_EQ(probe.keys(1), std::vector<int>{27});
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(45));
}

TEST(TerminalDevice, HugeSizesNeitherCrashNorTakeMemory) {
    PtyOptions options = probe_options();
#ifndef __SANITIZE_ADDRESS__
    // ulimit -v 1500000: a copy of every cell of a huge screen would not fit.
    // (The sanitizer reserves far more address space than that for itself.)
    options.address_space_kb = 1500000;
#endif
    Probe probe(options);
    probe.expect_ready();
    struct Case {
        int rows, columns;
        std::string_view shown;  // from the resize on
    };
    const Case cases[] = {
        {65535, 65535, "KEY PROBE"},
        {4000, 4000, "KEY PROBE"},
        {10, 65535, "Terminal too small: 65535x10"},
        {65535, 10, "Terminal t"},
        {1, 1, "T"},
        {30, 100, "KEY PROBE"},
        {25, 80, "KEY PROBE"},
    };
    for (const Case& c : cases) {
        std::size_t mark = probe.child.mark();
        probe.child.resize(c.rows, c.columns);
        EXPECT_TRUE(probe.child.wait_for_output(c.shown, mark)) << c.columns << "x" << c.rows;
        if (c.shown == "KEY PROBE") {
            probe.child.send("a");  // and the program goes on
            EXPECT_EQ(probe.keys(1), std::vector<int>{'a'}) << c.columns << "x" << c.rows;
        }
    }
    probe.child.send("\x18");
    std::optional<int> status = probe.child.wait_exit(1000);
    ASSERT_TRUE(status);
    EXPECT_EQ(testing::describe_status(*status), "exit 0");
    expect_modes_restored(probe.child.modes());
}

// The cells a terminal of the given size shows after the output: just the
// sequences that the cell writer sends for the probe's screen (moves, erasing,
// repeats, insert and delete), colours ignored, a UTF-8 character a cell.
std::vector<std::string> screen_after(std::string_view output, int rows, int columns) {
    std::vector<std::vector<std::string>> cells(std::size_t(rows),
                                                std::vector<std::string>(std::size_t(columns), " "));
    int row = 0, column = 0;
    std::string last = " ";
    auto put = [&](const std::string& glyph) {
        if (column >= columns) {  // a wrap is deferred to the next character
            column = 0;
            row = std::min(row + 1, rows - 1);
        }
        cells[std::size_t(row)][std::size_t(column++)] = glyph;
        last = glyph;
    };
    for (std::size_t i = 0; i < output.size();) {
        unsigned char byte = static_cast<unsigned char>(output[i]);
        if (byte == 0x1b && i + 1 < output.size() && output[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7e)) ++end;
            if (end >= output.size()) break;
            std::string_view body = output.substr(i + 2, end - i - 2);
            std::vector<int> numbers;
            if (!body.empty() && body[0] != '?') {
                std::size_t from = 0;
                while (from <= body.size()) {
                    std::size_t to = std::min(body.find(';', from), body.size());
                    std::string_view number = body.substr(from, to - from);
                    numbers.push_back(number.empty() ? 0 : std::stoi(std::string(number)));
                    from = to + 1;
                }
            }
            auto n = [&](std::size_t k, int fallback) {
                return k < numbers.size() && numbers[k] > 0 ? numbers[k] : fallback;
            };
            auto& line = cells[std::size_t(row)];
            switch (output[end]) {
                case 'H': case 'f': row = n(0, 1) - 1; column = n(1, 1) - 1; break;
                case 'A': row -= n(0, 1); break;
                case 'B': row += n(0, 1); break;
                case 'C': column += n(0, 1); break;
                case 'D': column -= n(0, 1); break;
                case 'G': column = n(0, 1) - 1; break;
                case 'd': row = n(0, 1) - 1; break;
                case 'K': for (int c = column; c < columns; ++c) line[std::size_t(c)] = " "; break;
                case 'J':
                    for (auto& r : cells) for (auto& cell : r) cell = " ";
                    break;
                case 'X': for (int c = column; c < std::min(columns, column + n(0, 1)); ++c) line[std::size_t(c)] = " "; break;
                case 'b': for (int k = n(0, 1); k > 0; --k) put(last); break;
                case '@': line.insert(line.begin() + column, std::size_t(n(0, 1)), " "); line.resize(std::size_t(columns)); break;
                case 'P': line.erase(line.begin() + column, line.begin() + std::min(columns, column + n(0, 1))); line.resize(std::size_t(columns), " "); break;
                default: break;  // colours, modes, the cursor's look
            }
            row = std::clamp(row, 0, rows - 1);
            column = std::clamp(column, 0, columns);
            i = end + 1;
        } else if (byte == 0x1b) {
            i += 3;  // ESC ( B and the like
        } else if (byte == '\r') {
            column = 0;
            ++i;
        } else if (byte == '\n') {
            row = std::min(row + 1, rows - 1);
            ++i;
        } else if (byte == '\b') {
            column = std::max(0, column - 1);
            ++i;
        } else if (byte < 0x20) {
            ++i;
        } else {
            std::size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
            put(std::string(output.substr(i, length)));
            i += length;
        }
    }
    std::vector<std::string> lines;
    for (const auto& r : cells) {
        std::string text;
        for (const auto& cell : r) text += cell;
        lines.push_back(text);
    }
    return lines;
}

TEST(TerminalDevice, ALargerTerminalShowsTheScreenAtItsTopLeftWhateverItsType) {
    // ansi has no deferred wrap after the last column (xenl): the writer
    // must not take column 80 for its right margin when the window is wider.
    for (const char* term : {"xterm-256color", "ansi", "vt100"}) {
        PtyOptions options = probe_options();
        options.term = term;
        options.rows = 30;
        options.columns = 100;
        Probe probe(options);
        probe.expect_ready();
        std::size_t mark = probe.child.mark();
        probe.child.send("q");
        probe.keys(1);
        EXPECT_TRUE(probe.child.wait_for_output("113", mark)) << term;
        probe.child.pass_time(50);
        std::vector<std::string> screen = screen_after(probe.child.output(), 30, 100);
        EXPECT_EQ(screen[0].substr(0, 12), "  KEY PROBE ") << term;
        EXPECT_EQ(screen[2].substr(0, 5), "113  ") << term;  // the key, in row 3
        EXPECT_TRUE(screen[24].starts_with("  Ctrl-X ends ╔═╗ á")) << term << ": " << screen[24];
        for (int row = 0; row < 30; ++row) {
            std::string right = row < 25 ? screen[std::size_t(row)].substr(screen[std::size_t(row)].size() - 20)
                                         : screen[std::size_t(row)];
            EXPECT_EQ(right.find_first_not_of(' '), std::string::npos)
                << term << " row " << row + 1 << ": " << screen[std::size_t(row)];
        }
    }
}

TEST(TerminalDevice, TooSmallTerminalShowsSizesAndStopsTheProgramsTime) {
    Probe probe;
    probe.expect_ready();
    std::int64_t before = probe.program_time_ms();

    probe.child.send("\x04");  // Ctrl-D: a delay of 200 ms
    EXPECT_EQ(probe.keys(1), std::vector<int>{4});
    std::size_t mark = probe.child.mark();
    probe.child.resize(20, 60);
    EXPECT_TRUE(probe.child.wait_for_output("Terminal too small: 60x20", mark));
    EXPECT_TRUE(probe.child.wait_for_output("needs 80x25", mark));
    probe.child.send("x");  // typed at the message: dropped
    // The delay does not end while the program's time stands still.
    EXPECT_EQ(probe.child.next_report(300), std::nullopt);

    mark = probe.child.mark();
    probe.child.resize(30, 100);  // larger than needed is fine
    EXPECT_TRUE(probe.child.wait_for_output("KEY PROBE", mark));  // drawn again
    std::optional<std::string> delayed = probe.child.next_report();
    ASSERT_TRUE(delayed && delayed->starts_with("delayed ")) << delayed.value_or("nothing");
    std::int64_t at = std::stoll(delayed->substr(8));
    // The console may start a delay up to 5 ms back, at the end of its last wait.
    EXPECT_GE(at - before, 195);
    EXPECT_LT(at - before, 290);  // the 300 ms at the message did not count

    probe.child.send("y");
    EXPECT_EQ(probe.keys(1), std::vector<int>{'y'});
}

TEST(TerminalDevice, StartingTooSmallWaitsUntilTheTerminalFits) {
    PtyOptions options = probe_options();
    options.rows = 10;
    options.columns = 40;
    Probe probe(options);
    EXPECT_TRUE(probe.child.wait_for_output("Terminal too small: 40x10"));
    EXPECT_EQ(probe.child.next_report(100), std::nullopt);
    probe.child.resize(25, 80);
    probe.expect_ready();
    EXPECT_TRUE(probe.child.wait_for_output("KEY PROBE"));
}

TEST(TerminalDevice, CtrlCEndsTheWaitForATinyTerminal) {
    PtyOptions options = probe_options();
    options.rows = 3;
    options.columns = 10;
    Probe probe(options);
    EXPECT_TRUE(probe.child.wait_for_output("Terminal t"));  // cut to the width
    probe.child.send("\x03");
    std::optional<int> status = probe.child.wait_exit(1000);
    ASSERT_TRUE(status);
    EXPECT_EQ(testing::describe_status(*status), "signal 2");
    expect_modes_restored(probe.child.modes());
}

TEST(TerminalDevice, ResizeRedrawsEverything) {
    Probe probe;
    probe.expect_ready();
    ASSERT_TRUE(probe.child.wait_for_output("KEY PROBE"));
    for (auto [rows, columns] : {std::pair{30, 100}, {25, 80}}) {
        std::size_t mark = probe.child.mark();
        probe.child.resize(rows, columns);
        EXPECT_TRUE(probe.child.wait_for_output("\x1b[H\x1b[2J", mark)) << rows;  // cleared
        EXPECT_TRUE(probe.child.wait_for_output("KEY PROBE", mark)) << rows;
        EXPECT_TRUE(probe.child.wait_for_output("Ctrl-X ends", mark)) << rows;
    }
}

TEST(TerminalDevice, CursorShapes) {
    Probe probe;
    probe.expect_ready();
    // The normal cursor: a blinking underline.
    EXPECT_TRUE(probe.child.wait_for_output("\x1b[3 q"));
    struct Case {
        std::string_view key;
        std::vector<std::string_view> sequences;
    };
    const Case cases[] = {
        {"\x02", {"\x1b[1 q"}},               // Ctrl-B: block
        {"\x05", {"\x1b[?25l"}},              // Ctrl-E: hidden
        {"\x0e", {"\x1b[?25h", "\x1b[3 q"}},  // Ctrl-N: the normal one again
    };
    for (const Case& c : cases) {
        std::size_t mark = probe.child.mark();
        probe.child.send(c.key);
        probe.keys(1);
        for (std::string_view sequence : c.sequences)
            EXPECT_TRUE(probe.child.wait_for_output(sequence, mark)) << ::testing::PrintToString(sequence);
    }
}

TEST(TerminalDevice, CodePage437ShowsAsUnicodeOrAsciiStandIns) {
    struct Case {
        const char* locale;
        std::string_view expected;
        std::string_view absent;
    };
    // The probe writes "╔═╗ á" in its last row.
    const Case cases[] = {
        {"C.UTF-8", "╔═╗ á", "+=+ a"},
        {"C", "+=+ a", "\xe2\x95"},
    };
    for (const Case& c : cases) {
        PtyOptions options = probe_options();
        options.locale = c.locale;
        Probe probe(options);
        probe.expect_ready();
        EXPECT_TRUE(probe.child.wait_for_output(c.expected)) << c.locale;
        EXPECT_EQ(probe.child.output().find(c.absent), std::string::npos) << c.locale;
    }
}

TEST(TerminalDevice, EveryWayOutRestoresTheTerminal) {
    struct Case {
        const char* name;
        std::string_view key;  // typed, or empty for a signal sent
        int signal_number;
        std::string status;
    };
    const Case cases[] = {
        {"end_program", "\x18", 0, "exit 0"},
        {"Ctrl-C", "\x03", 0, "signal 2"},
        {"Ctrl-\\", "\x1c", 0, "signal 3"},
        {"SIGTERM", "", SIGTERM, "signal 15"},
        {"SIGHUP", "", SIGHUP, "signal 1"},
        {"SIGINT", "", SIGINT, "signal 2"},
        // Every other signal that ends a program by default.
        {"SIGPIPE", "", SIGPIPE, "signal 13"},
        {"SIGUSR1", "", SIGUSR1, "signal 10"},
        {"SIGUSR2", "", SIGUSR2, "signal 12"},
        {"SIGALRM", "", SIGALRM, "signal 14"},
        {"SIGVTALRM", "", SIGVTALRM, "signal 26"},
        {"SIGPROF", "", SIGPROF, "signal 27"},
        {"SIGXCPU", "", SIGXCPU, "signal 24"},
        {"SIGXFSZ", "", SIGXFSZ, "signal 25"},
    };
    for (const Case& c : cases) {
        Probe probe;
        probe.expect_ready();
        if (c.signal_number != 0) kill(probe.child.program_pid(), c.signal_number);
        else probe.child.send(c.key);
        std::optional<int> status = probe.child.wait_exit(1000);
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(testing::describe_status(*status), c.status) << c.name;
        expect_modes_restored(probe.child.modes());
        expect_screen_restored(probe.child.output());
    }
}

// CPU time the program has used, in clock ticks.
long cpu_ticks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14) utime = std::stol(field);
        if (k == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// Fills the terminal with output that nobody reads: every resize draws the
// whole screen again (resizes that come together are drawn once).
void stick_output(Probe& probe) {
    for (int k = 0; k < 200; ++k) {
        probe.child.resize(k % 2 ? 25 : 26, 80);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// A terminal that takes no more output (nobody reads it): the program
// waits for it without spinning, also where a parent left the terminal
// non-blocking, and a signal still ends it at once with the modes given
// back. What it could not send is dropped, so that the bytes that give
// the screen back come first once the terminal reads again.
TEST(TerminalDevice, OutputThatDoesNotDrainNeverStopsTheProgram) {
    struct Case {
        const char* name;
        int signal_number;
        std::string status;
        bool nonblocking = false;
    };
    const Case cases[] = {{"SIGTERM", SIGTERM, "signal 15"},
                          {"SIGINT", SIGINT, "signal 2"},
                          {"SIGHUP", SIGHUP, "signal 1"},
                          {"SIGTERM, O_NONBLOCK", SIGTERM, "signal 15", true}};
    for (const Case& c : cases) {
        PtyOptions options = probe_options();
        options.nonblocking = c.nonblocking;
        Probe probe(options);
        probe.expect_ready();
        std::size_t mark = probe.child.mark();
        stick_output(probe);
        long before = cpu_ticks(probe.child.program_pid());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_LE(cpu_ticks(probe.child.program_pid()) - before, 5) << c.name << ": spins while output is stuck";
        auto sent = std::chrono::steady_clock::now();
        kill(probe.child.program_pid(), c.signal_number);
        std::optional<int> status = probe.child.wait_exit_unread(1000);
        ASSERT_TRUE(status) << c.name << ": still running while its output is stuck";
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(250)) << c.name;
        EXPECT_EQ(testing::describe_status(*status), c.status) << c.name;
        expect_modes_restored(probe.child.modes());
        probe.child.pass_time(200);
        EXPECT_NE(probe.child.output().find("\x1b[?1049l", mark), std::string::npos)
            << c.name << ": the screen is not given back";
        expect_screen_restored(probe.child.output());
    }
}

// A stop signal while output is stuck stops the program at once with the
// terminal given back; fg draws the screen again. Neither the time the
// output stood still nor the time stopped counts on the program's clock.
TEST(TerminalDevice, AStopWhileOutputIsStuckSuspendsAtOnce) {
    PtyOptions options = probe_options();
    options.job_control = true;
    Probe probe(options);
    probe.expect_ready();
    std::int64_t before = probe.program_time_ms();
    stick_output(probe);

    auto sent = std::chrono::steady_clock::now();
    kill(probe.child.program_pid(), SIGTSTP);  // a key's Ctrl-Z would flush the output itself
    ASSERT_TRUE(probe.child.wait_stopped(1000, false)) << "not stopped while its output is stuck";
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(250));
    expect_modes_restored(probe.child.modes());
    std::size_t suspended = probe.child.mark();
    probe.child.pass_time(300);
    std::string shown = probe.child.output().substr(suspended);
    std::size_t leave = shown.find("\x1b[?1049l");
    EXPECT_NE(leave, std::string::npos) << "the screen is not given back";
    EXPECT_EQ(shown.find("KEY PROBE", leave), std::string::npos);

    std::size_t mark = probe.child.mark();
    kill(probe.child.program_pid(), SIGCONT);
    EXPECT_TRUE(probe.child.wait_for_output("KEY PROBE", mark));
    EXPECT_LT(probe.program_time_ms() - before, 200);
    probe.child.send("\x18");
    std::optional<int> status = probe.child.wait_exit(1000);
    ASSERT_TRUE(status);
    EXPECT_EQ(testing::describe_status(*status), "exit 0");
}

// While output is stuck the speaker is told that the program stands still:
// a tone that was sounding pauses with it instead of sounding on, and
// sounds again once the output has gone (SDL's disk driver records it).
TEST(TerminalDevice, AToneDoesNotSoundOnWhileOutputIsStuck) {
    std::string recording = ::testing::TempDir() + "terminal_tone_" + std::to_string(getpid()) + ".raw";
    PtyOptions options = probe_options();
    options.environment = testing::disk_sound_environment(recording);
    double held_ms = 0;
    {
        Probe probe(options);
        probe.expect_ready();
        probe.child.pass_time(200);  // the sound device opens
        probe.child.send("\x01");  // on at 400 Hz
        ASSERT_EQ(probe.keys(1), std::vector<int>{1});
        auto on = std::chrono::steady_clock::now();
        stick_output(probe);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        probe.child.pass_time(100);  // the output goes
        probe.child.send("\x06");  // off
        ASSERT_EQ(probe.keys(1), std::vector<int>{6});
        held_ms = double(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - on).count());
        probe.child.pass_time(150);  // the tone's end is played
        probe.child.send("\x18");
        ASSERT_TRUE(probe.child.wait_exit(2000));
    }
    std::vector<testing::RecordedTone> found =
        testing::find_recorded_tones(testing::read_sound_recording(recording), SAMPLE_RATE);
    std::remove(recording.c_str());
    ASSERT_FALSE(found.empty()) << "no tone recorded";
    double heard_ms = 0;
    for (const testing::RecordedTone& tone : found) {
        EXPECT_NEAR(tone.hz, 400, 4);
        heard_ms += tone.length_frames() * 1000 / SAMPLE_RATE;
    }
    EXPECT_GT(held_ms, 700);
    EXPECT_LT(heard_ms, held_ms - 400) << "the tone sounded on while the output was stuck";
    EXPECT_GT(heard_ms, 20);
}

TEST(TerminalDevice, WhatLibrariesPrintStaysOffTheScreen) {
    Probe probe;
    probe.expect_ready();
    probe.child.send("\x17");  // Ctrl-W: a line on standard error
    EXPECT_EQ(probe.keys(1), std::vector<int>{23});
    probe.child.send("\x18");
    ASSERT_TRUE(probe.child.wait_exit(1000));
    EXPECT_EQ(probe.child.output().find("LIBRARY NOISE"), std::string::npos);
}

TEST(TerminalDevice, EndsWhenTheTerminalGoesAway) {
    Probe probe;
    probe.expect_ready();
    auto closed = std::chrono::steady_clock::now();
    probe.child.close_terminal();
    std::optional<int> status = probe.child.wait_exit(1000);
    ASSERT_TRUE(status) << "still running a second after its terminal closed";
    EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(1));
}

TEST(TerminalDevice, CtrlZSuspendsWithTheTerminalRestoredAndFgRedraws) {
    PtyOptions options = probe_options();
    options.job_control = true;
    Probe probe(options);
    probe.expect_ready();
    std::int64_t before = probe.program_time_ms();

    std::size_t suspended = probe.child.mark();
    probe.child.send("\x1a");
    ASSERT_TRUE(probe.child.wait_stopped());
    expect_modes_restored(probe.child.modes());
    EXPECT_TRUE(probe.child.wait_for_output("\x1b[?1049l", suspended));
    probe.child.pass_time(200);

    std::size_t mark = probe.child.mark();
    kill(probe.child.program_pid(), SIGCONT);  // what fg does
    EXPECT_TRUE(probe.child.wait_for_output("KEY PROBE", mark));
    std::int64_t after = probe.program_time_ms();
    EXPECT_LT(after - before, 150);  // the time stopped did not count
    termios modes = probe.child.modes();
    EXPECT_FALSE(modes.c_lflag & (ECHO | ICANON));
    EXPECT_FALSE(modes.c_iflag & IXON);

    probe.child.send("\x18");
    std::optional<int> status = probe.child.wait_exit(1000);
    ASSERT_TRUE(status);
    EXPECT_EQ(testing::describe_status(*status), "exit 0");
}

// Back from a stop the program is idle again at once: the wake-up byte of
// the continue signal must not keep its wait returning, whether the screen
// was drawn again or the terminal is too small and shows its message.
TEST(TerminalDevice, AfterCtrlZAndFgTheProgramIsIdleAgain) {
    struct Case {
        const char* name;
        int rows, columns;
        const char* shown;  // what fg brings back
    };
    const Case cases[] = {{"80x25", 25, 80, "KEY PROBE"}, {"too small", 20, 60, "Terminal too small"}};
    for (const Case& c : cases) {
        PtyOptions options = probe_options();
        options.job_control = true;
        Probe probe(options);
        probe.expect_ready();
        if (c.rows != 25) {
            std::size_t mark = probe.child.mark();
            probe.child.resize(c.rows, c.columns);
            ASSERT_TRUE(probe.child.wait_for_output(c.shown, mark)) << c.name;
        }
        for (int round = 0; round < 2; ++round) {
            std::size_t suspended = probe.child.mark();
            probe.child.send("\x1a");
            ASSERT_TRUE(probe.child.wait_stopped()) << c.name;
            EXPECT_TRUE(probe.child.wait_for_output("\x1b[?1049l", suspended)) << c.name;
            std::size_t mark = probe.child.mark();
            kill(probe.child.program_pid(), SIGCONT);
            ASSERT_TRUE(probe.child.wait_for_output(c.shown, mark)) << c.name;
            probe.child.pass_time(100);
            long before = cpu_ticks(probe.child.program_pid());
            probe.child.pass_time(500);
            EXPECT_LE(cpu_ticks(probe.child.program_pid()) - before, 5)
                << c.name << ", round " << round << ": spins after fg";
        }
        probe.child.resize(25, 80);
        probe.child.pass_time(100);
        probe.child.send("\x18");
        std::optional<int> status = probe.child.wait_exit(1000);
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(testing::describe_status(*status), "exit 0") << c.name;
    }
}

}  // namespace
}  // namespace kroupel

namespace kroupel {
namespace {

// The PC's own colours where the terminal takes 24-bit colour, the
// terminal's palette elsewhere or when the player turns them off.
TEST(TerminalDevice, ThePcsColoursWhereTheTerminalTakesThem) {
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        std::string term;
        std::vector<std::string> environment;
        bool rgb;
    };
    const std::vector<std::string> probe = {KROUPEL_PROBE, "3"};
    const Case cases[] = {
        {"COLORTERM=truecolor", probe, "xterm-256color", {"COLORTERM=truecolor"}, true},
        {"COLORTERM=24bit", probe, "xterm", {"COLORTERM=24bit"}, true},
        {"a direct-colour type", probe, "xterm-direct", {}, true},
        {"neither", probe, "xterm-256color", {}, false},
        {"turned off by the environment", probe, "xterm-256color", {"COLORTERM=truecolor", "KROUPEL_NO_TRUECOLOR=1"}, false},
        {"the game", {KROUPEL_BINARY, "--no-save"}, "xterm-256color", {"COLORTERM=truecolor"}, true},
        {"turned off by the option", {KROUPEL_BINARY, "--no-save", "--no-truecolor"}, "xterm-256color",
         {"COLORTERM=truecolor"}, false},
    };
    for (const Case& c : cases) {
        PtyOptions options = probe_options();
        options.term = c.term;
        options.environment = c.environment;
        options.environment.push_back("SDL_AUDIODRIVER=dummy");
        PtyChild child(c.argv, options);
        // The probe's screen is yellow on blue, the game's title white on black.
        const bool game = c.argv[0] == KROUPEL_BINARY;
        const std::string background = game ? "\x1b[48;2;0;0;0m" : "\x1b[48;2;0;0;170m";
        const std::string palette = game ? "\x1b[40m" : "\x1b[44m";
        ASSERT_TRUE(child.wait_for_output(c.rgb ? background : palette, 0, 3000))
            << c.name << ": " << ::testing::PrintToString(child.output().substr(0, 200));
        EXPECT_EQ(child.output().find(c.rgb ? palette : "38;2;"), std::string::npos) << c.name;
        kill(child.program_pid(), SIGTERM);
        EXPECT_TRUE(child.wait_exit(2000)) << c.name;
    }
}

}  // namespace
}  // namespace kroupel

namespace kroupel {
namespace {

std::size_t count_of(const std::string& text, const std::string& part, std::size_t from = 0) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part, from); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A terminal that cannot blink (no blink in its description) or ignores it
// (kitty): the device blinks the text itself at the VGA's rate, 16 frames
// of 70 shown and 16 hidden; with no blinking text on the screen nothing
// is drawn and nothing wakes. A terminal that blinks is told to, once.
TEST(TerminalDevice, BlinksTheTextItselfWhereTheTerminalCannot) {
    struct Case {
        const char* name;
        std::string term;
        std::vector<std::string> environment;
        bool device_blinks;
    };
    const Case cases[] = {
        {"kitty's type", "kitty", {}, true},
        {"inside kitty", "xterm-256color", {"KITTY_WINDOW_ID=1"}, true},
        {"xterm", "xterm-256color", {}, false},
    };
    for (const Case& c : cases) {
        PtyOptions options = probe_options();
        options.term = c.term;
        options.environment = c.environment;
        Probe probe(options);
        probe.expect_ready();
        std::size_t mark = probe.child.mark();
        probe.child.send("\x0c");  // Ctrl-L: BLINK
        ASSERT_EQ(probe.keys(1), std::vector<int>{12}) << c.name;
        probe.child.pass_time(1200);  // two and a half cycles of 457 ms
        std::size_t drawn = count_of(probe.child.output(), "BLINK", mark);
        if (c.device_blinks) {
            EXPECT_GE(drawn, 2u) << c.name;
            EXPECT_LE(drawn, 4u) << c.name << ": faster than the VGA";
            EXPECT_EQ(probe.child.output().find("\x1b[5m", mark), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(drawn, 1u) << c.name;
            EXPECT_NE(probe.child.output().find("\x1b[5m", mark), std::string::npos) << c.name;
        }
        probe.child.send("\x0b");  // Ctrl-K: gone
        ASSERT_EQ(probe.keys(1), std::vector<int>{11}) << c.name;
        probe.child.pass_time(100);
        mark = probe.child.mark();
        long before = cpu_ticks(probe.child.program_pid());
        probe.child.pass_time(700);
        EXPECT_EQ(probe.child.mark(), mark) << c.name << ": drawn with nothing blinking";
        EXPECT_LE(cpu_ticks(probe.child.program_pid()) - before, 2) << c.name;
        probe.child.send("\x18");
        EXPECT_TRUE(probe.child.wait_exit(1000)) << c.name;
    }
}

}  // namespace
}  // namespace kroupel
