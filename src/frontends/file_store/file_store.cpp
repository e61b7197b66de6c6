/*
 * Sets up four kept files and the one policy that works on them, and reports at destruction what
 * went wrong. The last game and the row games share a folder and a lock file, so saves of the two
 * take turns.
 */
#include "frontends/file_store/file_store.h"

#include "store/kept_games_text.h"

namespace kroupel {

namespace {

KeptFolder games_folder(const KeptFolder& data) {
    // Passed on whole, so the reason in missing survives and no path such as "/games" is built
    // from an empty one.
    if (data.path.empty()) return data;
    return {data.path + "/" + GAMES_FOLDER, ""};
}

}  // namespace

FileStore::FileStore(KeptFolder data, KeptFolder config, std::FILE* notices,
                     std::function<std::time_t()> now)
    : table_(data, BEST_PLAYERS_FILE, "best-players.lock", now),
      settings_(std::move(config), SETTINGS_FILE, "settings.lock", now),
      last_game_(games_folder(data), LAST_GAME_FILE, "games.lock", now, LARGEST_LAST_GAME),
      row_games_(games_folder(data), ROW_GAMES_FILE, "games.lock", now, LARGEST_ROW_GAMES),
      policy_(table_, settings_, last_game_, row_games_),
      notices_to_(notices) {}

FileStore::FileStore() : FileStore(data_folder(), config_folder()) {}

FileStore::~FileStore() {
    // Comes before the notices are looked at, because this last try can still add to them.
    policy_.finish();
    if (policy_.notices().empty()) return;
    if (notices_to_) std::fputs(notices().c_str(), notices_to_);
    if (at_end_) at_end_(policy_);
}

}  // namespace kroupel
