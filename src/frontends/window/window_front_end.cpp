#include "window_front_end.h"

#include "console/console.h"
#include "frontends/native/language_and_fields.h"
#include "frontends/window/window_device.h"
#include "shell/program.h"
#include "state/run_state.h"

namespace kroupel {

int run_in_window(const LaunchOptions& options) {
    WindowDevice device;
    Console console(device);
    RunState state;
    apply_language_and_fields(options, state);
    run_program(console, state);
}

}  // namespace kroupel
