// The page's kept games, in the browser's local storage beside the table:
// kroupel/last-game, and kroupel/game/row-XXXXXXXXXXXXXXXX.txt for each row
// of the best players while the row stands in the table. The latest game is
// also offered on the page as a link that replays it.
#pragma once

#include "state/game_keeper.h"

namespace kroupel {

inline constexpr const char* LAST_GAME_KEY = "kroupel/last-game";
inline constexpr const char* ROW_GAME_KEY_PREFIX = "kroupel/game/";

class PageGameKeeper : public GameKeeper {
public:
    void keep_last(const std::string& replay) override;
    std::optional<std::string> read_last() override;
    void keep_for_row(const HighScoreEntry& row, const std::string& replay,
                      const std::vector<HighScoreEntry>& table) override;
    std::optional<std::string> read_for_row(const HighScoreEntry& row) override;

private:
    bool told_ = false;
};

}  // namespace kroupel
