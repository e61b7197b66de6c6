// The command line of the native program: one table of the options, from
// which the usage line, --help and the reading of the arguments all come.
// A front end adds its rows (--window); a new option is one row.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "startup/launch_options.h"

namespace kroupel {

struct OptionRow {
    // As it is typed: "--no-save", "--aspect=4:3", "--lang".
    const char* name;
    // Its part of the usage line, and the lines --help gives it (either may
    // be null).
    const char* usage;
    const char* help;
    // Where it stands in the usage line (--help keeps the table's order).
    int usage_place;
    // An option with a value (--lang=en, or --lang en) says what the value
    // may be ("the language is cs or en"), for the message when it is
    // missing or not one of them; a flag has none.
    const char* values;
    // Sets what the option asks for (value is null for a flag); false when
    // the value is not one the option knows.
    bool (*take)(std::string_view value, LaunchOptions& options);
    // What is said when its value is missing or empty, in place of the
    // usual "needs a value" (null: the usual).
    const char* missing = nullptr;
};

// The rows every native front end shares; a front end's own come first.
std::span<const OptionRow> common_option_rows();

struct CommandLine {
    enum class Outcome { run, help, version, error };
    Outcome outcome = Outcome::run;
    LaunchOptions options;
    // For help: the whole of --help; for an error: the message and the usage.
    std::string text;
};

// The arguments after the program's name, read in order: the first --help,
// --version or wrong argument ends the reading; of an option given twice
// the last counts. help_tail ends --help.
CommandLine read_command_line(std::span<const char* const> arguments,
                              std::span<const OptionRow> front_end_rows, std::string_view help_tail);

}  // namespace kroupel
