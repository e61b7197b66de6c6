// The games and the other programs that tests start keep their files in
// folders of the test run's own, never in the user's: every test binary
// points HOME and the XDG base folders at fresh temporary folders before its
// first test, and removes them at its end. The shell and the locale are set
// too, so that what the user's own settings happen to be changes nothing:
// a test that needs another terminal type or locale sets its own.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct PrivateKeptFolders {
    std::string root;

    PrivateKeptFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kroupel-tests-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        root = pattern;
        const struct {
            const char* variable;
            const char* folder;
        } folders[] = {
            {"HOME", "/home"},          {"XDG_DATA_HOME", "/data"},   {"XDG_CONFIG_HOME", "/config"},
            {"XDG_CACHE_HOME", "/cache"}, {"XDG_STATE_HOME", "/state"}, {"XDG_RUNTIME_DIR", "/runtime"},
        };
        for (const auto& f : folders) {
            std::string folder = root + f.folder;
            mkdir(folder.c_str(), 0700);
            setenv(f.variable, folder.c_str(), 1);
        }
        setenv("SHELL", "/bin/sh", 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LANGUAGE");
        std::vector<std::string> categories;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string_view e = *entry;
            if (e.starts_with("LC_")) categories.emplace_back(e.substr(0, e.find('=')));
        }
        for (const std::string& name : categories) unsetenv(name.c_str());
    }
    ~PrivateKeptFolders() {
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }
};

const PrivateKeptFolders private_kept_folders;

}  // namespace
