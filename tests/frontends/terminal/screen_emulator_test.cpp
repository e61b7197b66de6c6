// What the terminal device draws, as a screen emulator sees it: the probe
// (tests/probe/screen_probe.cpp) runs in a tmux pane, and after each of its
// stages, a resize, the too-small message and a suspension with Ctrl-Z the
// pane must hold exactly the probe's screen: every glyph, its colours,
// bold, blink and reverse video as the device maps them, and the cursor,
// shown or hidden. Colours given by RGB value (the direct-colour types)
// must be the PC's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"
#include "frontends/picture/picture.h"
#include "frontends/terminal/cell_style.h"
#include "frontends/terminal/cp437_ascii.h"

namespace kroupel {
namespace {

// A cell as the emulator shows it.
struct ShownCell {
    char32_t ch = ' ';
    short foreground = -1;  // -1: the terminal's default
    short background = -1;
    bool bold = false, blink = false, reverse = false;
};

// Gives back what the command wrote to its standard output; callers that want error text add 2>&1.
// A command that cannot be started gives an empty string, and the exit status is dropped.
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
    return output;
}

// Polls until the condition holds or two seconds have passed.
template <typename Condition>
bool eventually(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool stopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The state letter comes two places after the last closing bracket, since the process name in
    // brackets may hold brackets too; T means stopped by a signal.
    std::size_t end = text.rfind(')');
    return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'T';
}

// Makes the text one word for the shell that run starts; it must hold no single quote itself.
std::string single_quoted(const std::string& text) { return "'" + text + "'"; }

// Applies the codes of one sequence to pen in order, so that later codes build on earlier ones and
// on what pen already held: 0;1;97 clears everything, then sets bold and foreground 97 - 90 + 8 =
// 15. Codes without a branch here are passed over.
void apply_sgr(const std::string& parameters, ShownCell& pen) {
    std::vector<int> codes;
    std::stringstream stream(parameters);
    std::string item;
    while (std::getline(stream, item, ';')) codes.push_back(item.empty() ? 0 : std::stoi(item));
    // A sequence without parameters, ESC [ m, means reset, the same as 0.
    if (codes.empty()) codes.push_back(0);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        int code = codes[i];
        if (code == 0) pen = ShownCell{};
        else if (code == 1) pen.bold = true;
        else if (code == 5) pen.blink = true;
        else if (code == 7) pen.reverse = true;
        else if (code == 22) pen.bold = false;
        else if (code == 25) pen.blink = false;
        else if (code == 27) pen.reverse = false;
        else if (code >= 30 && code <= 37) pen.foreground = short(code - 30);
        else if (code == 39) pen.foreground = -1;
        else if (code >= 40 && code <= 47) pen.background = short(code - 40);
        else if (code == 49) pen.background = -1;
        else if (code >= 90 && code <= 97) pen.foreground = short(code - 90 + 8);
        else if (code >= 100 && code <= 107) pen.background = short(code - 100 + 8);
        else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (code == 38 ? pen.foreground : pen.background) = short(codes[i + 2]);
            // Steps over the codes already used: in 38;5;9 the 5 would otherwise be read as blink.
            i += 2;
        } else if ((code == 38 || code == 48) && i + 4 < codes.size() && codes[i + 1] == 2) {
            // The PC's 16 colours by value, in the terminal's order; -2 for
            // any other colour.
            constexpr int PC_RGB[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                        0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                        0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
            // 38;2;170;85;0 gives 0xAA5500, which is entry 3 in the table.
            int rgb = (codes[i + 2] << 16) | (codes[i + 3] << 8) | codes[i + 4];
            short index = -2;
            for (short k = 0; k < 16; ++k)
                if (PC_RGB[k] == rgb) index = k;
            (code == 38 ? pen.foreground : pen.background) = index;
            i += 4;
        }
    }
}

// tmux capture-pane -e: the text with SGR sequences, which carry on from
// one line to the next.
std::vector<std::vector<ShownCell>> parse_capture(const std::string& text) {
    std::vector<std::vector<ShownCell>> rows(1);
    ShownCell pen;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            // The first letter ends the sequence. Those ending in m change the pen, others are
            // skipped, and one cut off at the end of the text stops the parse.
            std::size_t end = text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
            if (end == std::string::npos) break;
            if (text[end] == 'm') apply_sgr(text.substr(i + 2, end - i - 2), pen);
            i = end + 1;
        } else if (byte == '\n') {
            rows.emplace_back();
            ++i;
        } else {
            char32_t ch = byte;
            // UTF-8: the lead byte tells how many bytes follow and gives its low bits, then each
            // follower adds six. E2 96 88 has two extra bytes, and ch goes from 2 to 0x96 to
            // 0x2588, the full block.
            int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
            if (extra) ch = byte & (0x3F >> extra);
            for (int k = 1; k <= extra && i + k < text.size(); ++k) ch = (ch << 6) | (text[i + k] & 0x3F);
            i += std::size_t(extra) + 1;
            ShownCell cell = pen;
            cell.ch = ch;
            rows.back().push_back(cell);
        }
    }
    return rows;
}

// What the probe writes to its file: the stage, the look of the cursor, its position counted from
// 1, then one word of hex digits for each row, with four digits to a cell.
struct Expected {
    int stage = -1;
    int look = 0, column = 0, row = 0;
    std::vector<std::string> rows;
};

Expected read_expected(const std::string& path) {
    Expected e;
    std::ifstream in(path);
    // A file that is missing or does not have its four numbers yet yields stage -1, which matches
    // no stage, so wait_for_stage reads again.
    if (!(in >> e.stage >> e.look >> e.column >> e.row)) return Expected{};
    std::string line;
    while (in >> line) e.rows.push_back(line);
    return e;
}

// A tmux server of the test's own and its one pane, 80x25, with a shell in
// it that runs the probe as its job. Nothing comes from the caller: tmux
// reads a configuration of ours, the server gets an environment of ours
// (its own HOME, SHELL, locale and terminal), and the pane's command is the
// shell itself, executed directly, not through the caller's $SHELL. The
// shell is an interactive bash because Ctrl-Z and fg need job control: the
// probe, were it the pane's own command, would be a session leader in an
// orphaned process group, which the terminal's Ctrl-Z does not stop.
class TmuxPane {
public:
    TmuxPane(const std::string& term, const std::string& locale) {
        dir_ = std::filesystem::temp_directory_path() /
               ("kroupel-screen-" + std::to_string(getpid()) + "-" + term + "-" + locale);
        std::filesystem::create_directories(dir_ / "home");
        socket_ = (dir_ / "tmux").string();
        expected_ = (dir_ / "expected").string();
        std::string config = (dir_ / "tmux.conf").string();
        std::ofstream(config) << "set-option -g status off\n"
                                 "set-option -g default-shell /bin/sh\n"
                                 "set-option -g default-terminal screen\n"
                                 "set-option -g history-limit 0\n";
        const char* path = std::getenv("PATH");
        std::string home = (dir_ / "home").string();
        environment_ = "env -i PATH=" + single_quoted(path ? path : "/usr/bin:/bin") + " HOME=" + home +
                       " SHELL=/bin/sh LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color" +
                       " XDG_CONFIG_HOME=" + home + "/.config XDG_DATA_HOME=" + home + "/.local/share" +
                       " XDG_CACHE_HOME=" + home + "/.cache XDG_STATE_HOME=" + home + "/.local/state" +
                       " XDG_RUNTIME_DIR=" + home + " ";
        run(environment_ + "PS1='$ ' tmux -S " + socket_ + " -f " + config +
            " new-session -d -x 80 -y 25 /bin/bash --norc --noprofile -i 2>&1");
        // The colours the terminal type has, whatever the tests' own terminal takes.
        std::string command = "env -u COLORTERM -u KROUPEL_NO_TRUECOLOR -u KITTY_WINDOW_ID TERM=" + term +
                              " LANG=" + locale + " LC_ALL=" + locale +
                              " SDL_AUDIODRIVER=dummy " + KROUPEL_SCREEN_PROBE + " " + expected_;
        tmux("send-keys -l " + single_quoted(command));
        key("Enter");
    }
    ~TmuxPane() {
        tmux("kill-server");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string tmux(const std::string& arguments) {
        return run(environment_ + "tmux -S " + socket_ + " " + arguments + " 2>&1");
    }
    void key(const std::string& name) { tmux("send-keys " + name); }
    void resize(int columns, int rows) {
        tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }
    // The probe, as it tells its own process id.
    pid_t program_pid() {
        int pid = 0;
        std::ifstream(expected_ + ".pid") >> pid;
        return pid_t(pid);
    }

    // Waits for the probe to have drawn the stage.
    Expected wait_for_stage(int stage) {
        // On a timeout the last state read is returned and a failure noted, so the caller must
        // check the stage before using it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        Expected e;
        while (std::chrono::steady_clock::now() < deadline) {
            e = read_expected(expected_);
            if (e.stage == stage) return e;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "stage " << stage << " not drawn";
        return e;
    }

    // The differences between the pane and the probe's screen (empty when
    // they agree), read until they agree or two seconds have passed.
    std::string compare(const Expected& e, ColorDepth depth, bool unicode) {
        std::string differences;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The probe's file can be ahead of the pane while tmux works through the bytes, so a
        // difference counts only if it lasts. The first comparison comes before the deadline is
        // looked at.
        do {
            differences = differences_now(e, depth, unicode);
            if (differences.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return differences;
    }

private:
    std::string differences_now(const Expected& e, ColorDepth depth, bool unicode) {
        std::vector<std::vector<ShownCell>> shown = parse_capture(tmux("capture-pane -p -e -N"));
        std::ostringstream out;
        int reported = 0;
        for (int row = 1; row <= SCREEN_ROWS && row <= int(e.rows.size()); ++row) {
            for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
                auto ch = static_cast<std::uint8_t>(std::stoi(e.rows[row - 1].substr((column - 1) * 4, 2), nullptr, 16));
                auto attribute = static_cast<TextAttribute>(
                    std::stoi(e.rows[row - 1].substr((column - 1) * 4 + 2, 2), nullptr, 16));
                CellStyle style = unicode ? cell_style(attribute, depth)
                                          : ascii_cell_style(ch, attribute, depth);
                if (style.reverse && depth != ColorDepth::None && !reverse_with_colors) {
                    // Shown as the colours swapped.
                    std::swap(style.foreground, style.background);
                    style.reverse = false;
                }
                std::uint8_t glyph = style.blank || ch == 0 ? std::uint8_t(' ') : ch;
                char32_t want = unicode ? CP437_TO_UNICODE[glyph] : char32_t(CP437_TO_ASCII[glyph]);
                ShownCell got;
                if (row - 1 < int(shown.size()) && column - 1 < int(shown[row - 1].size()))
                    got = shown[row - 1][column - 1];
                bool space = want == U' ';
                // A cell that draws nothing in its foreground never blinks:
                // some terminals show blink as a bright background.
                const std::uint8_t* pixels = font_glyph(ch);
                bool lit = foreground_of(attribute) != background_of(attribute) &&
                           std::any_of(pixels, pixels + 16, [](std::uint8_t bits) { return bits != 0; });
                if (!lit) style.blink = false;
                bool same = got.ch == want && got.blink == style.blink && got.reverse == style.reverse &&
                            (depth == ColorDepth::None ? got.background == -1
                                                       : got.background == style.background) &&
                            (space || got.bold == style.bold) &&
                            (space || (depth == ColorDepth::None ? got.foreground == -1
                                                                 : got.foreground == style.foreground));
                if (!same && reported++ < 5)
                    out << "(" << column << "," << row << "): want U+" << std::hex << unsigned(want)
                        << " fg " << std::dec << style.foreground << " bg " << style.background << " bold "
                        << style.bold << " blink " << style.blink << " reverse " << style.reverse << "; shown U+" << std::hex
                        << unsigned(got.ch) << std::dec << " fg " << got.foreground << " bg "
                        << got.background << " bold " << got.bold << " blink " << got.blink << " reverse "
                        << got.reverse << "\n";
            }
        }
        std::istringstream cursor(tmux("display -p '#{cursor_flag} #{cursor_x} #{cursor_y}'"));
        int flag = -1, x = -1, y = -1;
        cursor >> flag >> x >> y;
        bool hidden = e.look == int(CursorLook::Hidden);
        if (hidden && !hides_cursor) return out.str();  // shown where the last cell left it
        if (flag != (hidden ? 0 : 1)) out << "cursor " << (flag ? "shown" : "hidden") << "\n";
        if (!hidden && (x != e.column - 1 || y != e.row - 1))
            out << "cursor at (" << x + 1 << "," << y + 1 << "), not (" << e.column << "," << e.row << ")\n";
        return out.str();
    }

public:
    bool hides_cursor = true;  // the terminal can
    bool reverse_with_colors = true;

private:
    std::filesystem::path dir_;
    std::string socket_;
    std::string expected_;
    std::string environment_;
};

TEST(ScreenEmulator, ShowsExactlyTheProgramsScreen) {
    ASSERT_FALSE(run("command -v tmux").empty()) << "no tmux: tools/install-deps test installs it";
    struct Case {
        std::string term;
        std::string locale;
        ColorDepth depth;
        bool unicode;
        bool hides_cursor = true;
        bool reverse_with_colors = true;  // false: its ncv forbids it
    };
    const Case cases[] = {
        {"xterm-256color", "C.UTF-8", ColorDepth::Sixteen, true},
        {"xterm", "C.UTF-8", ColorDepth::Eight, true},
        {"xterm-256color", "C", ColorDepth::Sixteen, false},
        {"xterm", "C", ColorDepth::Eight, false},
        {"screen", "C.UTF-8", ColorDepth::Eight, true},  // inside tmux or screen
        // No colours; vt100's strings carry padding, and it cannot hide
        // the cursor.
        {"vt220", "C", ColorDepth::None, false},
        {"vt100", "C", ColorDepth::None, false, false},
        // No size in the description: the tty's.
        {"linux", "C.UTF-8", ColorDepth::Eight, true},
        {"putty", "C", ColorDepth::Eight, false, true, false},
        // Writing the last cell scrolls, and there is no way to turn the
        // margin off: it is pushed into place by an insertion. It cannot
        // hide the cursor.
        {"ansi", "C.UTF-8", ColorDepth::Eight, true, false},
        {"xterm-direct", "C.UTF-8", ColorDepth::Sixteen, true},
    };
    constexpr int STAGES = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term + " " + c.locale);
        TmuxPane pane(c.term, c.locale);
        pane.hides_cursor = c.hides_cursor;
        pane.reverse_with_colors = c.reverse_with_colors;
        for (int stage = 0; stage < STAGES; ++stage) {
            if (stage > 0) pane.key("x");
            Expected e = pane.wait_for_stage(stage);
            ASSERT_EQ(e.stage, stage);
            EXPECT_EQ(pane.compare(e, c.depth, c.unicode), "") << "stage " << stage;
            if (stage == 1 || stage == 4) {
                // Larger, then back: drawn again in full.
                pane.resize(100, 30);
                pane.resize(80, 25);
                EXPECT_EQ(pane.compare(e, c.depth, c.unicode), "") << "resized at stage " << stage;
            }
            if (stage == 3) {
                // Too small: the message; then the screen again.
                pane.resize(60, 20);
                EXPECT_TRUE(eventually([&] {
                    return pane.tmux("capture-pane -p").find("Terminal too small: 60x20") != std::string::npos;
                }));
                pane.resize(80, 25);
                EXPECT_EQ(pane.compare(e, c.depth, c.unicode), "") << "after the size message";
            }
            if (stage == 2) {
                // Ctrl-Z, then what fg does.
                pid_t pid = pane.program_pid();
                ASSERT_GT(pid, 0) << "the probe did not tell its process id";
                pane.key("C-z");
                EXPECT_TRUE(eventually([&] { return stopped(pid); })) << "not stopped by Ctrl-Z";
                pane.tmux("send-keys -l fg");
                pane.key("Enter");
                EXPECT_EQ(pane.compare(e, c.depth, c.unicode), "") << "after Ctrl-Z and fg";
            }
        }
        pane.key("x");
    }
}

}  // namespace
}  // namespace kroupel
