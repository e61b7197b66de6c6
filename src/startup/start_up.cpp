#include "startup/start_up.h"

#include "console/console.h"
#include "shell/program.h"
#include "store/kept_data.h"

namespace kroupel {

void apply_language_and_fields(const LaunchOptions& options, RunState& state) {
    if (options.language) set_language(state.settings, *options.language);
    state.random_fields = options.random_fields;
}

void prepare_run(Run& run, const LaunchOptions& options, Store* store) {
    run.state.store = options.no_save ? nullptr : store;
    choose_language(run.state, options.keep_language ? options.language : std::nullopt);
    apply_language_and_fields(options, run.state);
}

void play_run(Run& run, Device& device) {
    Console console(device);
    run_program(console, run.state);
}

}  // namespace kroupel
