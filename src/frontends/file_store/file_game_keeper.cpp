/*
 * Keeps replays as separate files in the games folder, one for the last game and one for each row
 * of the table. Both public ways of writing go through keep, which makes the folder, takes its
 * lock, writes the file and, when given a table, sweeps out the files that no row names. The first
 * problem is remembered in notice_ and printed by the destructor, while reading gives nothing when
 * there is no data folder.
 */
#include "frontends/file_store/file_game_keeper.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <set>

#include "frontends/file_store/kept_file.h"
#include "frontends/replay/replay_runs.h"
#include "store/kept_store.h"
#include "state/run_state.h"
#include "store/kept_games.h"

namespace kroupel {

FileGameKeeper::FileGameKeeper(KeptFolder data, std::FILE* notices)
    : data_(std::move(data)), notices_to_(notices) {}

FileGameKeeper::FileGameKeeper() : FileGameKeeper(data_folder()) {}

FileGameKeeper::~FileGameKeeper() {
    if (notices_to_ && !notice_.empty()) std::fprintf(notices_to_, "kroupel: %s\n", notice_.c_str());
}

std::string FileGameKeeper::folder() const { return data_.path + "/" + GAMES_FOLDER; }

void FileGameKeeper::keep(const std::string& file, const std::string& replay,
                          const std::vector<HighScoreEntry>* table) {
    if (data_.path.empty()) {
        if (notice_.empty()) notice_ = "the games were not kept: " + data_.missing;
        return;
    }
    // An empty problem means success, so each step below runs only if those before it worked; the
    // lock file lies in the folder and needs it made first.
    std::string problem = make_folders(folder());
    // Held until the function returns, so the sweep below runs under the same lock as the write.
    FolderLock lock;
    if (problem.empty()) problem = lock.take(folder() + "/games.lock", LOCK_WAIT_IN_PLAY_MS);
    if (problem.empty()) problem = write_file_atomically(folder(), file, replay);
    if (problem.empty() && table) {
        // The games of rows that have left the table go with them.
        std::set<std::string> wanted;
        for (const HighScoreEntry& row : *table) wanted.insert(row_game_file(row));
        if (DIR* dir = opendir(folder().c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                // "row-", 16 characters and ".txt" make 24; last-game.txt, the lock file and
                // temporary names do not match and stay. The file just written goes too if its row
                // is not in the table.
                if (name.rfind("row-", 0) == 0 && name.size() == 24 && !wanted.count(name))
                    unlink((folder() + "/" + name).c_str());
            }
            closedir(dir);
        }
    }
    if (!problem.empty() && notice_.empty())
        notice_ = "a game could not be kept in " + folder() + " (" + problem + ")";
}

std::optional<std::string> FileGameKeeper::read(const std::string& file) {
    if (data_.path.empty()) return std::nullopt;
    FileText text = read_replay_file(folder() + "/" + file);
    return text.text;
}

void FileGameKeeper::keep_last(const std::string& replay) { keep(LAST_GAME_FILE, replay, nullptr); }

std::optional<std::string> FileGameKeeper::read_last() { return read(LAST_GAME_FILE); }

void FileGameKeeper::keep_for_row(const HighScoreEntry& row, const std::string& replay,
                                  const std::vector<HighScoreEntry>& table) {
    keep(row_game_file(row), replay, &table);
}

std::optional<std::string> FileGameKeeper::read_for_row(const HighScoreEntry& row) {
    return read(row_game_file(row));
}

}  // namespace kroupel
