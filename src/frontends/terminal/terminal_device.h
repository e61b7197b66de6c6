// The console on a real terminal: ncursesw draws the cells, key bytes are
// read and decoded here, tones go to the speaker on the sound card.
//
// The program's clock stands still while the terminal is too small for
// 80x25 or the program is suspended, so that nothing timed is cut short.
#pragma once

#include <termios.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "console/device.h"
#include "frontends/audio/speaker.h"
#include "frontends/terminal/cell_style.h"
#include "frontends/terminal/cursor_motion.h"
#include "frontends/terminal/pen_change.h"
#include "frontends/terminal/key_decoder.h"

namespace kroupel {

class TerminalDevice : public Device {
public:
    // Takes over the terminal on standard input and output; prints one line
    // and exits with code 1 when it cannot drive it.
    TerminalDevice();
    ~TerminalDevice() override;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    void present(const Screen& screen) override;
    void pump_keys(std::deque<ArrivedCode>& queue) override;
    void wait_for_input() override;
    std::int64_t now_us() override;
    void sleep_until_us(std::int64_t time_us) override;
    void tone_start(unsigned hz, std::int64_t at_us) override;
    void tone_stop(std::int64_t at_us) override;
    LocalTime local_time() override;
    [[noreturn]] void end_program(int code) override;

private:
    // One line on standard error, then exit code 1.
    [[noreturn]] static void refuse_terminal_type(const char* why);
    void set_up_colors();
    void handle_signals();
    // Sleeps in the kernel until key bytes, a signal or timeout_us (-1: no
    // limit) and reads the bytes that came.
    // Bytes that came are decoded, or dropped unless keep_keys.
    void wait_for_events(std::int64_t timeout_us, bool keep_keys);
    void read_input(bool keep_keys);
    void take_new_size();
    bool too_small() const;
    // After a resize or a suspension: waits while the terminal is too
    // small, then draws everything again.
    void fit_to_terminal();
    void wait_while_too_small();
    void show_size_message();
    void suspend();
    void redraw_all();
    void set_up_drawing();
    // After ncurses has written: attributes normal, cursor anywhere.
    void forget_terminal_state();
    void draw(const Screen& screen);
    bool joins_run(const Screen& screen, int row, int last, int column) const;
    void draw_cell(int column, int row, const Cell& cell);
    void move_to(int row, int column);
    void send_drawn_bytes();
    void show_cursor(const Screen& screen);
    void stop_time();
    void restart_time();
    void leave_terminal();
    void restore_for_good();
    [[noreturn]] void finish_by_signal(int signal_number);

    ProgramClock clock_;  // before the speaker, which reads it to the end
    std::unique_ptr<Speaker> speaker_;
    KeyDecoder decoder_;
    std::deque<std::uint8_t> decoded_;

    Screen shown_;             // what the terminal shows, to draw only what changed
    bool has_shown_ = false;
    bool full_redraw_ = true;
    bool cursor_look_known_ = false;
    CursorLook cursor_look_ = CursorLook::Bar;

    int rows_ = 0, columns_ = 0;  // the terminal's own size; ncurses gets at most 81x26
    bool resize_failed_ = false;
    bool in_terminal_ = false;
    bool restored_ = false;
    bool unicode_ = false;
    ColorDepth depth_ = ColorDepth::None;
    short pair_of_[8][16] = {};  // [background][foreground], terminal colours
    const char* cursor_style_ = nullptr;  // terminfo Ss, Se
    const char* cursor_style_reset_ = nullptr;
    bool cursor_style_used_ = false;

    // The terminal as the device's drawing left it: the cursor (from 0; -1
    // when not known) and the attributes and colours last set.
    std::string drawn_;  // the bytes of the update being drawn
    CursorMotions motions_;
    int cursor_row_ = -1, cursor_column_ = -1;
    Pen pen_;
    PenStrings pen_strings_;
    bool own_pen_changes_ = false;
    bool last_cell_scrolls_ = false;
    const char* margin_off_ = nullptr;  // terminfo rmam, smam
    const char* margin_on_ = nullptr;
    bool moves_in_attributes_ = false;


    termios original_modes_{};
    int saved_stderr_ = -1;
};

}  // namespace kroupel
