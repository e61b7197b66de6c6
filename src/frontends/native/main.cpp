// kroupel: the native launcher. The start-up reads the command line from the
// table of options (the common ones and a row for each front end below),
// and prepares the run; the launcher starts the front end the options
// picked (the terminal when none is named). A new front end is one folder
// with a run function and one row here.
#include <cstdio>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "frontends/file_store/file_store.h"
#include "frontends/modules/module_file.h"
#include "frontends/native/replay_options.h"
#include "frontends/replay/replay_runs.h"
#include "frontends/terminal/terminal_front_end.h"
#include "startup/command_line.h"
#include "startup/start_up.h"

namespace {

// The window comes from its module, with SDL's video and the sound: a game
// in a terminal never loads them. Loaded before anything is read or kept.
using RunInWindow = int (*)(kroupel::Run*, const kroupel::LaunchOptions*, kroupel::FileStore*);
RunInWindow run_in_window = nullptr;

const char* window_cannot_start() {
    static std::string why;
    std::string problem;
    run_in_window = reinterpret_cast<RunInWindow>(
        kroupel::module_symbol("kroupel-window.so", "kroupel_run_in_window", problem));
    if (run_in_window) return nullptr;
    why = "cannot open a window: " + problem;
    return why.c_str();
}

int run_in_window_module(kroupel::Run& run, const kroupel::LaunchOptions& options,
                         kroupel::FileStore* store) {
    return run_in_window(&run, &options, store);
}

struct FrontEnd {
    // Its option (null: the one started when no option names one).
    kroupel::OptionRow option;
    // Why it cannot start here, before anything is read (null: it can).
    const char* (*cannot_start)();
    // Makes its device over the run and plays; returns only with an exit
    // code when it could not.
    int (*run)(kroupel::Run&, const kroupel::LaunchOptions&, kroupel::FileStore*);
};

const FrontEnd FRONT_ENDS[] = {
    {{}, kroupel::terminal_cannot_start, kroupel::run_in_terminal},
    {{"--window", " [--window]",
      "  --window   play in a window of its own, as a VGA shows text mode\n"
      "             (Alt+Enter or F11: fullscreen, Ctrl+F5: kroupel-0001.png...)\n",
      0, nullptr,
      [](std::string_view, kroupel::LaunchOptions& options) {
          options.front_end = "--window";
          return true;
      }},
     window_cannot_start, run_in_window_module},
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<kroupel::OptionRow> rows;
    for (const FrontEnd& front_end : FRONT_ENDS) {
        if (front_end.option.name) rows.push_back(front_end.option);
    }
    const kroupel::CommandLine line = kroupel::read_command_line(
        std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0), rows, kroupel::TERMINAL_HELP);
    switch (line.outcome) {
        case kroupel::CommandLine::Outcome::help: std::fputs(line.text.c_str(), stdout); return 0;
        case kroupel::CommandLine::Outcome::version: std::printf("kroupel %s\n", KROUPEL_VERSION); return 0;
        case kroupel::CommandLine::Outcome::error: std::fputs(line.text.c_str(), stderr); return 2;
        case kroupel::CommandLine::Outcome::run: break;
    }
    if (!line.options.verify.empty()) return kroupel::verify_named_game(line.options.verify, line.options);
    const FrontEnd* chosen = &FRONT_ENDS[0];
    for (const FrontEnd& front_end : FRONT_ENDS) {
        if (front_end.option.name && line.options.front_end == front_end.option.name) chosen = &front_end;
    }
    if (chosen->cannot_start) {
        if (const char* why = chosen->cannot_start()) {
            std::fprintf(stderr, "kroupel: %s\n", why);
            return 1;
        }
    }
    // Static, both: told at exit what could not be kept, the program ending
    // through exit() once the device has given the terminal back.
    static kroupel::FileStore store;
    static kroupel::Run run;
    kroupel::prepare_run(run, line.options, &store);
    if (!line.options.no_save) run.state.games = &store.games();
    if (!line.options.replay.empty()) {
        run.replay = kroupel::checked_record(run.state, line.options.replay, stderr);
        if (!run.replay) return 1;
    }
    return chosen->run(run, line.options, line.options.no_save ? nullptr : &store);
}
