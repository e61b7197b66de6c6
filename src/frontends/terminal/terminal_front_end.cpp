/*
 * Plays the game on the terminal it was started from. Options and kept data are gathered into one
 * RunState, a record to replay is checked against it, and only then does a TerminalDevice take the
 * tty over for the replay or the program. Both early returns with 1 come before that, so their
 * messages go to a terminal still in the user's own modes.
 */
#include "terminal_front_end.h"

#include <unistd.h>

#include <cstdio>

#include "console/console.h"
#include "frontends/file_store/file_store.h"
#include "frontends/replay/replay_runs.h"
#include "frontends/replay/replay_show.h"
#include "frontends/native/language_and_fields.h"
#include "frontends/terminal/terminal_device.h"
#include "shell/program.h"
#include "state/run_state.h"
#include "store/kept_data.h"

namespace kroupel {

const char* const TERMINAL_HELP =
    "The terminal needs 80x25 and cursor addressing. ESCDELAY (milliseconds,\n"
    "0 to 10000) sets how long a lone ESC waits for the rest of an arrow\n"
    "key's bytes: 15 ms by default, 50 ms over ssh (SSH_TTY or\n"
    "SSH_CONNECTION set). Where the terminal takes 24-bit colour (COLORTERM\n"
    "truecolor or 24bit, or a *-direct terminal type) the game shows the PC's\n"
    "own 16 colours; --no-truecolor or KROUPEL_NO_TRUECOLOR=1 keeps the\n"
    "terminal's palette.\n";

int run_in_terminal(const LaunchOptions& options) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kroupel: standard input and output must be a terminal (or use --window)\n", stderr);
        return 1;
    }
    // Static, so that it is told at exit what could not be kept: the program
    // ends through exit(), after the device has given the terminal back.
    static FileStore store;
    RunState state;
    // With no_save the state gets no pointer to the store, so the run cannot reach it through the
    // state.
    if (!options.no_save) {
        state.store = &store;
        state.games = &store.games();
    }
    choose_language(state, options.language);
    apply_language_and_fields(options, state);
    std::optional<GameRecord> replay;
    if (!options.replay.empty()) {
        // A record that does not pass ends the run here, before the device changes any tty mode.
        replay = checked_record(state, options.replay, stderr);
        if (!replay) return 1;
    }
    TerminalDevice device(options.base_colors);
    if (replay) show_replay(device, *replay);
    Console console(device);
    run_program(console, state);
}

}  // namespace kroupel
