#include "frontends/window/window_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace kroupel {

namespace {

volatile sig_atomic_t g_signal_came = 0;
int g_wake_pipe[2] = {-1, -1};

void on_signal(int) {
    int saved_errno = errno;
    g_signal_came = 1;
    char byte = 0;
    [[maybe_unused]] ssize_t written = write(g_wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

}  // namespace

bool catch_window_signals() {
    if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    for (int signal_number : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        struct sigaction before {};
        sigaction(signal_number, &action, &before);
        // A signal the program was started to ignore stays ignored.
        if (before.sa_handler == SIG_IGN) sigaction(signal_number, &before, nullptr);
    }
    return true;
}

int window_signal_fd() { return g_wake_pipe[0]; }

bool window_signal_came() { return g_signal_came != 0; }

}  // namespace kroupel
