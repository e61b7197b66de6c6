/*
 * Starts a program on a new pseudo-terminal by fork and exec and lets a test type to it, read it
 * and wait for it. The constructor sets up the descriptors and the child, and the waiting methods
 * then mostly loop over pump(), which moves terminal bytes into output_, report bytes into
 * reports_ and the child's end into status_. Once status_ is set the child has been reaped, so its
 * process id must not be used again. Only wait_exit_unread() and wait_stopped() can wait without
 * draining the terminal.
 */
#include "frontends/terminal/pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace kroupel::testing {

namespace {

// Inherited variables are dropped when their name up to and including '=' matches one of the
// options. With FOO=1 among the options, an inherited FOO=2 goes and FOOBAR=2 stays.
std::vector<std::string> child_environment(const PtyOptions& options) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view e = *entry;
        bool replaced = e.starts_with("TERM=") || e.starts_with("LANG=") || e.starts_with("LC_") ||
                        e.starts_with("LINES=") || e.starts_with("COLUMNS=") || e.starts_with("LANGUAGE=") ||
                        e.starts_with("ESCDELAY=") || e.starts_with("SSH_TTY=") ||
                        e.starts_with("SSH_CONNECTION=") || e.starts_with("COLORTERM=") ||
                        e.starts_with("KROUPEL_NO_TRUECOLOR=") || e.starts_with("KITTY_WINDOW_ID=");
        // A setting of the options' stands alone: the program sees the first.
        for (const std::string& own : options.environment)
            if (e.starts_with(own.substr(0, own.find('=') + 1))) replaced = true;
        if (!replaced) env.emplace_back(e);
    }
    env.push_back("TERM=" + options.term);
    env.push_back("LANG=" + options.locale);
    env.push_back("LC_ALL=" + options.locale);
    env.insert(env.end(), options.environment.begin(), options.environment.end());
    return env;
}

// The result points into the strings themselves, so they must outlive it and stay unchanged until
// exec. The null at the end is what execve stops at.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

std::int64_t milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

void set_cloexec(int fd) { fcntl(fd, F_SETFD, FD_CLOEXEC); }

// In the child, before exec: no core files from SIGQUIT, signals as a shell
// leaves them, and the memory limit if one is asked for.
void prepare_program(const PtyOptions& options) {
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // Hard and soft limit are both set, so an unprivileged program cannot raise it again; 1024
    // here gives 1048576 bytes.
    if (options.address_space_kb > 0) {
        rlim_t bytes = rlim_t(options.address_space_kb) * 1024;
        rlimit address_space{bytes, bytes};
        setrlimit(RLIMIT_AS, &address_space);
    }
    // Exec resets handlers but keeps ignored signals ignored, so without this the program would
    // inherit the tiny shell's ignored SIGHUP and SIGTTOU.
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGTTOU, SIGTTIN, SIGPIPE})
        signal(sig, SIG_DFL);
    // The flag belongs to the open file description, so stdin, stderr and the parent's slave_ have
    // it too.
    if (options.nonblocking) fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
}

}  // namespace

PtyChild::PtyChild(const std::vector<std::string>& argv, const PtyOptions& options) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    // Without close-on-exec the program would hold copies of both ends, and closing ours would not
    // hang up its terminal.
    set_cloexec(master_);
    set_cloexec(slave_);
    int report_pipe[2] = {-1, -1};
    if (options.report_pipe && pipe2(report_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    int pid_pipe[2] = {-1, -1};
    if (options.job_control && pipe2(pid_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

    std::vector<std::string> env_strings = child_environment(options);
    std::vector<std::string> argv_strings = argv;
    std::vector<char*> env = pointers(env_strings);
    std::vector<char*> args = pointers(argv_strings);

    child_ = fork();
    if (child_ < 0) throw std::runtime_error("fork");
    if (child_ == 0) {
        int slave = dup(slave_);  // login_tty closes what it is given
        // Makes the child a session leader with the slave as its controlling terminal and as
        // descriptors 0 to 2.
        if (login_tty(slave) != 0) _exit(126);
        // The shell below does not exec: it must not hold our ends open.
        close(master_);
        close(slave_);
        if (options.report_pipe) {
            close(report_pipe[0]);
            dup2(report_pipe[1], 3);  // dup2 clears close-on-exec
        }
        if (options.job_control) close(pid_pipe[0]);
        if (!options.job_control) {
            prepare_program(options);
            execve(args[0], args.data(), env.data());
            _exit(127);
        }
        // A tiny shell: the program in a process group of its own in the
        // foreground, so that the terminal's Ctrl-Z can stop it.
        signal(SIGHUP, SIG_IGN);
        // With SIGHUP ignored, the shell outlives a hangup and can still pass on how the program
        // ended.
        pid_t program = fork();
        if (program == 0) {
            // Both sides of the fork set the group, so it exists whichever of them runs first.
            setpgid(0, 0);
            // The new group is still in the background, where tcsetpgrp would raise SIGTTOU and
            // stop the program before it starts.
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(STDIN_FILENO, getpid());
            prepare_program(options);
            execve(args[0], args.data(), env.data());
            _exit(127);
        }
        setpgid(program, program);
        [[maybe_unused]] ssize_t n = write(pid_pipe[1], &program, sizeof program);
        int status = 0;
        // Without WUNTRACED a stop does not end the wait, so the shell stays while the program is
        // suspended; the loop repeats an interrupted call.
        while (waitpid(program, &status, 0) < 0) {
        }
        // A death by signal becomes an exit code: SIGKILL, 9, gives 137, and describe_status()
        // then says "exit 137", not "signal 9".
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }

    program_ = child_;
    if (options.report_pipe) {
        close(report_pipe[1]);
        report_ = report_pipe[0];
        fcntl(report_, F_SETFL, O_NONBLOCK);
    }
    if (options.job_control) {
        close(pid_pipe[1]);
        // Blocks until the shell has told the program's id. Our write end is closed first, so a
        // child that dies early gives end of file and -1 rather than a hang.
        if (read(pid_pipe[0], &program_, sizeof program_) != sizeof program_) program_ = -1;
        close(pid_pipe[0]);
    }
    // The read loop in pump() ends when a read would block, and send() gets control back when the
    // terminal's input is full.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    child_exit_ = static_cast<int>(syscall(SYS_pidfd_open, child_, 0));
}

PtyChild::~PtyChild() {
    // An already reaped child is not signalled, since its id may belong to another process. The
    // program under job control is killed separately, as killing the shell does not end it.
    if (!status_) {
        kill(child_, SIGKILL);
        if (program_ != child_ && program_ > 0) kill(program_, SIGKILL);
        int status = 0;
        waitpid(child_, &status, 0);
    }
    for (int fd : {master_, slave_, report_, child_exit_})
        if (fd >= 0) close(fd);
}

// Writes may be partial, so the rest is tried again. Pumping in between also frees a program that
// is stuck writing its own output.
void PtyChild::send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n <= 0) {
            pump(1);  // the program reads slower than we type: let it draw
            continue;
        }
        bytes.remove_prefix(std::size_t(n));
    }
}

void PtyChild::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
}

void PtyChild::close_terminal() {
    close(master_);
    // At -1, poll() passes over the descriptor and the destructor does not close it twice.
    master_ = -1;
    close(slave_);
    slave_ = -1;
}

bool PtyChild::pump(int timeout_ms) {
    // Entries of -1, such as an unused report pipe, are ignored by poll().
    pollfd fds[3] = {{master_, POLLIN, 0}, {report_, POLLIN, 0}, {child_exit_, POLLIN, 0}};
    if (poll(fds, 3, timeout_ms) <= 0) return false;
    bool got = false;
    char buffer[4096];
    if (fds[0].revents & POLLIN) {
        ssize_t n;
        while ((n = read(master_, buffer, sizeof buffer)) > 0) {
            output_.append(buffer, std::size_t(n));
            got = true;
        }
    }
    if (fds[1].revents & POLLIN) {
        ssize_t n;
        while ((n = read(report_, buffer, sizeof buffer)) > 0) {
            reports_.append(buffer, std::size_t(n));
            got = true;
        }
    }
    // The pidfd stays readable after the end, so status_ guards against reaping twice. The turn
    // that sees the end counts as progress, which gives the waiting loops another turn for late
    // output.
    if ((fds[2].revents & POLLIN) && !status_) {
        int status = 0;
        if (waitpid(child_, &status, WNOHANG) == child_) status_ = status;
        got = true;
    }
    // The terminal's side stays readable after a hangup; do not spin on it.
    if ((fds[0].revents & (POLLHUP | POLLERR)) && !got) return false;
    return got;
}

bool PtyChild::press_space_until(std::string_view text, int tries) {
    for (int tried = 0; tried < tries; ++tried) {
        // Taken before the key is sent, so text already on the screen does not count as an answer.
        const std::size_t from = mark();
        send(" ");
        if (wait_for_output(text, from, 500)) return true;
    }
    return false;
}

bool PtyChild::wait_for_output(std::string_view text, std::size_t from, int timeout_ms) {
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        // An empty text matches as soon as there is a byte beyond from.
        if (output_.size() > from && output_.find(text, from) != std::string::npos) return true;
        std::int64_t left = timeout_ms - milliseconds_since(start);
        if (left <= 0) return false;
        // A false pump() alone may be just a timeout or an interruption; only with the child ended
        // too is the wait given up early, after a last look.
        if (!pump(int(left)) && status_) return output_.find(text, from) != std::string::npos;
    }
}

// From "a\nb" this returns "a" and keeps "b" until its newline comes. A last line without a
// newline is never returned.
std::optional<std::string> PtyChild::next_report(int timeout_ms) {
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        std::size_t end = reports_.find('\n');
        if (end != std::string::npos) {
            std::string line = reports_.substr(0, end);
            reports_.erase(0, end + 1);
            return line;
        }
        std::int64_t left = timeout_ms - milliseconds_since(start);
        if (left <= 0) return std::nullopt;
        if (!pump(int(left)) && status_) {
            if (reports_.find('\n') == std::string::npos) return std::nullopt;
        }
    }
}

void PtyChild::pass_time(int ms) {
    auto start = std::chrono::steady_clock::now();
    for (std::int64_t left = ms; left > 0; left = ms - milliseconds_since(start)) pump(int(left));
}

// After close_terminal() there is nothing to ask, and the result is all zeros.
termios PtyChild::modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

// Keeps reading while it waits, since a program blocked on a full terminal could not reach its
// exit.
std::optional<int> PtyChild::wait_exit(int timeout_ms) {
    auto start = std::chrono::steady_clock::now();
    while (!status_) {
        std::int64_t left = timeout_ms - milliseconds_since(start);
        if (left <= 0) return std::nullopt;
        pump(int(left));
    }
    return status_;
}

std::optional<int> PtyChild::wait_exit_unread(int timeout_ms) {
    if (status_) return status_;
    pollfd exit_fd{child_exit_, POLLIN, 0};
    if (poll(&exit_fd, 1, timeout_ms) <= 0) return std::nullopt;
    int status = 0;
    // Does not block, because the readable pidfd has already shown that the child ended.
    if (waitpid(child_, &status, 0) == child_) status_ = status;
    return status_;
}

bool PtyChild::wait_stopped(int timeout_ms, bool read_output) {
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The state letter follows the name in parentheses, which may itself hold a ')': in "42
        // (a) b) T 1" only the last one leads to the T.
        std::size_t paren = text.rfind(')');
        if (paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] == 'T')
            return true;
        if (milliseconds_since(start) >= timeout_ms) return false;
        if (read_output) pump(2);
        else poll(nullptr, 0, 2);
    }
}

// Takes a raw wait status, not an exit code: on Linux 256 gives "exit 1" and 9 gives "signal 9".
std::string describe_status(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace kroupel::testing
