// The store of the terminal and the window: the best players in
// $XDG_DATA_HOME/kroupel/best-players.txt, the settings in
// $XDG_CONFIG_HOME/kroupel/settings.txt. A file it cannot read is left as it
// is; whatever goes wrong, the game plays on, and what went wrong is told
// once, on standard error, when the store ends (at the program's exit,
// after the front end has given the terminal back).
#pragma once

#include <cstdio>
#include <string>

#include "frontends/file_store/kept_folders.h"
#include "store/store.h"

namespace kroupel {

inline constexpr const char* BEST_PLAYERS_FILE = "best-players.txt";
inline constexpr const char* SETTINGS_FILE = "settings.txt";

class FileStore : public Store {
public:
    FileStore(KeptFolder data, KeptFolder config, std::FILE* notices = stderr);
    // From the environment.
    FileStore();
    ~FileStore() override;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    std::vector<HighScoreEntry> read_best_players() override;
    std::vector<HighScoreEntry> keep_best_players(const std::vector<HighScoreEntry>& rows) override;
    KeptSettings read_settings() override;
    void keep_settings(const KeptSettings& changes) override;

    // What will be told at the end, one line for each file at most.
    std::string notices() const;

private:
    // A file that could not be read: it is left alone from then on.
    struct Kept {
        KeptFolder folder;
        const char* file;
        const char* what;  // "best players", "settings"
        std::string notice;
    };
    void tell_unreadable(Kept& kept, const std::string& problem);
    void tell_unwritable(Kept& kept, const std::string& problem);

    Kept table_;
    Kept settings_;
    std::FILE* notices_to_;
};

}  // namespace kroupel
