// Runs the whole program on the virtual device until it ends or waits for a
// key that will never come.
#pragma once

#include "shell/program.h"
#include "state/run_state.h"
#include "support/virtual_console.h"

namespace kroupel::testing {

struct ProgramRun {
    VirtualConsole vc;
    RunState state;
    bool ended = false;
    int exit_code = -1;

    // A space ends the title's tune at TITLE_KEY_MS; keys for the menu are
    // scheduled from MENU_KEYS_MS on, after the title has surely ended.
    static constexpr std::int64_t TITLE_KEY_MS = 5'000;
    static constexpr std::int64_t MENU_KEYS_MS = 10'000;

    ProgramRun() {
        vc.device.set_local_time({2026, 3, 5, 4, 14, 30, 0, 0});
        vc.device.key_at(TITLE_KEY_MS, ' ');
    }

    void run() {
        try {
            run_program(vc.console, state);
        } catch (const ProgramEnded& e) {
            ended = true;
            exit_code = e.code;
        } catch (const NoKeyToCome&) {
        }
    }
};

}  // namespace kroupel::testing
