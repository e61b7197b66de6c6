// The kept settings as a text file a person can read and mend:
//
//   kroupel settings, version 1
//   keys arrows
//   sound on
//   language cs
//   window 1440x800
//   fullscreen no
//   end
//
// A setting that is not known is left out; the last line says that nothing
// was cut off.
#pragma once

#include <string>
#include <string_view>

#include "store/kept_settings.h"

namespace kroupel {

inline constexpr std::string_view SETTINGS_HEADER = "kroupel settings, version 1";

std::string format_settings(const KeptSettings& settings);

struct ReadSettings {
    KeptSettings settings;  // what could be read
    // Empty when the whole text was read; otherwise what is wrong with it,
    // in plain words. A text with a problem is never written over.
    std::string problem;
};

ReadSettings parse_settings(std::string_view text);

}  // namespace kroupel
