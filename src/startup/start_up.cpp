/*
 * Fills a run's state from the launch options, then hands it to the program on a device;
 * prepare_run comes first, since play_run uses the state as it stands.
 */
#include "startup/start_up.h"

#include <cstdio>
#include <ctime>

#include "console/console.h"
#include "shell/program.h"
#include "store/kept_data.h"

namespace kroupel {

void apply_language_and_fields(const LaunchOptions& options, RunState& state) {
    if (options.language) set_language(state.settings, *options.language);
    state.random_fields = options.random_fields;
    if (options.daily_fields) {
        // The field of the day: the same for every player, wherever they are.
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char day[48];
        // tm_year counts from 1900 and tm_mon from 0, so 125, 2 and 7 give "2025-03-07".
        std::snprintf(day, sizeof day, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
        state.daily_day = day;
    }
}

void prepare_run(Run& run, const LaunchOptions& options, Store* store) {
    run.state.store = options.no_save ? nullptr : store;
    // A language not to be kept is withheld here, and the next call still sets it for this run.
    choose_language(run.state, options.keep_language ? options.language : std::nullopt);
    apply_language_and_fields(options, run.state);
}

void play_run(Run& run, Device& device) {
    Console console(device);
    run_program(console, run.state);
}

}  // namespace kroupel
