// kroupel: the game in a terminal, with the speaker on the sound card.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "frontends/terminal/terminal_device.h"
#include "shell/program.h"
#include "state/run_state.h"

namespace {

constexpr const char* USAGE = "usage: kroupel [--help | --version]\n";

constexpr const char* HELP =
    "usage: kroupel [--help | --version]\n"
    "\n"
    "Kroupel TOBLI, a text-mode action game for an 80x25 terminal.\n"
    "Steer TOBLI with the arrow keys (or Z X P L, see ZMENA KLAVES),\n"
    "eat the food, avoid the poison, the wall and your own tail.\n"
    "In the menu Left, Right, Home and End move, Enter picks;\n"
    "ESC ends a game, KONEC and then A quits.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// The 15, 50 and 10000 here are typed by hand from ESC_TIMEOUT_US, ESC_TIMEOUT_OVER_SSH_US and
// ESC_DELAY_MAX_MS; a change there must be repeated in this text.
constexpr const char* TERMINAL_HELP =
    "\n"
    "The terminal needs 80x25 and cursor addressing. ESCDELAY (milliseconds,\n"
    "0 to 10000) sets how long a lone ESC waits for the rest of an arrow\n"
    "key's bytes: 15 ms by default, 50 ms over ssh (SSH_TTY or\n"
    "SSH_CONNECTION set).\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(HELP, stdout);
        std::fputs(TERMINAL_HELP, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kroupel %s\n", KROUPEL_VERSION);
        return 0;
    }
    // Also catches a known option with something after it: the tests above need argc to be 2, so
    // "--help x" is reported as unknown, with status 2.
    if (argc > 1) {
        std::fprintf(stderr, "kroupel: unknown argument '%s'\n%s", argv[1], USAGE);
        return 2;
    }
    // Checked before the device is built, so a pipe or file at either end gets a plain message and
    // status 1.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kroupel: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    // Locals are destroyed in reverse order, so the device, declared first, outlives the console
    // built on it.
    kroupel::TerminalDevice device;
    kroupel::Console console(device);
    kroupel::RunState state;
    kroupel::run_program(console, state);
}
