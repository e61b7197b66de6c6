#include "frontends/terminal/terminal_device.h"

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
#include <string_view>

#include "console/key_buffer.h"
#include "console/quoted_text.h"
#include "frontends/host_clock/host_clock.h"
#include "frontends/picture/picture.h"
#include "frontends/terminal/drawn_blink.h"
#include "frontends/terminal/esc_timeout.h"
#include "frontends/terminal/terminal_signals.h"

namespace kroupel {

namespace {

// One line on standard error, then exit code 1; the terminal is untouched.
[[noreturn]] void refuse_terminal_type(const char* why) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "kroupel: %s \"%s\"\n", why, quoted_for_terminal(term ? term : "").c_str());
    std::exit(1);
}

// How long output may wait before the program's time stands still for it.
constexpr int OUTPUT_GRACE_MS = 20;
// How long the bytes that give the terminal back may wait (at the end, or
// before a suspension).
constexpr int LAST_OUTPUT_MS = 50;

}  // namespace

TerminalDevice::TerminalDevice(bool base_colors) {
    std::setlocale(LC_ALL, "");
    bool unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

    // Our own handlers before the sound library starts: it then leaves the
    // signals to us.
    if (!catch_terminal_signals()) {
        std::perror("kroupel");
        std::exit(1);
    }
    // Checked before anything is sent, so that a refusal leaves the
    // terminal untouched.
    if (!load_terminal_capabilities(nullptr, capabilities_)) refuse_terminal_type("cannot use the terminal type");
    // Every frame is drawn by moving the cursor; without that (a "dumb"
    // terminal) each one would land on the line after the last.
    if (capabilities_.cup.empty()) refuse_terminal_type("cannot move the cursor on the terminal type");
    decoder_.esc_timeout_us =
        esc_timeout_us(std::getenv("ESCDELAY"), std::getenv("SSH_TTY"), std::getenv("SSH_CONNECTION"));

    tty_modes_ = save_tty_modes(STDIN_FILENO);
    set_game_modes(STDIN_FILENO, tty_modes_);
    bool pc_colors =
        !base_colors && takes_pc_colors(capabilities_, std::getenv("COLORTERM"), std::getenv("KROUPEL_NO_TRUECOLOR"));
    draws_blink_ = !terminal_blinks(capabilities_, std::getenv("TERM"), std::getenv("KITTY_WINDOW_ID"));
    writer_ = std::make_unique<CellWriter>(capabilities_, unicode, line_feed_adds_return(STDOUT_FILENO), pc_colors);
    output_ = std::make_unique<TerminalOutput>(STDOUT_FILENO);
    saved_stderr_ = silence_stderr();

    take_terminal();
    fit_to_terminal();
    speaker_ = std::make_unique<Speaker>(clock_);
}

TerminalDevice::~TerminalDevice() {
    leave_terminal();
    speaker_.reset();
    restore_for_good();
    release_terminal_signals();
}

void TerminalDevice::handle_signals() {
    while (signal_waiting()) {
        drain_signal_wake_fd();
        if (int s = terminating_signal()) finish_by_signal(s);
        if (take_suspend_signal()) suspend();
        if (take_resize_signal()) fit_to_terminal();
    }
}

void TerminalDevice::wait_for_events(std::int64_t timeout_us, bool keep_keys) {
    pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}, {STDOUT_FILENO, 0, 0}};
    timespec timeout{};
    if (timeout_us > 0) {
        timeout.tv_sec = timeout_us / 1000000;
        timeout.tv_nsec = long(timeout_us % 1000000) * 1000;
    }
    int ready = ppoll(fds, 3, timeout_us < 0 ? nullptr : &timeout, nullptr);
    if (ready <= 0) return;  // the time is up, or a signal: the caller looks
    // The flags are set before the byte is written: with the byte gone the
    // caller still sees them, and the next wait blocks again. A byte left in
    // the pipe (a continue signal's, written while its stop was handled)
    // would make every wait return at once.
    if (fds[1].revents & POLLIN) drain_signal_wake_fd();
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
            decode_key_bytes(decoder_, std::string_view(buffer, std::size_t(count)), now_us(), decoded_);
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
        // No size from the tty: the one its type describes, or the PC's.
        rows_ = capabilities_.lines > 0 ? capabilities_.lines : SCREEN_ROWS;
        columns_ = capabilities_.cols > 0 ? capabilities_.cols : SCREEN_COLUMNS;
    }
    writer_->set_terminal_size(rows_, columns_);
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
        drain_signal_wake_fd();
        if (int s = terminating_signal()) finish_by_signal(s);
        if (take_suspend_signal()) suspend();
        take_resize_signal();
        take_new_size();
    }
    restart_time();
}

void TerminalDevice::show_size_message() {
    char lines[3][64];
    std::snprintf(lines[0], sizeof lines[0], "Terminal too small: %dx%d", columns_, rows_);
    std::snprintf(lines[1], sizeof lines[1], "Kroupel TOBLI needs %dx%d.", SCREEN_COLUMNS, SCREEN_ROWS);
    std::snprintf(lines[2], sizeof lines[2], "Ctrl-C ends the game.");
    const char* text[] = {lines[0], lines[1], "", lines[2]};
    std::string& out = output_->pending();
    writer_->clear(out);
    for (int row = 0; row < 4; ++row) writer_->text_at(out, row, text[row]);
    send_output();
}

void TerminalDevice::suspend() {
    stop_time();
    leave_terminal();
    stop_by_signal();  // stopped here until fg
    take_terminal();
    ask_for_resize();  // its size may have changed meanwhile; redraw all
    restart_time();
}

void TerminalDevice::redraw_all() {
    writer_->clear(output_->pending());
    if (has_shown_) {
        has_shown_ = false;  // the terminal is blank: every cell again
        draw_wanted();
    } else {
        send_output();
    }
}

void TerminalDevice::present(const Screen& screen) {
    handle_signals();
    wanted_ = screen;
    wanted_blinks_ = draws_blink_ && shows_blinking_text(screen);
    draw_wanted();
}

void TerminalDevice::draw_wanted() {
    const Screen* drawn = &wanted_;
    Screen blinked;
    if (draws_blink_) {
        blink_text_shown_ = blink_phase_at(now_us()).text_shown;
        blinked = with_blink_drawn(wanted_, blink_text_shown_);
        drawn = &blinked;
    }
    writer_->draw(output_->pending(), has_shown_ ? &shown_ : nullptr, *drawn);
    shown_ = *drawn;
    has_shown_ = true;
    send_output();
}

std::int64_t TerminalDevice::next_blink_us() {
    if (!wanted_blinks_ || !has_shown_ || clock_.standing_still()) return -1;
    // The text's half-cycles only: the terminal draws its own cursor.
    std::int64_t now = now_us();
    for (std::int64_t t = now;;) {
        t = next_blink_change_us(t);
        if (blink_phase_at(t).text_shown != blink_text_shown_) return t;
    }
}

void TerminalDevice::follow_blink() {
    if (!wanted_blinks_ || !has_shown_) return;
    if (blink_phase_at(now_us()).text_shown != blink_text_shown_) draw_wanted();
}

void TerminalDevice::send_output() {
    bool standing_still = false;
    TerminalOutput::Sent sent = output_->send(OUTPUT_GRACE_MS, signal_wake_fd());
    while (sent != TerminalOutput::Sent::All && sent != TerminalOutput::Sent::Gone) {
        if (!standing_still) {
            stop_time();
            standing_still = true;
        }
        if (sent == TerminalOutput::Sent::Woken) {
            // A resize waits until the output has gone: what it draws
            // could not go either.
            drain_signal_wake_fd();
            if (int s = terminating_signal()) finish_by_signal(s);
            if (take_suspend_signal()) suspend();
        }
        sent = output_->send(1000, signal_wake_fd());
    }
    if (standing_still) restart_time();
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
        follow_blink();
        decode_key_timeout(decoder_, now_us(), decoded_);
        if (!decoded_.empty()) return;
        std::int64_t timeout_us = -1;
        std::int64_t now = now_us();
        for (std::int64_t deadline_us : {key_decoder_deadline_us(decoder_), next_blink_us()})
            if (deadline_us >= 0 && (timeout_us < 0 || deadline_us - now < timeout_us))
                timeout_us = std::max<std::int64_t>(0, deadline_us - now);
        wait_for_events(timeout_us, true);
    }
}

std::int64_t TerminalDevice::now_us() { return clock_.now_us(); }

void TerminalDevice::sleep_until_us(std::int64_t time_us) {
    for (;;) {
        handle_signals();
        follow_blink();
        std::int64_t now = now_us();
        if (now >= time_us) return;
        std::int64_t until = time_us;
        if (std::int64_t blink_us = next_blink_us(); blink_us >= 0) until = std::min(until, blink_us);
        wait_for_events(std::max<std::int64_t>(0, until - now), true);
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

void TerminalDevice::take_terminal() {
    set_game_modes(STDIN_FILENO, tty_modes_);
    writer_->enter(output_->pending());
    write_title();
    in_terminal_ = true;
}

void TerminalDevice::leave_terminal() {
    if (!in_terminal_) return;
    // What the terminal has not taken of the screen is dropped: it is
    // left anyway, and the bytes that give it back must not wait behind
    // output that may never drain. They themselves wait only a moment.
    if (output_->waiting()) output_->drop_waiting();
    writer_->leave(output_->pending());
    if (title_pushed_) output_->pending() += "\033[23;2t";
    title_pushed_ = false;
    output_->send(LAST_OUTPUT_MS, -1);
    restore_tty_modes(STDIN_FILENO, tty_modes_);
    in_terminal_ = false;
}

// A terminal emulator's title: pushed, set (OSC 2), and popped again when
// the game leaves the terminal (set again when it comes back). The consoles
// of the kernel and the old terminals take no title.
void TerminalDevice::set_title(std::string_view title) {
    const char* term = std::getenv("TERM");
    std::string_view name = term ? term : "";
    if (name.empty() || name == "dumb" || name.rfind("linux", 0) == 0 || name.rfind("vt", 0) == 0) return;
    title_.clear();
    for (char ch : title)
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) title_ += ch;
    write_title();
    send_output();
}

void TerminalDevice::write_title() {
    if (title_.empty()) return;
    std::string& out = output_->pending();
    if (!title_pushed_) out += "\033[22;2t";
    title_pushed_ = true;
    out += "\033]2;" + title_ + "\007";
}

void TerminalDevice::restore_for_good() {
    if (restored_) return;
    restored_ = true;
    leave_terminal();
    restore_tty_modes(STDIN_FILENO, tty_modes_);
    output_.reset();
    restore_stderr(saved_stderr_);
    saved_stderr_ = -1;
}

void TerminalDevice::finish_by_signal(int signal_number) {
    restore_for_good();
    end_by_signal(signal_number);
}

void TerminalDevice::end_program(int code) {
    leave_terminal();
    speaker_.reset();
    restore_for_good();
    std::exit(code);
}

}  // namespace kroupel
