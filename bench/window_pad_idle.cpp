// The window idle with and without a game controller plugged in, for
// bench_window_pad.py: the window device waits three seconds with nothing
// to do (nothing blinks, as in the menu), first with no pad, then with one of SDL's virtual controllers
// attached, then with it gone again, and prints for each the process's CPU
// and the wake-ups of the window's own thread.
//
// The display comes from DISPLAY.
#include <sys/resource.h>

#include <cstdio>

#include "console/console.h"
#include "console/cursor_shapes.h"
#include "console/shared_routines.h"
#include "frontends/window/window_device.h"

namespace {

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

void measure(const char* what, kroupel::Console& console) {
    constexpr int WAIT_MS = 3000;
    rusage process_before{}, process_after{}, thread_before{}, thread_after{};
    getrusage(RUSAGE_SELF, &process_before);
    getrusage(RUSAGE_THREAD, &thread_before);
    console.delay_ms(WAIT_MS);
    getrusage(RUSAGE_SELF, &process_after);
    getrusage(RUSAGE_THREAD, &thread_after);
    double cpu = seconds(process_after.ru_utime) - seconds(process_before.ru_utime) +
                 seconds(process_after.ru_stime) - seconds(process_before.ru_stime);
    double wakeups = double(thread_after.ru_nvcsw - thread_before.ru_nvcsw);
    std::printf("%-9s %5.2f %% of a core, window thread %6.0f wake-ups/s\n", what, cpu / (WAIT_MS / 1000.0) * 100,
                wakeups / (WAIT_MS / 1000.0));
}

}  // namespace

int main() {
    static kroupel::ProgramClock clock;
    kroupel::WindowDevice device(clock);
    kroupel::Console console(device);
    // Nothing blinks, as in the menu: the wait has nothing to draw.
    kroupel::set_cursor_shape(console, kroupel::CURSOR_HIDDEN);
    console.delay_ms(500);  // the window shown and settled
    measure("no pad", console);
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (pad == nullptr) {
        std::fprintf(stderr, "window_pad_idle: no virtual controller: %s\n", SDL_GetError());
        return 1;
    }
    console.delay_ms(300);
    measure("a pad", console);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    console.delay_ms(300);
    measure("pad gone", console);
    return 0;
}
