// The page's store: the best players, the settings, the latest game and the
// games of the table's rows in the browser's local storage, in the same plain text as the native files, kept by the store's
// one policy (store/kept_store.h). Tabs of the page take turns through the
// browser's Web Locks, so that two saving at once both keep their results.
// What goes wrong is told on the browser's console and in a line under the
// picture, in the page's language.
#pragma once

#include <string>

#include "store/kept_games_text.h"
#include "store/kept_place.h"
#include "store/kept_store.h"

namespace kroupel {

inline constexpr const char* BEST_PLAYERS_KEY = "kroupel/best-players";
inline constexpr const char* SETTINGS_KEY = "kroupel/settings";
inline constexpr const char* LAST_GAME_KEY = "kroupel/last-game";
inline constexpr const char* ROW_GAMES_KEY = "kroupel/best-games";

// One value of the local storage, locked by a Web Lock of its own name.
class PageKeptPlace : public KeptPlace {
public:
    // A value larger than largest bytes is damaged.
    explicit PageKeptPlace(const char* key, std::size_t largest = 64 * 1024) : key_(key), largest_(largest) {}

    KeptPlaceName name() const override { return {key_, false}; }
    KeptRead read_whole() override;
    KeptReplaced replace_whole(int wait_ms,
                               const std::function<KeptChange(const KeptRead& now)>& change) override;
    // A value is replaced whole: a save cut off leaves nothing behind.
    void remove_leftovers() override {}

private:
    std::string key_;
    std::size_t largest_;
};

class PageStore : public KeptStore {
public:
    PageStore() : KeptStore(table_place_, settings_place_, last_game_place_, row_games_place_) {}

    // Also offered on the page as a link that replays it.
    void keep_last(const std::string& replay) override;

private:
    // Only bound, not used, while the policy is built.
    PageKeptPlace table_place_{BEST_PLAYERS_KEY};
    PageKeptPlace settings_place_{SETTINGS_KEY};
    PageKeptPlace last_game_place_{LAST_GAME_KEY, LARGEST_LAST_GAME};
    PageKeptPlace row_games_place_{ROW_GAMES_KEY, LARGEST_ROW_GAMES};
};

// Tells each notice of store on the console, and under the picture in the
// language language points to (the run's, which may change).
void tell_on_page(KeptStore& store, const Language* language);

}  // namespace kroupel
