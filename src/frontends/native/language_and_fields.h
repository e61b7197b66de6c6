// The options of the texts' language (--lang=cs|en) and of the fields' seed
// (--random): what --help says of them, how they are read, and what they set
// in the run's state before the program starts.
#pragma once

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "frontends/native/launch_options.h"
#include "state/run_state.h"

namespace kroupel {

inline constexpr const char* LANGUAGE_AND_FIELDS_HELP =
    "  --lang=cs  the game's texts in Czech, as the original had them (the default)\n"
    "  --lang=en  the game's texts in English; the language is kept for later runs\n"
    "  --random   fields that differ from run to run (seeded from the clock);\n"
    "             without it every run starts with the original's same field\n"
    "  --daily    the field of the day: every game starts from a seed of today's\n"
    "             date (UTC), the same for every player that day\n";
inline constexpr const char* LANGUAGE_AND_FIELDS_USAGE = " [--lang=cs|en] [--random|--daily]";

enum class ArgumentRead { not_this, taken, bad_language };

// Takes --random or --lang=...; any other argument is left to the launcher.
inline ArgumentRead read_language_or_fields(const char* argument, LaunchOptions& options) {
    if (std::strcmp(argument, "--random") == 0) {
        options.random_fields = true;
        return ArgumentRead::taken;
    }
    if (std::strcmp(argument, "--daily") == 0) {
        options.daily_fields = true;
        return ArgumentRead::taken;
    }
    constexpr const char* PREFIX = "--lang=";
    if (std::strncmp(argument, PREFIX, std::strlen(PREFIX)) != 0) return ArgumentRead::not_this;
    const char* value = argument + std::strlen(PREFIX);
    if (std::strcmp(value, "cs") == 0) {
        options.language = Language::czech;
    } else if (std::strcmp(value, "en") == 0) {
        options.language = Language::english;
    } else {
        return ArgumentRead::bad_language;
    }
    return ArgumentRead::taken;
}

// A language given wins over the one kept; the fields' seed is a choice of
// this run only.
inline void apply_language_and_fields(const LaunchOptions& options, RunState& state) {
    if (options.language) set_language(state.settings, *options.language);
    state.random_fields = options.random_fields;
    if (options.daily_fields) {
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char day[48];
        std::snprintf(day, sizeof day, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
        state.daily_day = day;
    }
}

inline constexpr const char* DAILY_AND_RANDOM =
    "--daily and --random exclude each other: the daily field is the same for everyone, a random one is not";

}  // namespace kroupel
