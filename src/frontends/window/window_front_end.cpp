#include "window_front_end.h"

#include "console/console.h"
#include "frontends/window/window_device.h"
#include "shell/program.h"
#include "state/run_state.h"

namespace kroupel {

int run_in_window(const LaunchOptions& options) {
    WindowDevice device(options.crt_aspect ? PictureShape::Crt4x3 : PictureShape::SquarePixels);
    Console console(device);
    RunState state;
    run_program(console, state);
}

}  // namespace kroupel
