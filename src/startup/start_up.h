// The start of a run, the same for every front end (the terminal, the
// window, the page): the run's state and its one clock, the store the
// settings and the table are kept in (none with --no-save), the language,
// and the fields' seed. A front end only adds how it draws, reads keys,
// sounds and tells the player something: it makes its device over the
// run's clock and plays.
#pragma once

#include <optional>

#include "console/device.h"
#include "store/game_record.h"
#include "startup/launch_options.h"
#include "startup/program_clock.h"
#include "state/run_state.h"

namespace kroupel {

struct Run {
    // Every time of the run is this clock's: the device's, the speaker's.
    ProgramClock clock;
    RunState state;
    // --replay: the recorded game shown instead of the program, once the
    // front end has its device.
    std::optional<GameRecord> replay;
};

// Before the device is made: the store (unless options say --no-save), the
// language given (which wins over the kept one and is kept for the runs
// that name none) or the kept one, and whether the fields are random.
void prepare_run(Run& run, const LaunchOptions& options, Store* store);

// A language given wins over the one kept (with its labels); the fields'
// seed is a choice of this run only.
void apply_language_and_fields(const LaunchOptions& options, RunState& state);

// The program on the device, to its end.
[[noreturn]] void play_run(Run& run, Device& device);

}  // namespace kroupel
