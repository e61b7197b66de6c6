/*
 * Pushes the bytes gathered in pending_ to the terminal with non-blocking writes, using poll to
 * wait when the tty is full. sent_ marks how far into pending_ the writes have come, so a send
 * that ends early leaves the rest for the next call, and more may be appended in between. Both are
 * reset together once everything is out or the terminal is gone.
 */
#include "frontends/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "frontends/host_clock/host_clock.h"

namespace kroupel {

TerminalOutput::TerminalOutput(int fd) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    // O_NONBLOCK belongs to the open file description, which standard input or the shell may
    // share; opening the tty anew keeps the flag from reaching them.
    fd_ = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0 && isatty(fd_)) {
        own_fd_ = true;
        return;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    int flags = fcntl(fd, F_GETFL);
    // Stays -1 if the flag was already set, so the destructor then leaves the flags alone.
    if (flags >= 0 && !(flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0)
        restore_flags_ = flags;
}

TerminalOutput::~TerminalOutput() {
    if (own_fd_) close(fd_);
    else if (restore_flags_ >= 0) fcntl(fd_, F_SETFL, restore_flags_);
}

TerminalOutput::Sent TerminalOutput::send(int timeout_ms, int wake_fd) {
    std::int64_t deadline_us = monotonic_us() + std::int64_t(timeout_ms) * 1000;
    for (;;) {
        while (sent_ < pending_.size()) {
            ssize_t count = write(fd_, pending_.data() + sent_, pending_.size() - sent_);
            if (count > 0) {
                sent_ += std::size_t(count);
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            } else {
                pending_.clear();
                sent_ = 0;
                return Sent::Gone;
            }
        }
        if (sent_ >= pending_.size()) {
            pending_.clear();
            sent_ = 0;
            return Sent::All;
        }
        std::int64_t left_us = deadline_us - monotonic_us();
        if (left_us <= 0) return Sent::TimedOut;
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {wake_fd, POLLIN, 0}};
        // Rounded up: 300 us left wait 1 ms, where 0 would spin until the deadline.
        int ready = poll(fds, wake_fd >= 0 ? 2 : 1, int((left_us + 999) / 1000));
        if (ready < 0 && errno != EINTR) return Sent::TimedOut;
        if (ready > 0 && wake_fd >= 0 && (fds[1].revents & POLLIN)) return Sent::Woken;
        if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            pending_.clear();
            sent_ = 0;
            return Sent::Gone;
        }
    }
}

}  // namespace kroupel
