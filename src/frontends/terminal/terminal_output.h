// The one way bytes go to the terminal: a buffer, written without ever
// blocking, so that a terminal that stops taking output (a stopped tty,
// Ctrl-S, a reader that stalls) cannot stop the program inside a write.
#pragma once

#include <string>

namespace kroupel {

class TerminalOutput {
public:
    // Writes to the tty on fd through a description of its own that never
    // blocks (where the tty can be opened again; otherwise fd itself,
    // whose flags are given back at the end).
    explicit TerminalOutput(int fd);
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    // The bytes waiting to be sent; append to it.
    std::string& pending() { return pending_; }

    enum class Sent {
        All,      // nothing waits any more
        TimedOut, // the terminal took no more within the time
        Woken,    // wake_fd became readable
        Gone,     // the terminal is gone: what waited is dropped
    };
    // Writes until everything is sent, timeout_ms have passed (0: one try)
    // or wake_fd is readable.
    Sent send(int timeout_ms, int wake_fd);

private:
    int fd_ = -1;
    bool own_fd_ = false;
    int restore_flags_ = -1;  // the shared description's flags, to give back
    std::string pending_;
    std::size_t sent_ = 0;    // of pending_
};

}  // namespace kroupel
