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

#include "console/cp437.h"
#include "frontends/terminal/cp437_ascii.h"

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

std::int64_t monotonic_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// A terminfo string, or null when the terminal has none.
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
    return value;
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

    // The size comes from the terminal, whatever LINES and COLUMNS say.
    use_tioctl(TRUE);
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        const char* term = std::getenv("TERM");
        std::fprintf(stderr, "kroupel: cannot use the terminal type \"%s\"\n", term ? term : "");
        std::exit(1);
    }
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
    speaker_ = std::make_unique<Speaker>();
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
    char buffer[256];
    ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
        if (keep_keys)
            decode_key_bytes(decoder_, std::string_view(buffer, std::size_t(count)), now_us(),
                             decoded_);
        return;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    finish_by_signal(SIGHUP);  // end of input: the terminal is gone
}

void TerminalDevice::take_new_size() {
    winsize size{};
    int rows = LINES, columns = COLS;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    }
    if (rows != rows_ || columns != columns_) {
        rows_ = rows;
        columns_ = columns;
        resizeterm(rows_, columns_);
    }
}

bool TerminalDevice::too_small() const { return rows_ < SCREEN_ROWS || columns_ < SCREEN_COLUMNS; }

void TerminalDevice::fit_to_terminal() {
    take_new_size();
    if (too_small()) wait_while_too_small();
    redraw_all();
}

void TerminalDevice::wait_while_too_small() {
    stop_time();
    reset_key_decoder(decoder_);
    while (too_small()) {
        show_size_message();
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
    for (int row = 0; row < 4 && row < rows_; ++row) mvwaddnstr(stdscr, row, 0, text[row], columns_);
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
    werase(stdscr);
    clearok(curscr, TRUE);
    cursor_look_known_ = false;
    full_redraw_ = true;
    if (has_shown_) {
        Screen screen = shown_;
        draw(screen);
    } else {
        wnoutrefresh(stdscr);
        doupdate();
    }
}

void TerminalDevice::present(const Screen& screen) {
    handle_signals();
    draw(screen);
}

void TerminalDevice::draw(const Screen& screen) {
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell& cell = screen.at(column, row);
            if (full_redraw_ || !(cell == shown_.at(column, row))) draw_cell(column, row, cell);
        }
    }
    shown_ = screen;
    has_shown_ = true;
    full_redraw_ = false;
    show_cursor(screen);
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalDevice::draw_cell(int column, int row, const Cell& cell) {
    CellStyle style = unicode_ ? cell_style(cell.attribute, depth_)
                               : ascii_cell_style(cell.ch, cell.attribute, depth_);
    attr_t attributes = A_NORMAL;
    if (style.bold) attributes |= A_BOLD;
    if (style.blink) attributes |= A_BLINK;
    if (style.reverse) attributes |= A_REVERSE;
    short pair = depth_ == ColorDepth::None ? 0 : pair_of_[style.background][style.foreground];
    wchar_t text[2] = {L' ', L'\0'};
    if (!style.blank && cell.ch != 0)
        text[0] = unicode_ ? static_cast<wchar_t>(CP437_TO_UNICODE[cell.ch])
                           : static_cast<wchar_t>(CP437_TO_ASCII[cell.ch]);
    cchar_t glyph{};
    setcchar(&glyph, text, attributes, pair, nullptr);
    // The last cell of the terminal reports an error although it is drawn.
    mvwadd_wch(stdscr, row - 1, column - 1, &glyph);
}

void TerminalDevice::show_cursor(const Screen& screen) {
    CursorLook look = screen.cursor_look();
    if (!cursor_look_known_ || look != cursor_look_) {
        // curs_set(2) is no shape on most terminals; the Ss string is.
        switch (look) {
            case CursorLook::Hidden: curs_set(0); break;
            case CursorLook::Block: curs_set(cursor_style_ ? 1 : 2); break;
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
    leaveok(stdscr, look == CursorLook::Hidden);
    if (look != CursorLook::Hidden) wmove(stdscr, screen.cursor_row - 1, screen.cursor_column - 1);
}

void TerminalDevice::pump_keys(std::deque<std::uint8_t>& queue) {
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
        wait_for_events(service_speaker(timeout_us), true);
    }
}

std::int64_t TerminalDevice::now_us() {
    if (pause_depth_ > 0) return paused_since_us_ - paused_total_us_;
    return monotonic_us() - paused_total_us_;
}

void TerminalDevice::sleep_until_us(std::int64_t time_us) {
    for (;;) {
        handle_signals();
        std::int64_t now = now_us();
        if (now >= time_us) return;
        wait_for_events(service_speaker(time_us - now), true);
    }
}

std::int64_t TerminalDevice::service_speaker(std::int64_t timeout_us) {
    if (!speaker_ || speaker_->service_interval_us() < 0) return timeout_us;
    speaker_->service(now_us());
    std::int64_t interval_us = speaker_->service_interval_us();
    if (interval_us < 0) return timeout_us;
    return timeout_us < 0 ? interval_us : std::min(timeout_us, interval_us);
}

void TerminalDevice::tone_start(unsigned hz, std::int64_t at_us) {
    if (speaker_) speaker_->tone_start(hz, at_us);
}

void TerminalDevice::tone_stop(std::int64_t at_us) {
    if (speaker_) speaker_->tone_stop(at_us);
}

void TerminalDevice::stop_time() {
    if (pause_depth_++ > 0) return;
    paused_since_us_ = monotonic_us();
    if (speaker_) speaker_->pause();
}

void TerminalDevice::restart_time() {
    if (--pause_depth_ > 0) return;
    paused_total_us_ += monotonic_us() - paused_since_us_;
    if (speaker_) speaker_->resume(now_us());
}

LocalTime TerminalDevice::local_time() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.weekday = local.tm_wday;  // 0 is Sunday, as DOS counts
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.hundredths = int(ts.tv_nsec / 10000000);
    return t;
}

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
