// A home of a test's own for the games it starts on a terminal: the XDG data
// and config folders point into a fresh temporary folder while it lives, and
// are put back and the folder removed when it goes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kroupel::testing {

struct OwnXdgHome {
    std::string path;
    std::string data_before, config_before;

    // The folder is made in the temporary folder from the pattern's name
    // (ending in XXXXXX).
    explicit OwnXdgHome(const char* pattern_name = "kroupel-home-XXXXXX") {
        std::string pattern = (std::filesystem::temp_directory_path() / pattern_name).string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path = pattern;
        data_before = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
        config_before = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
    }
    ~OwnXdgHome() {
        setenv("XDG_DATA_HOME", data_before.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config_before.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    OwnXdgHome(const OwnXdgHome&) = delete;
    OwnXdgHome& operator=(const OwnXdgHome&) = delete;

    // Where the game keeps its folders under the data folder.
    std::string kept() const { return path + "/data/kroupel"; }
    std::string games() const { return kept() + "/games"; }
};

// The whole of a file, or nothing where there is none.
inline std::string file_contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kroupel::testing
