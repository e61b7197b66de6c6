// What the command line asked for, handed by the launcher to the front end
// it starts. A front end reads only the fields it knows.
#pragma once

#include <optional>

#include "state/settings.h"

namespace kroupel {

struct LaunchOptions {
    // --lang=cs or --lang=en; unset: the language kept with the settings.
    std::optional<Language> language;
    // --random: the fields come from a generator seeded by the clock.
    bool random_fields = false;
    // --no-save: nothing read or written, as the original ran.
    bool no_save = false;
    // --aspect=4:3 (the window): fill the screen at a CRT's shape.
    bool crt_aspect = false;
    // --sharp-bilinear (the window): fill the window where a whole multiple
    // leaves much of it black, smoothing down from the multiple above.
    bool sharp_bilinear = false;
};

}  // namespace kroupel
