// The store of the terminal and the window: the best players in
// $XDG_DATA_HOME/kroupel/best-players.txt, the settings in
// $XDG_CONFIG_HOME/kroupel/settings.txt, the latest game and the games of
// the table's rows in $XDG_DATA_HOME/kroupel/games/last-game.txt and
// best-games.txt (under games/games.lock), kept by the store's one policy
// (store/kept_store.h) over files: a lock file, a temporary file flushed to
// the disk, a rename. Whatever goes wrong, the game plays on; what went
// wrong is told as it happens to whoever listens, and once more on
// standard error when the store ends (at the program's exit, after the
// front end has given the terminal back).
#pragma once

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "frontends/file_store/file_kept_place.h"
#include "frontends/file_store/kept_folders.h"
#include "store/kept_store.h"

namespace kroupel {

inline constexpr const char* BEST_PLAYERS_FILE = "best-players.txt";
inline constexpr const char* SETTINGS_FILE = "settings.txt";
inline constexpr const char* GAMES_FOLDER = "games";
inline constexpr const char* LAST_GAME_FILE = "last-game.txt";
inline constexpr const char* ROW_GAMES_FILE = "best-games.txt";

class FileStore : public Store {
public:
    FileStore(KeptFolder data, KeptFolder config, std::FILE* notices = stderr,
              std::function<std::time_t()> now = [] { return std::time(nullptr); });
    // From the environment.
    FileStore();
    // Tries once more what waits for a lock, then tells what went wrong.
    ~FileStore() override;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    std::vector<HighScoreEntry> read_best_players() override { return policy_.read_best_players(); }
    std::vector<HighScoreEntry> add_best_player(const HighScoreEntry& row) override {
        return policy_.add_best_player(row);
    }
    KeptSettings read_settings() override { return policy_.read_settings(); }
    void keep_settings(const KeptSettings& changes) override { policy_.keep_settings(changes); }

    KeptStore& policy() { return policy_; }
    // The kept games, through the same policy.
    GameKeeper& games() { return policy_; }

    // What will be told at the end, one line for each thing that went wrong.
    std::string notices() const { return policy_.notices_text(); }

    // Runs at the end, after the notices were written, when there are any
    // (the window shows them in a box when nobody reads standard error).
    void at_end(std::function<void(const KeptStore&)> tell) { at_end_ = std::move(tell); }

private:
    FileKeptPlace table_;
    FileKeptPlace settings_;
    FileKeptPlace last_game_;
    FileKeptPlace row_games_;
    KeptStore policy_;
    std::FILE* notices_to_;
    std::function<void(const KeptStore&)> at_end_;
};

}  // namespace kroupel
