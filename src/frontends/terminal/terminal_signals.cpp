/*
 * Turns signals into flags that the program's thread picks up later, with a pipe byte to end its
 * wait. The pipe must exist before a handler runs, so it is made first. A waiting thread has to
 * drain the pipe before it reads the flags: a signal landing in between then leaves a fresh byte,
 * and the next wait returns at once.
 */
#include "frontends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kroupel {

namespace {

volatile sig_atomic_t g_terminate_signal = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_resized = 0;
int g_wake_pipe[2] = {-1, -1};

void on_signal(int signal_number) {
    // The interrupted code may be about to test errno, which write can change.
    int saved_errno = errno;
    switch (signal_number) {
        case SIGTSTP: g_suspend = 1; break;
        case SIGWINCH:
        case SIGCONT: g_resized = 1; break;
        default: g_terminate_signal = signal_number; break;
    }
    char byte = 0;
    // A full pipe makes this fail without blocking, which loses nothing: the pipe is readable
    // already and the flag is set.
    [[maybe_unused]] ssize_t written = write(g_wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

// Every signal whose default ends the program: each must leave the
// terminal restored.
constexpr int ENDING_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
constexpr int OTHER_SIGNALS[] = {SIGTSTP, SIGWINCH, SIGCONT};

void set_handler(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = handler == SIG_DFL ? 0 : SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

bool catch_terminal_signals() {
    if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    for (int s : ENDING_SIGNALS) set_handler(s, on_signal);
    for (int s : OTHER_SIGNALS) set_handler(s, on_signal);
    return true;
}

void release_terminal_signals() {
    for (int s : ENDING_SIGNALS) set_handler(s, SIG_DFL);
    for (int s : OTHER_SIGNALS) set_handler(s, SIG_DFL);
}

int signal_wake_fd() { return g_wake_pipe[0]; }

void drain_signal_wake_fd() {
    char buffer[64];
    while (read(g_wake_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

// Not cleared by reading; a later ending signal replaces the number.
int terminating_signal() { return g_terminate_signal; }

bool signal_waiting() { return g_terminate_signal || g_suspend || g_resized; }

bool take_suspend_signal() {
    if (!g_suspend) return false;
    // Cleared before the caller acts, so a signal that comes during the action counts anew.
    g_suspend = 0;
    return true;
}

bool take_resize_signal() {
    if (!g_resized) return false;
    g_resized = 0;
    return true;
}

void ask_for_resize() { g_resized = 1; }

void stop_by_signal() {
    // With on_signal in place, raise would only set the flag and stop nothing.
    set_handler(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stopped here until fg
    set_handler(SIGTSTP, on_signal);
}

void end_by_signal(int signal_number) {
    set_handler(signal_number, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    // While blocked, the raised signal would stay pending instead of ending the program.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_number);
    // Reached only if raise did not end the process; SIGTERM (15) then gives 143, as shells report
    // it.
    std::_Exit(128 + signal_number);
}

}  // namespace kroupel
