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

    ProgramRun() { vc.device.set_local_time({2026, 3, 5, 4, 14, 30, 0, 0}); }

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
