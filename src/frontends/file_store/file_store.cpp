#include "frontends/file_store/file_store.h"

namespace kroupel {

FileStore::FileStore(KeptFolder data, KeptFolder config, std::FILE* notices,
                     std::function<std::time_t()> now)
    : table_(std::move(data), BEST_PLAYERS_FILE, "best-players.lock", now),
      settings_(std::move(config), SETTINGS_FILE, "settings.lock", now),
      policy_(table_, settings_),
      notices_to_(notices) {}

FileStore::FileStore() : FileStore(data_folder(), config_folder()) {}

FileStore::~FileStore() {
    policy_.finish();
    if (policy_.notices().empty()) return;
    if (notices_to_) std::fputs(notices().c_str(), notices_to_);
    if (at_end_) at_end_(policy_);
}

}  // namespace kroupel
