// The folders a user's kept files go in, by the XDG base directory rules.
#pragma once

#include <string>

namespace kroupel {

struct KeptFolder {
    std::string path;     // empty when there is none
    std::string missing;  // then why, in plain words
};

// xdg_home's value (XDG_DATA_HOME or XDG_CONFIG_HOME) when it is an absolute
// path, as the rules want, else home + under_home ("/.local/share"); then
// "/kroupel". Either may be null.
KeptFolder kept_folder(const char* xdg_home_name, const char* xdg_home, const char* home,
                       const char* under_home);

// The two folders of this user, from the environment.
KeptFolder data_folder();    // the best players
KeptFolder config_folder();  // the settings

}  // namespace kroupel
