#include "frontends/terminal/terminal_device.h"

// Functions only: the macro forms of ncurses (move, clear, erase...) would
// clash with everything else.
#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "frontends/host_clock/host_clock.h"
#include "console/key_buffer.h"
#include "frontends/terminal/cp437_ascii.h"
#include "frontends/terminal/cursor_motion.h"
#include "frontends/terminal/esc_timeout.h"
#include "frontends/terminal/pen_change.h"
#include "frontends/terminal/terminal_string.h"
#include "frontends/terminal/terminal_type.h"

namespace kroupel {

namespace {

// Set by the signal handlers and acted on by the program's thread at its next
// call into the device; a byte in the pipe wakes it from a sleep. A signal
// may land on the sound thread, so the handlers do nothing else.
volatile sig_atomic_t g_terminate_signal = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
int g_wake_pipe[2] = {-1, -1};

void on_signal(int signal_number) {
    int saved_errno = errno;
    switch (signal_number) {
        case SIGTSTP: g_suspend = 1; break;
        case SIGWINCH: g_resized = 1; break;
        case SIGCONT: g_continued = 1; break;
        default: g_terminate_signal = signal_number; break;
    }
    char byte = 0;
    [[maybe_unused]] ssize_t written = write(g_wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH, SIGCONT};

void catch_signal(int signal_number) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

void default_signal(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

bool signal_waiting() { return g_terminate_signal || g_suspend || g_resized || g_continued; }

void drain_wake_pipe() {
    char buffer[64];
    while (read(g_wake_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

// A terminfo string, or null when the terminal has none.
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
    return value;
}

// Where ncurses puts the attribute changes that the device asks it for
// while drawing (vid_puts writes through a function of one character).
std::string* g_drawn_bytes = nullptr;

int add_drawn_byte(int byte) {
    g_drawn_bytes->push_back(static_cast<char>(byte));
    return byte;
}

// For telling ncurses which attributes the device has set by itself.
int drop_byte(int byte) { return byte; }

void add_utf8(std::string& out, char32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

}  // namespace

TerminalDevice::TerminalDevice() {
    std::setlocale(LC_ALL, "");
    unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    tcgetattr(STDIN_FILENO, &original_modes_);

    // Our own handlers before the libraries start: ncurses and the sound
    // library then leave the signals to us.
    if (pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        std::perror("kroupel");
        std::exit(1);
    }
    for (int signal_number : HANDLED_SIGNALS) catch_signal(signal_number);

    // Checked before ncurses takes the terminal, so that a refusal leaves it
    // untouched.
    if (const char* problem = terminal_type_problem(STDOUT_FILENO)) refuse_terminal_type(problem);
    decoder_.esc_timeout_us =
        esc_timeout_us(std::getenv("ESCDELAY"), std::getenv("SSH_TTY"), std::getenv("SSH_CONNECTION"));

    // ncurses starts at the terminal type's own size, never at the window's:
    // it keeps a copy of every cell it knows of, and only 80x25 are drawn.
    // take_new_size reads the window's size and gives ncurses what fits.
    use_env(FALSE);
    use_tioctl(FALSE);
    if (newterm(nullptr, stdout, stdin) == nullptr) refuse_terminal_type("cannot use the terminal type");
    in_terminal_ = true;
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    meta(stdscr, TRUE);
    // Keys are read here, not by ncurses: it must not hold back drawing
    // because bytes are waiting.
    typeahead(-1);
    // Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O are keys, not terminal controls;
    // Ctrl-S would otherwise freeze the output.
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);
    modes.c_iflag &= ~tcflag_t(IXON);
    modes.c_lflag &= ~tcflag_t(IEXTEN);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();

    set_up_colors();
    set_up_drawing();
    cursor_style_ = capability("Ss");
    cursor_style_reset_ = capability("Se");

    // What libraries print must not land on the game's screen.
    if (isatty(STDERR_FILENO)) {
        int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null_fd >= 0) {
            saved_stderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
            dup2(null_fd, STDERR_FILENO);
            close(null_fd);
        }
    }

    fit_to_terminal();
    speaker_ = std::make_unique<Speaker>(clock_);
}

void TerminalDevice::refuse_terminal_type(const char* why) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "kroupel: %s \"%s\"\n", why, term ? term : "");
    std::exit(1);
}

TerminalDevice::~TerminalDevice() {
    leave_terminal();
    speaker_.reset();
    restore_for_good();
    for (int signal_number : HANDLED_SIGNALS) default_signal(signal_number);
}

void TerminalDevice::set_up_colors() {
    depth_ = ColorDepth::None;
    if (!has_colors() || start_color() == ERR) return;
    // Pairs for every foreground on every background; a glyph in its own
    // background colour is drawn as a space and needs none.
    if (COLORS >= 16 && COLOR_PAIRS > 8 * 15) {
        depth_ = ColorDepth::Sixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS > 8 * 7) {
        depth_ = ColorDepth::Eight;
    } else {
        return;
    }
    short colors = depth_ == ColorDepth::Sixteen ? 16 : 8;
    short pair = 1;
    for (short background = 0; background < 8; ++background) {
        for (short foreground = 0; foreground < colors; ++foreground) {
            if (foreground == background) continue;
            init_pair(pair, foreground, background);
            pair_of_[background][foreground] = pair++;
        }
    }
}

void TerminalDevice::handle_signals() {
    while (signal_waiting()) {
        drain_wake_pipe();
        if (g_terminate_signal) finish_by_signal(g_terminate_signal);
        if (g_suspend) {
            g_suspend = 0;
            suspend();
        }
        if (g_resized || g_continued) {
            g_resized = 0;
            g_continued = 0;
            fit_to_terminal();
        }
    }
}

void TerminalDevice::wait_for_events(std::int64_t timeout_us, bool keep_keys) {
    pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}, {STDOUT_FILENO, 0, 0}};
    timespec timeout{};
    if (timeout_us > 0) {
        timeout.tv_sec = timeout_us / 1000000;
        timeout.tv_nsec = long(timeout_us % 1000000) * 1000;
    }
    int ready = ppoll(fds, 3, timeout_us < 0 ? nullptr : &timeout, nullptr);
    if (ready <= 0) return;  // the time is up, or a signal: the caller looks
    if (fds[0].revents & POLLIN) read_input(keep_keys);
    // The terminal is gone (the pty closed): end instead of spinning.
    constexpr short GONE = POLLHUP | POLLERR | POLLNVAL;
    if ((fds[0].revents & GONE) || (fds[2].revents & GONE)) finish_by_signal(SIGHUP);
}

void TerminalDevice::read_input(bool keep_keys) {
    char buffer[4096];
    ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
        if (keep_keys) {
            decode_key_bytes(decoder_, std::string_view(buffer, std::size_t(count)), now_us(),
                             decoded_);
            // A paste or a held key: what could not find room in the
            // console's buffer is not kept here either.
            keep_first_keys(decoded_, KEY_BUFFER_KEYS);
        }
        return;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    finish_by_signal(SIGHUP);  // end of input: the terminal is gone
}

void TerminalDevice::take_new_size() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows_ = size.ws_row;
        columns_ = size.ws_col;
    } else if (rows_ == 0) {
        // No size from the terminal: the one its type describes.
        rows_ = LINES;
        columns_ = COLS;
    }
    // ncurses keeps a copy of every cell of the screen it knows: only the
    // 80x25 that are drawn, never the whole of a huge window (clearing the
    // screen still clears all of it). Where the window is larger, ncurses
    // gets one column and one row more, never written: then column 80 is
    // not its right margin, where terminals differ in where the cursor
    // goes next, and cell (80,25) not its last.
    int rows = std::min(rows_, SCREEN_ROWS + 1);
    int columns = std::min(columns_, SCREEN_COLUMNS + 1);
    if (rows == LINES && columns == COLS && !resize_failed_) return;
    // Should ncurses fail to resize (no memory), nothing is drawn until a
    // later try succeeds; meanwhile the program waits as for a small terminal.
    resize_failed_ = resizeterm(rows, columns) == ERR || LINES != rows || COLS != columns;
}

bool TerminalDevice::too_small() const {
    return rows_ < SCREEN_ROWS || columns_ < SCREEN_COLUMNS || resize_failed_;
}

void TerminalDevice::fit_to_terminal() {
    take_new_size();
    if (too_small()) wait_while_too_small();
    redraw_all();
}

void TerminalDevice::wait_while_too_small() {
    stop_time();
    reset_key_decoder(decoder_);
    while (too_small()) {
        if (!resize_failed_) show_size_message();
        wait_for_events(-1, false);  // keys typed at the message are dropped
        drain_wake_pipe();
        if (g_terminate_signal) finish_by_signal(g_terminate_signal);
        if (g_suspend) {
            g_suspend = 0;
            suspend();
        }
        g_resized = 0;
        g_continued = 0;
        take_new_size();
    }
    restart_time();
}

void TerminalDevice::show_size_message() {
    werase(stdscr);
    clearok(curscr, TRUE);
    curs_set(0);
    cursor_look_known_ = false;
    char lines[3][64];
    std::snprintf(lines[0], sizeof lines[0], "Terminal too small: %dx%d", columns_, rows_);
    std::snprintf(lines[1], sizeof lines[1], "Kroupel TOBLI needs %dx%d.", SCREEN_COLUMNS, SCREEN_ROWS);
    std::snprintf(lines[2], sizeof lines[2], "Ctrl-C ends the game.");
    const char* text[] = {lines[0], lines[1], "", lines[2]};
    for (int row = 0; row < 4 && row < LINES; ++row) mvwaddnstr(stdscr, row, 0, text[row], COLS);
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalDevice::suspend() {
    stop_time();
    leave_terminal();
    default_signal(SIGTSTP);
    raise(SIGTSTP);  // stopped here until fg
    catch_signal(SIGTSTP);
    in_terminal_ = true;  // the next update takes the terminal back
    g_resized = 1;        // its size may have changed meanwhile; redraw all
    restart_time();
}

void TerminalDevice::redraw_all() {
    // ncurses clears the terminal (and takes it back after a suspension);
    // the device then draws every cell itself.
    werase(stdscr);
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    forget_terminal_state();
    cursor_look_known_ = false;
    full_redraw_ = true;
    if (has_shown_) {
        Screen screen = shown_;
        draw(screen);
    }
}

void TerminalDevice::set_up_drawing() {
    motions_.address = capability("cup");
    motions_.column_address = capability("hpa");
    motions_.row_address = capability("vpa");
    motions_.left_one = capability("cub1");
    motions_.left = capability("cub");
    motions_.right = capability("cuf");
    motions_.up_one = capability("cuu1");
    motions_.up = capability("cuu");
    motions_.down = capability("cud");
    const char* down_one = capability("cud1");
    termios modes{};
    bool line_feed_adds_return =
        tcgetattr(STDOUT_FILENO, &modes) != 0 || ((modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR));
    if (down_one != nullptr && !(line_feed_adds_return && std::strchr(down_one, '\n') != nullptr))
        motions_.down_one = down_one;
    // The last cell of the terminal scrolls it when written, unless the
    // terminal waits for the next character to wrap or the margin is off.
    last_cell_scrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    margin_off_ = capability("rmam");
    margin_on_ = capability("smam");
    moves_in_attributes_ = tigetflag("msgr") > 0;

    pen_strings_.plain = capability("sgr0");
    pen_strings_.foreground = capability("setaf");
    pen_strings_.background = capability("setab");
    pen_strings_.bold = capability("bold");
    pen_strings_.blink = capability("blink");
    pen_strings_.reverse = capability("rev");
    // Attributes that a terminal cannot show together with colours are
    // left to ncurses, which knows what to do instead.
    own_pen_changes_ = tigetnum("ncv") <= 0;
}

void TerminalDevice::forget_terminal_state() {
    // ncurses leaves its updates in normal attributes, the cursor where it
    // likes.
    cursor_row_ = cursor_column_ = -1;
    pen_ = Pen{};
}

void TerminalDevice::present(const Screen& screen) {
    handle_signals();
    draw(screen);
}

// The device draws the cells itself rather than through ncurses' refresh,
// which ends every update by setting the attributes back to normal: the
// next update then has to set them again, and half of what a step of the
// creature costs would be those two changes. The attributes and the cursor
// stay as the last cell left them; the device knows both.
//
// A few changed runs of cells (a step: the new head, the old one, the
// tail) are drawn nearest first from where the cursor stands, so that a
// step starts where the last one ended and crosses the screen only once.
void TerminalDevice::draw(const Screen& screen) {
    g_drawn_bytes = &drawn_;
    struct Run {
        int row, first, last;  // changed cells side by side in a row
    };
    std::vector<Run> runs;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            if (!full_redraw_ && screen.at(column, row) == shown_.at(column, row)) continue;
            if (!runs.empty() && runs.back().row == row &&
                joins_run(screen, row, runs.back().last, column))
                runs.back().last = column;
            else
                runs.push_back({row, column, column});
        }
    }
    constexpr std::size_t NEAREST_FIRST_UP_TO = 8;  // runs; beyond, row by row
    while (!runs.empty()) {
        std::size_t next = 0;
        if (runs.size() <= NEAREST_FIRST_UP_TO) {
            std::size_t best = SIZE_MAX;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                std::size_t cost = cursor_motion(motions_, cursor_row_, cursor_column_, runs[i].row - 1,
                                                 runs[i].first - 1).size();
                if (cost < best) {
                    best = cost;
                    next = i;
                }
            }
        }
        const Run& run = runs[next];
        for (int column = run.first; column <= run.last; ++column)
            draw_cell(column, run.row, screen.at(column, run.row));
        runs.erase(runs.begin() + std::ptrdiff_t(next));
    }
    shown_ = screen;
    has_shown_ = true;
    full_redraw_ = false;
    show_cursor(screen);
    send_drawn_bytes();
}

// A short gap of unchanged cells in the run's colours is written again:
// fewer bytes than moving over it, and a text stays in one piece.
bool TerminalDevice::joins_run(const Screen& screen, int row, int last, int column) const {
    constexpr int LONGEST_GAP = 3;  // a motion over more takes no more bytes
    if (column == last + 1) return true;
    if (column - last - 1 > LONGEST_GAP) return false;
    TextAttribute attribute = screen.at(last, row).attribute;
    for (int c = last + 1; c <= column; ++c)
        if (screen.at(c, row).attribute != attribute) return false;
    return true;
}

void TerminalDevice::draw_cell(int column, int row, const Cell& cell) {
    CellStyle style = unicode_ ? cell_style(cell.attribute, depth_)
                               : ascii_cell_style(cell.ch, cell.attribute, depth_);
    attr_t attributes = A_NORMAL;
    if (style.bold) attributes |= A_BOLD;
    if (style.blink) attributes |= A_BLINK;
    if (style.reverse) attributes |= A_REVERSE;
    short pair = depth_ == ColorDepth::None ? 0 : pair_of_[style.background][style.foreground];
    std::uint8_t ch = style.blank || cell.ch == 0 ? std::uint8_t(' ') : cell.ch;

    int r = row - 1, c = column - 1;
    bool last_cell = r == rows_ - 1 && c == columns_ - 1;
    if (last_cell && last_cell_scrolls_ && (margin_off_ == nullptr || margin_on_ == nullptr))
        return;  // no way to write it without scrolling the terminal
    move_to(r, c);
    Pen pen;
    if (depth_ != ColorDepth::None) {
        pen.foreground = style.foreground;
        pen.background = style.background;
    }
    pen.bold = style.bold;
    pen.blink = style.blink;
    pen.reverse = style.reverse;
    if (!(pen == pen_)) {
        // ncurses' own change sets every attribute and colour anew after
        // turning all off; the device changes only what differs, and tells
        // ncurses what now stands, for when it writes again itself.
        std::optional<std::string> change;
        if (own_pen_changes_) change = pen_change(pen_strings_, pen_, pen);
        if (change) {
            add_terminal_string(drawn_, *change);
            vid_puts(attributes, pair, nullptr, drop_byte);
        } else {
            vid_puts(attributes, pair, nullptr, add_drawn_byte);
        }
        pen_ = pen;
    }
    if (last_cell && last_cell_scrolls_) add_terminal_string(drawn_, margin_off_);
    if (unicode_) add_utf8(drawn_, CP437_TO_UNICODE[ch]);
    else drawn_ += CP437_TO_ASCII[ch];
    if (last_cell && last_cell_scrolls_) add_terminal_string(drawn_, margin_on_);
    cursor_row_ = r;
    cursor_column_ = c + 1;
    // At the right margin the cursor stays or wraps, as the terminal does it.
    if (cursor_column_ >= columns_) cursor_row_ = cursor_column_ = -1;
}

void TerminalDevice::move_to(int row, int column) {
    if (row == cursor_row_ && column == cursor_column_) return;
    // A terminal that cannot move safely with attributes on moves without.
    if (!moves_in_attributes_ && !(pen_ == Pen{})) {
        vid_puts(A_NORMAL, 0, nullptr, add_drawn_byte);
        pen_ = Pen{};
    }
    add_terminal_string(drawn_, cursor_motion(motions_, cursor_row_, cursor_column_, row, column));
    cursor_row_ = row;
    cursor_column_ = column;
}

void TerminalDevice::send_drawn_bytes() {
    std::size_t sent = 0;
    while (sent < drawn_.size()) {
        ssize_t count = write(STDOUT_FILENO, drawn_.data() + sent, drawn_.size() - sent);
        if (count > 0) {
            sent += std::size_t(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, 100);
        } else {
            break;  // the terminal is gone; reading its input ends the program
        }
    }
    drawn_.clear();
}

void TerminalDevice::show_cursor(const Screen& screen) {
    CursorLook look = screen.cursor_look();
    if (!cursor_look_known_ || look != cursor_look_) {
        // What is drawn goes first: curs_set and putp write at once.
        send_drawn_bytes();
        // The shape comes from the Ss string where there is one; curs_set(2)
        // is no shape on most terminals.
        switch (look) {
            case CursorLook::Hidden: curs_set(0); break;
            case CursorLook::Block:
                // The normal cursor first: some terminals' cvvis does not
                // show a hidden cursor (screen's), some have none (vt220).
                curs_set(1);
                if (cursor_style_ == nullptr) curs_set(2);
                break;
            case CursorLook::Bar: curs_set(1); break;
        }
        if (look != CursorLook::Hidden && cursor_style_ != nullptr) {
            // 1: blinking block, 3: blinking underline, as on the PC. putp
            // goes through stdio, not through ncurses' own buffer.
            putp(tiparm(cursor_style_, look == CursorLook::Block ? 1 : 3));
            std::fflush(stdout);
            cursor_style_used_ = true;
        }
        cursor_look_ = look;
        cursor_look_known_ = true;
    }
    // A hidden cursor stays where the last cell left it.
    if (look != CursorLook::Hidden) move_to(screen.cursor_row - 1, screen.cursor_column - 1);
}

void TerminalDevice::pump_keys(std::deque<ArrivedCode>& queue) {
    handle_signals();
    wait_for_events(0, true);
    handle_signals();
    decode_key_timeout(decoder_, now_us(), decoded_);
    queue.insert(queue.end(), decoded_.begin(), decoded_.end());
    decoded_.clear();
}

void TerminalDevice::wait_for_input() {
    for (;;) {
        handle_signals();
        decode_key_timeout(decoder_, now_us(), decoded_);
        if (!decoded_.empty()) return;
        std::int64_t timeout_us = -1;
        std::int64_t deadline_us = key_decoder_deadline_us(decoder_);
        if (deadline_us >= 0) timeout_us = std::max<std::int64_t>(0, deadline_us - now_us());
        wait_for_events(timeout_us, true);
    }
}

std::int64_t TerminalDevice::now_us() {
    return clock_.now_us();
}

void TerminalDevice::sleep_until_us(std::int64_t time_us) {
    for (;;) {
        handle_signals();
        std::int64_t now = now_us();
        if (now >= time_us) return;
        wait_for_events(time_us - now, true);
    }
}

void TerminalDevice::tone_start(unsigned hz, std::int64_t at_us) {
    if (speaker_) speaker_->tone_start(hz, at_us);
}

void TerminalDevice::tone_stop(std::int64_t at_us) {
    if (speaker_) speaker_->tone_stop(at_us);
}

void TerminalDevice::stop_time() {
    bool was_running = !clock_.standing_still();
    clock_.stand_still();
    if (was_running && speaker_) speaker_->pause();
}

void TerminalDevice::restart_time() {
    clock_.go_on();
    if (!clock_.standing_still() && speaker_) speaker_->resume();
}

LocalTime TerminalDevice::local_time() { return local_time_now(); }

void TerminalDevice::leave_terminal() {
    if (!in_terminal_) return;
    if (cursor_style_used_ && cursor_style_reset_ != nullptr) {
        putp(cursor_style_reset_);
        std::fflush(stdout);
    }
    curs_set(1);
    endwin();  // screen, echo and line mode as they were
    in_terminal_ = false;
    cursor_look_known_ = false;
}

void TerminalDevice::restore_for_good() {
    if (restored_) return;
    restored_ = true;
    leave_terminal();
    tcsetattr(STDIN_FILENO, TCSANOW, &original_modes_);
    if (saved_stderr_ >= 0) {
        dup2(saved_stderr_, STDERR_FILENO);
        close(saved_stderr_);
        saved_stderr_ = -1;
    }
}

void TerminalDevice::finish_by_signal(int signal_number) {
    restore_for_good();
    // End the way the signal ends a program, so that the shell sees it.
    default_signal(signal_number);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_number);
    std::_Exit(128 + signal_number);
}

void TerminalDevice::end_program(int code) {
    leave_terminal();
    speaker_.reset();
    restore_for_good();
    std::exit(code);
}

}  // namespace kroupel
