#include "window_front_end.h"

#include "console/console.h"
#include "frontends/file_store/file_store.h"
#include "frontends/native/language_and_fields.h"
#include "frontends/window/window_device.h"
#include "shell/program.h"
#include "state/run_state.h"
#include "store/kept_settings.h"
#include "store/store.h"
#include "store/kept_data.h"

namespace kroupel {

namespace {

// The window opens where the last run left it, and its place is kept at
// the end (only what changed, so that another copy's settings stay).
WindowOpening window_opening(const LaunchOptions& options, Store* store) {
    WindowOpening opening;
    opening.shape = options.crt_aspect       ? PictureShape::Crt4x3
                    : options.sharp_bilinear ? PictureShape::SquareFilling
                                             : PictureShape::SquarePixels;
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

int run_in_window(const LaunchOptions& options) {
    // Static, so that it is told at exit what could not be kept.
    static FileStore store;
    RunState state;
    if (!options.no_save) state.store = &store;
    choose_language(state, options.language);
    apply_language_and_fields(options, state);
    WindowDevice device(window_opening(options, state.store));
    Console console(device);
    run_program(console, state);
}

}  // namespace kroupel
