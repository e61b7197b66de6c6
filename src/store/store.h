// Where the best players and the settings last between runs: files in the
// user's folders natively, the browser's local storage on the page (both
// through KeptStore's one policy, kept_store.h). Without a store
// (--no-save) nothing lasts, as in the original.
#pragma once

#include <vector>

#include "state/run_state.h"
#include "store/kept_settings.h"

namespace kroupel {

class Store {
public:
    virtual ~Store() = default;

    // The rows the table shows, best first, the best five: what is kept now
    // (another copy of the game may have added results meanwhile), with
    // this run's results that could not be kept yet. None when nothing is
    // kept yet.
    virtual std::vector<HighScoreEntry> read_best_players() = 0;
    // A result of this run, added to what is kept now; returns the rows the
    // table shows then. When it cannot be kept, it is still among them.
    virtual std::vector<HighScoreEntry> add_best_player(const HighScoreEntry& row) = 0;

    virtual KeptSettings read_settings() = 0;
    // Keeps the known fields of changes; the others stay as they are kept.
    virtual void keep_settings(const KeptSettings& changes) = 0;
};

}  // namespace kroupel
