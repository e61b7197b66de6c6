// The console on a real terminal: the cell writer makes the bytes, key
// bytes are read and decoded here, tones go to the speaker on the sound
// card. The device owns the tty: its modes, the signals, its size, the
// suspension and the one channel that output goes through.
//
// The program's clock stands still while the terminal is too small for
// 80x25, the program is suspended or the terminal takes no output, so that
// nothing timed is cut short.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "console/device.h"
#include "frontends/audio/speaker.h"
#include "frontends/host_clock/program_clock.h"
#include "frontends/terminal/cell_writer.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/terminal_capabilities.h"
#include "frontends/terminal/terminal_output.h"
#include "frontends/terminal/tty_modes.h"

namespace kroupel {

class TerminalDevice : public Device {
public:
    // Takes over the terminal on standard input and output; prints one line
    // and exits with code 1 when it cannot drive it. base_colors: the
    // terminal's own 16 colours even where it takes the PC's by RGB value.
    explicit TerminalDevice(bool base_colors = false);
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
    void set_title(std::string_view title) override;
    [[noreturn]] void end_program(int code) override;

private:
    void handle_signals();
    // Sleeps in the kernel until key bytes, a signal or timeout_us (-1: no
    // limit). Bytes that came are decoded, or dropped unless keep_keys.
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
    // The wanted screen onto the terminal, at the blink's phase now where
    // the device blinks it itself.
    void draw_wanted();
    // Where the device blinks and blinking text is on the screen: when its
    // phase next changes (-1: never), and the redraw when it has.
    std::int64_t next_blink_us();
    void follow_blink();
    // Sends what the writer wrote; while the terminal takes nothing, the
    // program's time stands still (the speaker is told: no tone sounds on)
    // and the signals that end or suspend the program are still obeyed.
    void send_output();
    void stop_time();
    void restart_time();
    void take_terminal();
    void write_title();
    void leave_terminal();
    void restore_for_good();
    [[noreturn]] void finish_by_signal(int signal_number);

    ProgramClock clock_;  // before the speaker, which reads it to the end
    std::unique_ptr<Speaker> speaker_;
    KeyDecoder decoder_;
    std::deque<std::uint8_t> decoded_;

    TerminalCapabilities capabilities_;
    std::unique_ptr<CellWriter> writer_;
    std::unique_ptr<TerminalOutput> output_;

    Screen wanted_;  // what the program last presented
    Screen shown_;   // what the terminal shows, to draw only what changed
    bool has_shown_ = false;
    bool draws_blink_ = false;      // the terminal cannot blink: the device does
    bool wanted_blinks_ = false;    // and wanted_ has blinking text
    bool blink_text_shown_ = true;  // the phase shown_ was drawn at
    int rows_ = 0, columns_ = 0;  // the terminal's own size
    bool in_terminal_ = false;
    bool restored_ = false;
    bool title_pushed_ = false;
    std::string title_;  // empty: the terminal's own title is left alone

    TtyModes tty_modes_;
    int saved_stderr_ = -1;
};

}  // namespace kroupel
