#include "frontends/file_store/kept_folders.h"

#include <cstdlib>

namespace kroupel {

KeptFolder kept_folder(const char* xdg_home_name, const char* xdg_home, const char* home,
                       const char* under_home) {
    // A relative XDG value is to be ignored: it would depend on where the
    // game was started.
    if (xdg_home && xdg_home[0] == '/') return {std::string(xdg_home) + "/kroupel", ""};
    if (home && home[0] == '/') return {std::string(home) + under_home + "/kroupel", ""};
    return {"", std::string("neither ") + xdg_home_name + " nor HOME is set to a folder"};
}

KeptFolder data_folder() {
    return kept_folder("XDG_DATA_HOME", std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                       "/.local/share");
}

KeptFolder config_folder() {
    return kept_folder("XDG_CONFIG_HOME", std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"),
                       "/.config");
}

}  // namespace kroupel
