#include "window_front_end.h"

#include "frontends/window/window_device.h"
#include "store/kept_settings.h"
#include "store/store.h"

namespace kroupel {

namespace {

// The window opens where the last run left it, and its place is kept at
// the end (only what changed, so that another copy's settings stay).
WindowOpening window_opening(const LaunchOptions& options, Store* store) {
    WindowOpening opening;
    opening.shape = options.crt_aspect ? PictureShape::Crt4x3 : PictureShape::SquarePixels;
    if (!store) return opening;
    const KeptSettings kept = store->read_settings();
    if (kept.window_size || kept.fullscreen) {
        WindowPlace place;
        if (kept.window_size) place.width = kept.window_size->width, place.height = kept.window_size->height;
        place.fullscreen = kept.fullscreen.value_or(false);
        opening.kept = place;
    }
    opening.keep = [store, kept](const WindowPlace& place) {
        KeptSettings change;
        const WindowSize size{place.width, place.height};
        if (kept.window_size != size) change.window_size = size;
        if (kept.fullscreen != place.fullscreen) change.fullscreen = place.fullscreen;
        if (change != KeptSettings{}) store->keep_settings(change);
    };
    return opening;
}

}  // namespace

int run_in_window(Run& run, const LaunchOptions& options) {
    WindowDevice device(run.clock, window_opening(options, run.state.store));
    play_run(run, device);
}

}  // namespace kroupel
