// The page's store: the best players and the settings in the browser's local
// storage, in the same plain text as the native files. A value it cannot read
// is left as it is; whatever goes wrong is told once on the browser's console.
#pragma once

#include <string>

#include "store/store.h"

namespace kroupel {

inline constexpr const char* BEST_PLAYERS_KEY = "kroupel/best-players";
inline constexpr const char* SETTINGS_KEY = "kroupel/settings";

class PageStore : public Store {
public:
    std::vector<HighScoreEntry> read_best_players() override;
    std::vector<HighScoreEntry> keep_best_players(const std::vector<HighScoreEntry>& rows) override;
    KeptSettings read_settings() override;
    void keep_settings(const KeptSettings& changes) override;

private:
    struct Kept {
        const char* key;
        const char* what;
        bool told = false;
    };
    void tell(Kept& kept, const std::string& text);

    Kept table_{BEST_PLAYERS_KEY, "best players"};
    Kept settings_{SETTINGS_KEY, "settings"};
};

}  // namespace kroupel
