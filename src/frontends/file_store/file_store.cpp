#include "frontends/file_store/file_store.h"

#include "console/quoted_text.h"
#include "frontends/file_store/kept_file.h"
#include "store/best_players_merge.h"
#include "store/best_players_text.h"
#include "store/settings_text.h"

namespace kroupel {

namespace {

std::string path_of(const KeptFolder& folder, const char* file) {
    return folder.path + "/" + file;
}

}  // namespace

FileStore::FileStore(KeptFolder data, KeptFolder config, std::FILE* notices)
    : table_{std::move(data), BEST_PLAYERS_FILE, "best players", ""},
      settings_{std::move(config), SETTINGS_FILE, "settings", ""},
      notices_to_(notices) {}

FileStore::FileStore() : FileStore(data_folder(), config_folder()) {}

FileStore::~FileStore() {
    if (notices_to_) std::fputs(notices().c_str(), notices_to_);
}

std::string FileStore::notices() const {
    std::string text;
    for (const Kept* kept : {&table_, &settings_})
        if (!kept->notice.empty()) text += "kroupel: " + quoted_for_terminal(kept->notice) + "\n";
    return text;
}

void FileStore::tell_unreadable(Kept& kept, const std::string& problem) {
    if (!kept.notice.empty()) return;
    kept.notice = "the " + std::string(kept.what) + " in " + path_of(kept.folder, kept.file) +
                  " could not be read (" + problem +
                  "); the file was left as it is, and nothing was written over it";
}

void FileStore::tell_unwritable(Kept& kept, const std::string& problem) {
    if (!kept.notice.empty()) return;
    if (kept.folder.path.empty())
        kept.notice = "the " + std::string(kept.what) + " were not kept: " + kept.folder.missing;
    else
        kept.notice = "the " + std::string(kept.what) + " could not be kept in " +
                      path_of(kept.folder, kept.file) + " (" + problem +
                      "); what was there is as it was";
}

std::vector<HighScoreEntry> FileStore::read_best_players() {
    if (table_.folder.path.empty()) return {};
    KeptFileRead file = read_kept_file(path_of(table_.folder, table_.file));
    if (file.status == KeptFileRead::Status::missing) return {};
    if (file.status == KeptFileRead::Status::unreadable) {
        tell_unreadable(table_, file.problem);
        return {};
    }
    ReadBestPlayers read = parse_best_players(file.contents);
    if (!read.problem.empty()) tell_unreadable(table_, read.problem);
    return merge_best_players(read.rows, {});
}

std::vector<HighScoreEntry> FileStore::keep_best_players(const std::vector<HighScoreEntry>& rows) {
    std::vector<HighScoreEntry> ranked = merge_best_players(rows, {});
    if (table_.folder.path.empty()) {
        tell_unwritable(table_, "");
        return ranked;
    }
    std::string problem = make_folders(table_.folder.path);
    FolderLock lock;
    if (problem.empty()) problem = lock.take(table_.folder.path + "/best-players.lock");
    if (!problem.empty()) {
        tell_unwritable(table_, problem);
        return ranked;
    }
    // What is there now: another copy may have saved since this one started.
    KeptFileRead file = read_kept_file(path_of(table_.folder, table_.file));
    std::vector<HighScoreEntry> kept;
    if (file.status == KeptFileRead::Status::unreadable) {
        tell_unreadable(table_, file.problem);
        return ranked;
    }
    if (file.status == KeptFileRead::Status::read) {
        ReadBestPlayers read = parse_best_players(file.contents);
        if (!read.problem.empty()) {
            tell_unreadable(table_, read.problem);
            return merge_best_players(rows, read.rows);
        }
        kept = read.rows;
    }
    std::vector<HighScoreEntry> merged = merge_best_players(rows, kept);
    problem = write_file_atomically(table_.folder.path, table_.file, format_best_players(merged));
    if (!problem.empty()) tell_unwritable(table_, problem);
    return merged;
}

KeptSettings FileStore::read_settings() {
    if (settings_.folder.path.empty()) return {};
    KeptFileRead file = read_kept_file(path_of(settings_.folder, settings_.file));
    if (file.status == KeptFileRead::Status::missing) return {};
    if (file.status == KeptFileRead::Status::unreadable) {
        tell_unreadable(settings_, file.problem);
        return {};
    }
    ReadSettings read = parse_settings(file.contents);
    if (!read.problem.empty()) tell_unreadable(settings_, read.problem);
    return read.settings;
}

void FileStore::keep_settings(const KeptSettings& changes) {
    if (settings_.folder.path.empty()) {
        tell_unwritable(settings_, "");
        return;
    }
    std::string problem = make_folders(settings_.folder.path);
    FolderLock lock;
    if (problem.empty()) problem = lock.take(settings_.folder.path + "/settings.lock");
    if (!problem.empty()) {
        tell_unwritable(settings_, problem);
        return;
    }
    KeptFileRead file = read_kept_file(path_of(settings_.folder, settings_.file));
    KeptSettings kept;
    if (file.status == KeptFileRead::Status::unreadable) {
        tell_unreadable(settings_, file.problem);
        return;
    }
    if (file.status == KeptFileRead::Status::read) {
        ReadSettings read = parse_settings(file.contents);
        if (!read.problem.empty()) {
            tell_unreadable(settings_, read.problem);
            return;
        }
        kept = read.settings;
    }
    problem = write_file_atomically(settings_.folder.path, settings_.file,
                                    format_settings(overlay(kept, changes)));
    if (!problem.empty()) tell_unwritable(settings_, problem);
}

}  // namespace kroupel
