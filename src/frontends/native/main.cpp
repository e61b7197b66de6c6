// kroupel: the native launcher. It reads the command line, prints --help and
// --version, and starts the front end the options pick from the table below
// (the terminal when none is named). A new front end is one folder with a
// run function and one row here.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/quoted_text.h"
#include "frontends/native/language_and_fields.h"
#include "frontends/native/launch_options.h"
#include "frontends/native/replay_options.h"
#include "frontends/terminal/terminal_front_end.h"
#include "frontends/window/window_front_end.h"

namespace {

// One row of the table that drives the usage line, the help text and the choice in main. A null
// option or help is left out of the texts, and a row with a null option cannot be picked by name.
struct FrontEnd {
    const char* option;  // nullptr: the one started when no option names one
    const char* help;    // its lines in --help
    // What it returns becomes the program's exit code.
    int (*run)(const kroupel::LaunchOptions&);
};

// The row without an option has to stay first, since main starts from FRONT_ENDS[0]. The order of
// the rest is the order in which usage and --help list them.
constexpr FrontEnd FRONT_ENDS[] = {
    {nullptr, nullptr, kroupel::run_in_terminal},
    {"--window",
     "  --window   play in a window of its own, as a VGA shows text mode\n"
     "             (Alt+Enter or F11: fullscreen, Ctrl+F5: kroupel-0001.png...)\n",
     kroupel::run_in_window},
};

constexpr const char* HELP_HEAD =
    "Kroupel TOBLI, a text-mode action game for an 80x25 terminal.\n"
    "Steer TOBLI with the arrow keys (or Z X P L, see ZMENA KLAVES,\n"
    "or KEYS & SOUND in English),\n"
    "eat the food, avoid the poison, the wall and your own tail.\n"
    "In the menu Left, Right, Home and End move, Enter picks;\n"
    "ESC ends a game, KONEC and then A quits (QUIT and then Y in English).\n"
    "\n";

// Kept by hand beside the parsing in main: an option added there needs its lines here and its
// place in usage as well.
constexpr const char* HELP_OPTIONS =
    "  --aspect=4:3  in the window: fill the screen at the 4:3 shape of a CRT\n"
    "             (sharp whole pixels first, then smoothed; whole square pixels otherwise)\n"
    "  --no-truecolor  in the terminal: its own palette for the 16 colours, even\n"
    "             where it takes the PC's own by 24-bit colour (see below)\n"
    "  --sharp-bilinear  in the window: where the largest whole multiple leaves\n"
    "             more than a quarter of it black, draw the next multiple up and\n"
    "             smooth it down to fill (pixel edges blur by one screen pixel)\n"
    "  --no-save  keep nothing: read and write no files, start with an empty\n"
    "             table of the best players, as the original did; otherwise\n"
    "             they are kept in $XDG_DATA_HOME/kroupel (~/.local/share/kroupel)\n"
    "             and the settings in $XDG_CONFIG_HOME/kroupel (~/.config/kroupel)\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// The options combine, save --help and --version, which stand alone.
std::string usage() {
    // Built from the table, so a new row shows up without a change here; with the rows above it
    // becomes " [--window]".
    std::string front_ends;
    for (const FrontEnd& front_end : FRONT_ENDS) {
        if (front_end.option) front_ends += std::string(" [") + front_end.option + "]";
    }
    // The front ends are named in the first two forms only, because --verify starts none of them.
    return "usage: kroupel" + front_ends + " [--aspect=4:3] [--no-truecolor]" + kroupel::LANGUAGE_AND_FIELDS_USAGE +
           "\n               [--sharp-bilinear] [--no-save]\n"
           "       kroupel" + front_ends + " [--aspect=4:3] [--no-truecolor] [--sharp-bilinear]\n"
           "               [--no-save] --replay FILE|last|best:N\n"
           "       kroupel [--no-save] --verify FILE|last|best:N\n"
           "       kroupel --help | --version\n";
}

// Goes to stdout, as text that was asked for; the error paths in main write the usage to stderr
// instead.
void print_help() {
    std::fputs(usage().c_str(), stdout);
    std::fputs("\n", stdout);
    std::fputs(HELP_HEAD, stdout);
    for (const FrontEnd& front_end : FRONT_ENDS) {
        if (front_end.help) std::fputs(front_end.help, stdout);
    }
    std::fputs(kroupel::LANGUAGE_AND_FIELDS_HELP, stdout);
    std::fputs(kroupel::REPLAY_HELP, stdout);
    std::fputs(HELP_OPTIONS, stdout);
    std::fputs("\n", stdout);
    std::fputs(kroupel::TERMINAL_HELP, stdout);
}

// Needs an exact match and gives null for anything else. The pointer leads into the constant
// table, so it stays valid for the whole run.
const FrontEnd* front_end_named(const char* option) {
    for (const FrontEnd& front_end : FRONT_ENDS) {
        // The default row has no option, and strcmp must not be given a null pointer.
        if (front_end.option && std::strcmp(front_end.option, option) == 0) return &front_end;
    }
    return nullptr;
}

// The terminal's own option: its palette instead of the PC's colours.
bool read_terminal_option(const char* argument, kroupel::LaunchOptions& options) {
    // False means the argument is not this one, and main goes on to try the others.
    if (std::strcmp(argument, "--no-truecolor") != 0) return false;
    options.base_colors = true;
    return true;
}

int unknown_argument(const char* argument) {
    // The argument can be any text at all, so it goes through quoted_for_terminal before it is
    // printed.
    std::fprintf(stderr, "kroupel: unknown argument '%s'\n%s", kroupel::quoted_for_terminal(argument).c_str(),
                 usage().c_str());
    // Every mistake on the command line that main finds itself ends with 2.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const FrontEnd* chosen = &FRONT_ENDS[0];
    kroupel::LaunchOptions options;
    // Stays empty unless --verify was given, as read_replay_argument refuses an empty name.
    std::string verify;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // A name given as a separate word moves i on: for "--replay last" i ends at "last", and
        // the loop's own step goes past it. Any non-empty word counts as the name, even one that
        // looks like an option.
        if (kroupel::ReplayArgument read = kroupel::read_replay_argument(argc, argv, i, options, verify);
            read != kroupel::ReplayArgument::not_this) {
            if (read == kroupel::ReplayArgument::missing_name) {
                // The argument can only be the bare option here, with or without its "=", so it is
                // printed unquoted.
                std::fprintf(stderr, "kroupel: %s names a file, last or best:N\n%s", argument,
                             usage().c_str());
                return 2;
            }
            continue;
        }
        if (std::strcmp(argument, "--help") == 0) {
            // Acts as soon as it is reached: what follows is not looked at, but a mistake before
            // it has already ended the program.
            print_help();
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0) {
            std::printf("kroupel %s\n", KROUPEL_VERSION);
            return 0;
        }
        // --aspect=4:3: the window fills the screen at a CRT's shape.
        if (std::strcmp(argument, "--aspect=4:3") == 0) {
            options.crt_aspect = true;
            continue;
        }
        if (read_terminal_option(argument, options)) continue;
        if (std::strcmp(argument, "--sharp-bilinear") == 0) {
            options.sharp_bilinear = true;
            continue;
        }
        if (std::strcmp(argument, "--no-save") == 0) {
            options.no_save = true;
            continue;
        }
        if (kroupel::ArgumentRead read = kroupel::read_language_or_fields(argument, options);
            read != kroupel::ArgumentRead::not_this) {
            // The option was recognised but its value was not, as in --lang=de; this gets a
            // message of its own instead of "unknown argument".
            if (read == kroupel::ArgumentRead::bad_language) {
                std::fprintf(stderr, "kroupel: '%s': the language is cs or en\n%s",
                             kroupel::quoted_for_terminal(argument).c_str(), usage().c_str());
                return 2;
            }
            continue;
        }
        // If front ends are named more than once, the last one counts.
        if (const FrontEnd* named = front_end_named(argument)) {
            chosen = named;
            continue;
        }
        // Has to stay last in the loop: only what no reader above has claimed is unknown.
        return unknown_argument(argument);
    }
    // Checked after the loop, so that the two are caught in either order and with other options
    // between them.
    if (options.daily_fields && options.random_fields) {
        std::fprintf(stderr, "kroupel: %s\n%s", kroupel::DAILY_AND_RANDOM, usage().c_str());
        return 2;
    }
    // Comes before the front end, so --verify wins over --window and --replay when they are given
    // together; the verdict's code is the exit code.
    if (!verify.empty()) return kroupel::verify_named_game(verify, options);
    return chosen->run(options);
}
