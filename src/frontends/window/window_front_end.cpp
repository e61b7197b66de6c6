#include "window_front_end.h"

#include <SDL.h>
#include <unistd.h>

#include <csignal>

#include "console/console.h"
#include "frontends/file_store/file_store.h"
#include "frontends/replay/replay_runs.h"
#include "frontends/replay/replay_show.h"
#include "frontends/native/language_and_fields.h"
#include "frontends/window/window_device.h"
#include "shell/program.h"
#include "state/run_state.h"
#include "store/kept_settings.h"
#include "store/store.h"
#include "store/kept_data.h"
#include "store/store_notice.h"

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

// What could not be kept, where the player looks: in the title while the
// window is open; at the end on standard error and, when that is no
// terminal (the window started from a desktop's menu), in a message box.
void tell_in_window(FileStore& store, WindowDevice& device, const Language& language) {
    store.policy().on_notice([&device, &language](const StoreNotice& notice) {
        device.show_notice_in_title(notice_text(notice, language));
    });
    store.at_end([&language](const KeptStore& kept) {
        if (isatty(STDERR_FILENO)) return;
        std::string text;
        for (const StoreNotice& notice : kept.notices())
            text += (text.empty() ? "" : "\n\n") + notice_text(notice, language);
        // The program is ending: a signal to end (a desktop's logout) ends
        // it at once, box or not; SDL's handlers would only queue a quit.
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Kroupel TOBLI", text.c_str(), nullptr);
    });
}

}  // namespace

int run_in_window(const LaunchOptions& options) {
    // Static, so that it is told at exit what could not be kept. The run's
    // state and device are never destroyed either: the program ends through
    // exit() from within run_program, and the store's end uses them.
    static FileStore store;
    static RunState state;
    if (!options.no_save) {
        state.store = &store;
        state.games = &store.games();
    }
    choose_language(state, options.language);
    apply_language_and_fields(options, state);
    std::optional<GameRecord> replay;
    if (!options.replay.empty()) {
        replay = checked_record(state, options.replay, stderr);
        if (!replay) return 1;
    }
    WindowDevice device(window_opening(options, state.store));
    if (replay) show_replay(device, *replay);
    if (!options.no_save) tell_in_window(store, device, state.settings.language);
    Console console(device);
    run_program(console, state);
}

}  // namespace kroupel
