/*
 * Turns the program's arguments into a CommandLine: what to do next, the options set, and the text
 * to print for help or an error. The front end's rows and the shared ones are joined into one list
 * of pointers, and the reading, the usage line and the help text walk that same list. Reading
 * matches an argument to a row, and the row's take function writes into the options. A wrong
 * argument ends it with a message followed by the usage.
 */
#include "startup/command_line.h"

#include "console/quoted_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kroupel {

namespace {

constexpr const char* HELP_HEAD =
    "Kroupel TOBLI, a text-mode action game for an 80x25 terminal.\n"
    "Steer TOBLI with the arrow keys (or Z X P L, see ZMENA KLAVES,\n"
    "or KEYS & SOUND in English),\n"
    "eat the food, avoid the poison, the wall and your own tail.\n"
    "In the menu Left, Right, Home and End move, Enter picks;\n"
    "ESC ends a game, KONEC and then A quits (QUIT and then Y in English).\n"
    "\n";

// Both names are compared directly in read_command_line, before the table is searched. Their rows
// have a null take and serve only the help text.
constexpr const char* HELP = "--help";
constexpr const char* VERSION = "--version";

// The match is exact, so "EN" is refused. On false the caller builds its message from the row's
// values text.
bool take_language(std::string_view value, LaunchOptions& options) {
    if (value == "cs") {
        options.language = Language::czech;
    } else if (value == "en") {
        options.language = Language::english;
    } else {
        return false;
    }
    return true;
}

// Row order is the order of the help text, while usage_place orders the usage line. A null usage
// leaves the option out of that line or lets another row speak for it, as --random's part also
// names --daily. The name "--aspect=4:3" is one whole flag with its equals sign, so its values
// stay null and no other ratio matches.
constexpr OptionRow COMMON_ROWS[] = {
    {"--lang", " [--lang=cs|en]",
     "  --lang=cs  the game's texts in Czech, as the original had them (the default)\n"
     "  --lang=en  the game's texts in English; the language is kept for later runs\n",
     2, "the language is cs or en", take_language},
    {"--random", " [--random|--daily]",
     "  --random   fields that differ from run to run (seeded from the clock);\n"
     "             without it every run starts with the original's same field\n",
     3, nullptr,
     [](std::string_view, LaunchOptions& options) {
         options.random_fields = true;
         return true;
     }},
    {"--daily", nullptr,
     "  --daily    the field of the day: every game starts from a seed of today's\n"
     "             date (UTC), the same for every player that day\n",
     3, nullptr,
     [](std::string_view, LaunchOptions& options) {
         options.daily_fields = true;
         return true;
     }},
    {"--replay", nullptr,
     "  --replay FILE|last|best:N  play a recorded game back as it went (ESC ends\n"
     "             it, Space pauses it); last is the latest game, best:N the game\n"
     "             of row N of the best players\n",
     0, "a file, last or best:N",
     [](std::string_view value, LaunchOptions& options) {
         options.replay = value;
         // An empty value, as in "--replay=", is refused here, and the row's missing text becomes
         // the message.
         return !value.empty();
     },
     "--replay names a file, last or best:N"},
    {"--verify", nullptr,
     "  --verify FILE|last|best:N  play a recorded game through as fast as it goes\n"
     "             and print its score and how it ended, or why it is not a game\n",
     0, "a file, last or best:N",
     [](std::string_view value, LaunchOptions& options) {
         options.verify = value;
         return !value.empty();
     },
     "--verify names a file, last or best:N"},
    {"--aspect=4:3", " [--aspect=4:3]",
     "  --aspect=4:3  in the window: fill the screen at the 4:3 shape of a CRT\n"
     "             (sharp whole pixels first, then smoothed; whole square pixels otherwise)\n",
     1, nullptr,
     [](std::string_view, LaunchOptions& options) {
         options.crt_aspect = true;
         return true;
     }},
    {"--no-truecolor", " [--no-truecolor]",
     "  --no-truecolor  in the terminal: its own palette for the 16 colours, even\n"
     "             where it takes the PC's own by 24-bit colour (see below)\n",
     1, nullptr,
     [](std::string_view, LaunchOptions& options) {
         options.base_colors = true;
         return true;
     }},
    {"--sharp-bilinear", "\n               [--sharp-bilinear]",
     "  --sharp-bilinear  in the window: where the largest whole multiple leaves\n"
     "             more than a quarter of it black, draw the next multiple up and\n"
     "             smooth it down to fill (pixel edges blur by one screen pixel)\n",
     4, nullptr,
     [](std::string_view, LaunchOptions& options) {
         options.sharp_bilinear = true;
         return true;
     }},
    {"--no-save", " [--no-save]",
     "  --no-save  keep nothing: read and write no files, start with an empty\n"
     "             table of the best players, as the original did; otherwise\n"
     "             they are kept in $XDG_DATA_HOME/kroupel (~/.local/share/kroupel)\n"
     "             and the settings in $XDG_CONFIG_HOME/kroupel (~/.config/kroupel)\n",
     4, nullptr,
     [](std::string_view, LaunchOptions& options) {
         options.no_save = true;
         return true;
     }},
    {HELP, nullptr, "  --help     show this text\n", 0, nullptr, nullptr},
    {VERSION, nullptr, "  --version  show the version\n", 0, nullptr, nullptr},
};

// The list points into the caller's rows, so they must outlive it. Front-end rows come first and
// the search stops at the first match, so one of them would win over a shared row of the same
// name.
std::vector<const OptionRow*> all_rows(std::span<const OptionRow> front_end_rows) {
    std::vector<const OptionRow*> rows;
    for (const OptionRow& row : front_end_rows) rows.push_back(&row);
    for (const OptionRow& row : COMMON_ROWS) rows.push_back(&row);
    return rows;
}

// With the shared rows alone, place 1 gives --aspect and --no-truecolor, place 2 --lang, place 3
// --random, and place 4 --sharp-bilinear and --no-save.
std::string usage(const std::vector<const OptionRow*>& rows) {
    int last_place = 0;
    for (const OptionRow* row : rows) last_place = std::max(last_place, row->usage_place);
    std::string text = "usage: kroupel";
    // By place, and in the table's order within one.
    for (int place = 0; place <= last_place; ++place) {
        for (const OptionRow* row : rows) {
            if (row->usage && row->usage_place == place) text += row->usage;
        }
    }
    // Played back or checked: a recorded game.
    std::string front_ends;
    // Place 0 is the front end's: the shared rows at that place have a null usage and add nothing
    // here.
    for (const OptionRow* row : rows) {
        if (row->usage && row->usage_place == 0) front_ends += row->usage;
    }
    // These lines are written by hand, so an option that also applies to --replay or --verify has
    // to be added here besides its row.
    return text + "\n       kroupel" + front_ends + " [--aspect=4:3] [--no-truecolor] [--sharp-bilinear]\n" +
           "               [--no-save] --replay FILE|last|best:N\n" +
           "       kroupel [--no-save] --verify FILE|last|best:N\n" + "       kroupel --help | --version\n";
}

std::string help(const std::vector<const OptionRow*>& rows, std::string_view tail) {
    std::string text = usage(rows) + "\n" + HELP_HEAD;
    for (const OptionRow* row : rows) {
        if (row->help) text += row->help;
    }
    text += "\n";
    text += tail;
    return text;
}

// Starts from a fresh CommandLine, so options read before the mistake are not passed on.
CommandLine error(const std::vector<const OptionRow*>& rows, const std::string& message) {
    CommandLine line;
    line.outcome = CommandLine::Outcome::error;
    line.text = "kroupel: " + message + "\n" + usage(rows);
    return line;
}

}  // namespace

std::span<const OptionRow> common_option_rows() { return COMMON_ROWS; }

CommandLine read_command_line(std::span<const char* const> arguments,
                              std::span<const OptionRow> front_end_rows, std::string_view help_tail) {
    const std::vector<const OptionRow*> rows = all_rows(front_end_rows);
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Tested before the lookup, so "--help --foo" shows the help, while "--foo --help" stops
        // at the unknown argument first. After a bare "--lang" it is taken as the value and never
        // gets here.
        if (argument == HELP) {
            line.outcome = CommandLine::Outcome::help;
            line.text = help(rows, help_tail);
            return line;
        }
        if (argument == VERSION) {
            line.outcome = CommandLine::Outcome::version;
            return line;
        }
        const OptionRow* found = nullptr;
        std::string_view value;
        bool has_value = false;
        for (const OptionRow* row : rows) {
            const std::string_view name = row->name;
            // Skipping rows without a take keeps the call below from going through a null pointer.
            if (!row->take) continue;
            if (argument == name) {
                found = row;
                break;
            }
            // The size test keeps the index in range. For "--lang=en" the name has 6 characters,
            // index 6 is the equals sign and the value starts at 7; "--language" has a "u" there
            // and does not match. A flag given a value, like "--daily=1", matches no row.
            if (row->values && argument.size() > name.size() && argument.starts_with(name) &&
                argument[name.size()] == '=') {
                found = row;
                value = argument.substr(name.size() + 1);
                has_value = true;
                break;
            }
        }
        if (!found) return error(rows, "unknown argument '" + quoted_for_terminal(argument) + "'");
        std::string shown(argument);
        // has_value tells "--lang=", whose value is empty, from a bare "--lang", which takes the
        // next argument.
        if (found->values && !has_value) {
            // The Unix way too: the value as the next argument.
            if (i + 1 == arguments.size())
                return error(rows, found->missing ? found->missing
                                                  : "'" + quoted_for_terminal(shown) + "' needs a value: " +
                                                        found->values);
            // Advancing i here keeps the loop from reading the value as an option of its own.
            value = arguments[++i];
            shown += " " + std::string(value);
        }
        if (!found->take(value, line.options)) {
            // "--replay=" gets its row's missing text; "--lang=" has none and falls through to the
            // values text, as "--lang=de" does.
            if (found->missing && value.empty()) return error(rows, found->missing);
            return error(rows, "'" + quoted_for_terminal(shown) + "': " +
                                   (found->values ? found->values : "not taken"));
        }
    }
    // Checked after the loop, so the order of the two does not matter.
    if (line.options.daily_fields && line.options.random_fields) {
        return error(rows, "--daily and --random exclude each other: the daily field is the same for "
                           "everyone, a random one is not");
    }
    return line;
}

}  // namespace kroupel
