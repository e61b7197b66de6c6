/*
 * Runs the check behind --verify on a fresh run state.
 */
#include "frontends/native/replay_options.h"

#include <cstdio>

#include "frontends/file_store/file_store.h"
#include "frontends/replay/replay_runs.h"
#include "state/run_state.h"

namespace kroupel {

int verify_named_game(const std::string& name, const LaunchOptions& options) {
    // Declared before the state that points into it, so it is destroyed after it.
    FileStore store;
    RunState state;
    if (!options.no_save) {
        state.store = &store;
        state.games = &store.games();
    }
    return run_verify(state, name, stdout, stderr);
}

}  // namespace kroupel
