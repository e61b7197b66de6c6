// The games that tests start keep their best players and settings in
// folders of the test run's own, never in the user's: every test binary
// points XDG_DATA_HOME and XDG_CONFIG_HOME at fresh temporary folders
// before its first test, and removes them at its end.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

struct PrivateKeptFolders {
    std::string root;

    PrivateKeptFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kroupel-tests-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        root = pattern;
        std::filesystem::create_directory(root + "/data");
        std::filesystem::create_directory(root + "/config");
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    }
    ~PrivateKeptFolders() {
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }
};

const PrivateKeptFolders private_kept_folders;

}  // namespace
