// The page's store: the best players and the settings in the browser's local
// storage, in the same plain text as the native files, kept by the store's
// one policy (store/kept_store.h). Tabs of the page take turns through the
// browser's Web Locks, so that two saving at once both keep their results.
// What goes wrong is told on the browser's console and in a line under the
// picture, in the page's language.
#pragma once

#include <string>

#include "store/kept_place.h"
#include "store/kept_store.h"

namespace kroupel {

inline constexpr const char* BEST_PLAYERS_KEY = "kroupel/best-players";
inline constexpr const char* SETTINGS_KEY = "kroupel/settings";

// One value of the local storage, locked by a Web Lock of its own name.
class PageKeptPlace : public KeptPlace {
public:
    explicit PageKeptPlace(const char* key) : key_(key) {}

    KeptPlaceName name() const override { return {key_, false}; }
    KeptRead read_whole() override;
    KeptReplaced replace_whole(int wait_ms,
                               const std::function<KeptChange(const KeptRead& now)>& change) override;
    // A value is replaced whole: a save cut off leaves nothing behind.
    void remove_leftovers() override {}

private:
    std::string key_;
};

class PageStore : public KeptStore {
public:
    PageStore() : KeptStore(table_place_, settings_place_) {}

private:
    // Only bound, not used, while the policy is built.
    PageKeptPlace table_place_{BEST_PLAYERS_KEY};
    PageKeptPlace settings_place_{SETTINGS_KEY};
};

// Tells each notice of store on the console, and under the picture in the
// language language points to (the run's, which may change).
void tell_on_page(KeptStore& store, const Language* language);

}  // namespace kroupel
