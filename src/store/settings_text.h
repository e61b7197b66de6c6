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
// A line that is not known (a newer version's setting) is kept as it is
// when the file is written again; the last line says that nothing was cut
// off.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/kept_settings.h"

namespace kroupel {

inline constexpr std::string_view SETTINGS_HEADER = "kroupel settings, version 1";

// The known settings, then the foreign lines but those that name a setting
// written here.
std::string format_settings(const KeptSettings& settings,
                            const std::vector<std::string>& foreign_lines = {});

struct ReadSettings {
    KeptSettings settings;  // what could be read
    std::vector<std::string> foreign_lines;  // lines not known here (is_foreign_line)
    // Empty when the whole text was read; otherwise what is wrong with it,
    // in plain words: the text is damaged, and settings holds what could
    // still be read of it.
    std::string problem;
    bool other_version = false;  // written by another version: not to be touched
};

ReadSettings parse_settings(std::string_view text);

}  // namespace kroupel
