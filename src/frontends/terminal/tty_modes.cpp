#include "frontends/terminal/tty_modes.h"

#include <fcntl.h>
#include <unistd.h>

namespace kroupel {

TtyModes save_tty_modes(int fd) {
    TtyModes modes;
    modes.saved = tcgetattr(fd, &modes.original) == 0;
    return modes;
}

void set_game_modes(int fd, const TtyModes& modes) {
    if (!modes.saved) return;
    termios game = modes.original;
    // Keys as they come, unechoed; Ctrl-C, Ctrl-\ and Ctrl-Z still signals.
    game.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
    game.c_lflag |= ISIG;
    // Enter as a carriage return, all eight bits; Ctrl-S must not freeze
    // the output.
    game.c_iflag &= ~tcflag_t(ICRNL | ISTRIP | IXON);
    game.c_cflag = (game.c_cflag & ~tcflag_t(CSIZE)) | CS8;
    game.c_cc[VMIN] = 1;
    game.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &game);
}

void restore_tty_modes(int fd, const TtyModes& modes) {
    if (modes.saved) tcsetattr(fd, TCSANOW, &modes.original);
}

bool line_feed_adds_return(int fd) {
    termios modes{};
    return tcgetattr(fd, &modes) != 0 || ((modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR));
}

int silence_stderr() {
    if (!isatty(STDERR_FILENO)) return -1;
    int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_fd < 0) return -1;
    int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved >= 0) dup2(null_fd, STDERR_FILENO);
    close(null_fd);
    return saved;
}

void restore_stderr(int saved) {
    if (saved < 0) return;
    dup2(saved, STDERR_FILENO);
    close(saved);
}

}  // namespace kroupel
