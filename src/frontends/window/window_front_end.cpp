#include "window_front_end.h"

#include "console/console.h"
#include "frontends/file_store/file_store.h"
#include "frontends/native/language_and_fields.h"
#include "frontends/window/window_device.h"
#include "shell/program.h"
#include "state/run_state.h"
#include "store/kept_data.h"

namespace kroupel {

int run_in_window(const LaunchOptions& options) {
    // Static, so that it is told at exit what could not be kept.
    static FileStore store;
    RunState state;
    if (!options.no_save) state.store = &store;
    choose_language(state, options.language);
    apply_language_and_fields(options, state);
    WindowDevice device;
    Console console(device);
    run_program(console, state);
}

}  // namespace kroupel
