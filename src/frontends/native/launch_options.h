// What the command line asked for, handed by the launcher to the front end
// it starts. A front end reads only the fields it knows.
#pragma once

#include <optional>
#include <string>

#include "state/settings.h"

namespace kroupel {

struct LaunchOptions {
    // --lang=cs or --lang=en; unset: the language kept with the settings.
    std::optional<Language> language;
    // --random: the fields come from a generator seeded by the clock.
    bool random_fields = false;
    // --daily: the field of the day, seeded from the date (UTC).
    bool daily_fields = false;
    // --replay NAME: play back a file, "last" or "best:N" instead of playing.
    std::string replay;
    // --no-save: nothing read or written, as the original ran.
    bool no_save = false;
    // --aspect=4:3 (the window): fill the screen at a CRT's shape.
    bool crt_aspect = false;
    // --no-truecolor (the terminal): its own 16 colours, not the PC's by RGB.
    bool base_colors = false;
    // --sharp-bilinear (the window): fill the window where a whole multiple
    // leaves much of it black, smoothing down from the multiple above.
    bool sharp_bilinear = false;
};

}  // namespace kroupel
