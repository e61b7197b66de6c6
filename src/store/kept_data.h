// Where the program meets its store: reading at start-up, keeping after
// each change. Each does nothing without a store (--no-save).
#pragma once

#include <optional>

#include "state/run_state.h"

namespace kroupel {

// The kept results with this run's in place of the table's: at start-up
// over the reset (whose rows stay below fewer than five results), and
// before the table is shown, for what another copy of the game has added.
void read_kept_table(RunState& state);

// After a new result's initials: its row gets the day the game ended on (a
// kept table spans days), and is added to what is kept now; the table then
// holds what is kept with it.
void keep_new_result(RunState& state, int rank);

// The kept steering keys and sound, over the defaults.
void read_kept_settings(RunState& state);

// The settings that differ from before, kept.
void keep_changed_settings(RunState& state, const Settings& before);

// The language of the run, before the title: the one given on the command
// line (or the page's address) wins and is kept for the runs that name none;
// without one, the kept language; without that, Czech.
void choose_language(RunState& state, std::optional<Language> given);

}  // namespace kroupel
