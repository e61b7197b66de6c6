// A program run on a pseudo-terminal of its own, for tests of the terminal
// front end: keys go in, and out come the bytes it draws, the lines it
// reports on a pipe, the terminal's modes and its exit status.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kroupel::testing {

struct PtyOptions {
    int rows = 25;
    int columns = 80;
    std::string term = "xterm-256color";
    std::string locale = "C.UTF-8";
    bool report_pipe = false;  // a pipe on the program's fd 3
    bool job_control = false;  // under a tiny shell, so that Ctrl-Z can stop it
    // NAME=value added to the environment, in place of the tests' own;
    // ESCDELAY, SSH_TTY, SSH_CONNECTION, COLORTERM, KROUPEL_NO_TRUECOLOR
    // and KITTY_WINDOW_ID come only from here.
    std::vector<std::string> environment;
    long address_space_kb = 0;  // > 0: the program's ulimit -v
    // O_NONBLOCK on the terminal's description, as a parent may leave it.
    bool nonblocking = false;
};

class PtyChild {
public:
    PtyChild(const std::vector<std::string>& argv, const PtyOptions& options = {});
    ~PtyChild();
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    void send(std::string_view bytes);
    void resize(int rows, int columns);
    // Closes our side of the terminal, as a terminal window does when it closes.
    void close_terminal();

    // Everything the program wrote to the terminal so far.
    const std::string& output() const { return output_; }
    std::size_t mark() const { return output_.size(); }
    // Waits until the output from position `from` on holds text.
    bool wait_for_output(std::string_view text, std::size_t from = 0, int timeout_ms = 2000);
    // Sends a space and waits half a second for text after it, up to so
    // many times: a key the title's slide flushes is pressed again.
    bool press_space_until(std::string_view text, int tries);
    // The next line on the report pipe without its newline; nullopt after the timeout.
    std::optional<std::string> next_report(int timeout_ms = 2000);
    // Reads output for this long, for when time itself is the point.
    void pass_time(int ms);

    // The modes of the terminal, as the program has left them.
    termios modes() const;
    // The wait status once the program has ended; nullopt after the timeout.
    std::optional<int> wait_exit(int timeout_ms = 2000);
    // The same without reading the terminal: its output stays stuck.
    std::optional<int> wait_exit_unread(int timeout_ms = 2000);
    // Under job control: whether the program has been stopped; reading
    // its output meanwhile unless told not to.
    bool wait_stopped(int timeout_ms = 2000, bool read_output = true);
    pid_t program_pid() const { return program_; }

private:
    // Reads whatever has come within timeout_ms; false when nothing came.
    bool pump(int timeout_ms);

    int master_ = -1;
    int slave_ = -1;  // kept open to read the modes
    int report_ = -1;
    int child_exit_ = -1;  // a pidfd, readable once the child has ended
    pid_t child_ = -1;
    pid_t program_ = -1;
    std::optional<int> status_;
    std::string output_;
    std::string reports_;
};

// "exit N" or "signal N", for readable expectations.
std::string describe_status(int status);

}  // namespace kroupel::testing
