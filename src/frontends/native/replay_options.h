// The options of recorded games: --replay NAME plays one back in the
// terminal or the window, --verify NAME checks one on the virtual device.
// NAME is a file, "last" (the latest game) or "best:N" (the game of row N
// of the best players).
#pragma once

#include <string>

#include "frontends/native/launch_options.h"

namespace kroupel {

inline constexpr const char* REPLAY_HELP =
    "  --replay FILE|last|best:N  play a recorded game back as it went (ESC ends\n"
    "             it, Space pauses it); last is the latest game, best:N the game\n"
    "             of row N of the best players\n"
    "  --verify FILE|last|best:N  play a recorded game through as fast as it goes\n"
    "             and print its score and how it ended, or why it is not a game\n";

enum class ReplayArgument { not_this, taken, missing_name };

// --replay NAME, --replay=NAME, --verify NAME, --verify=NAME; NAME taken
// from the next argument moves i on.
inline ReplayArgument read_replay_argument(int argc, char** argv, int& i, LaunchOptions& options,
                                           std::string& verify) {
    const std::string argument = argv[i];
    for (const char* option : {"--replay", "--verify"}) {
        std::string& name = std::string(option) == "--replay" ? options.replay : verify;
        const std::string with_equals = std::string(option) + "=";
        if (argument == option) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return ReplayArgument::missing_name;
            name = argv[++i];
            return ReplayArgument::taken;
        }
        if (argument.rfind(with_equals, 0) == 0) {
            name = argument.substr(with_equals.size());
            return name.empty() ? ReplayArgument::missing_name : ReplayArgument::taken;
        }
    }
    return ReplayArgument::not_this;
}

// Prints the verdict; the exit code of --verify.
int verify_named_game(const std::string& name, const LaunchOptions& options);

}  // namespace kroupel
