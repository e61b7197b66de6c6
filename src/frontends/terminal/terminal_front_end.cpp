#include "terminal_front_end.h"

#include <unistd.h>

#include "frontends/replay/replay_show.h"
#include "frontends/terminal/terminal_device.h"

namespace kroupel {

const char* const TERMINAL_HELP =
    "The terminal needs 80x25 and cursor addressing. ESCDELAY (milliseconds,\n"
    "0 to 10000) sets how long a lone ESC waits for the rest of an arrow\n"
    "key's bytes: 15 ms by default, 50 ms over ssh (SSH_TTY or\n"
    "SSH_CONNECTION set). Where the terminal takes 24-bit colour (COLORTERM\n"
    "truecolor or 24bit, or a *-direct terminal type) the game shows the PC's\n"
    "own 16 colours; --no-truecolor or KROUPEL_NO_TRUECOLOR=1 keeps the\n"
    "terminal's palette.\n";

const char* terminal_cannot_start() {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return nullptr;
    return "standard input and output must be a terminal (or use --window)";
}

int run_in_terminal(Run& run, const LaunchOptions& options, FileStore*) {
    TerminalDevice device(run.clock, options.base_colors);
    if (run.replay) show_replay(device, *run.replay);
    play_run(run, device);
}

}  // namespace kroupel
