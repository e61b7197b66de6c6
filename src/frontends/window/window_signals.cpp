/*
 * Turns SIGINT and SIGTERM into a flag and a pipe byte, saving the earlier handlers so that
 * release can restore them. The flag stays set and the pipe open, and a second catch reuses the
 * pipe.
 */
#include "frontends/window/window_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace kroupel {

namespace {

volatile sig_atomic_t g_signal_came = 0;
int g_wake_pipe[2] = {-1, -1};
constexpr int CAUGHT[] = {SIGINT, SIGTERM};
struct sigaction g_before[2];
bool g_caught = false;

void on_signal(int) {
    // The interrupted code may be about to read errno, which write can change.
    int saved_errno = errno;
    g_signal_came = 1;
    char byte = 0;
    // The pipe does not block: when full, this write fails instead of hanging the handler, and the
    // unread bytes keep it readable.
    [[maybe_unused]] ssize_t written = write(g_wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

}  // namespace

bool catch_window_signals() {
    if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(CAUGHT[i], &action, &g_before[i]);
        // A signal the program was started to ignore stays ignored.
        if (g_before[i].sa_handler == SIG_IGN) sigaction(CAUGHT[i], &g_before[i], nullptr);
    }
    g_caught = true;
    return true;
}

void release_window_signals() {
    if (!g_caught) return;
    for (int i = 0; i < 2; ++i) sigaction(CAUGHT[i], &g_before[i], nullptr);
    g_caught = false;
}

int window_signal_fd() { return g_wake_pipe[0]; }

bool window_signal_came() { return g_signal_came != 0; }

}  // namespace kroupel
