// The kept games of the terminal and the window, in
// $XDG_DATA_HOME/kroupel/games/: last-game.txt, and row-XXXXXXXXXXXXXXXX.txt
// for each row of the best players (named after the row's name, score,
// time and date). Written like the table: under a lock, to a temporary
// file renamed over the old one. A game that cannot be kept is told once
// on standard error at the end, and the game plays on.
#pragma once

#include <cstdio>
#include <string>

#include "frontends/file_store/kept_folders.h"
#include "state/game_keeper.h"

namespace kroupel {

inline constexpr const char* GAMES_FOLDER = "games";
inline constexpr const char* LAST_GAME_FILE = "last-game.txt";

class FileGameKeeper : public GameKeeper {
public:
    FileGameKeeper(KeptFolder data, std::FILE* notices = stderr);
    FileGameKeeper();
    ~FileGameKeeper() override;
    FileGameKeeper(const FileGameKeeper&) = delete;
    FileGameKeeper& operator=(const FileGameKeeper&) = delete;

    void keep_last(const std::string& replay) override;
    std::optional<std::string> read_last() override;
    void keep_for_row(const HighScoreEntry& row, const std::string& replay,
                      const std::vector<HighScoreEntry>& table) override;
    std::optional<std::string> read_for_row(const HighScoreEntry& row) override;

    std::string notice() const { return notice_; }

private:
    std::string folder() const;
    void keep(const std::string& file, const std::string& replay, const std::vector<HighScoreEntry>* table);
    std::optional<std::string> read(const std::string& file);

    KeptFolder data_;
    std::FILE* notices_to_;
    std::string notice_;
};


}  // namespace kroupel
