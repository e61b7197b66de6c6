// The window as the window module (kroupel-window.so): the launcher loads
// it when --window is given, and with it SDL's video and the sound.
#include "frontends/window/window_front_end.h"

extern "C" int kroupel_run_in_window(kroupel::Run* run, const kroupel::LaunchOptions* options,
                                     kroupel::FileStore* store) {
    return kroupel::run_in_window(*run, *options, store);
}
