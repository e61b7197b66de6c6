// Where the best players and the settings last between runs: files in the
// user's folders natively, the browser's local storage on the page. Without
// a store (--no-save) nothing lasts, as in the original.
#pragma once

#include <vector>

#include "state/run_state.h"
#include "store/kept_settings.h"

namespace kroupel {

class Store {
public:
    virtual ~Store() = default;

    // The kept results, best first; none when nothing is kept yet, or when
    // what is kept cannot be read (which the store tells once, leaving it
    // as it is).
    virtual std::vector<HighScoreEntry> read_best_players() = 0;
    // Merges rows with what is kept now (another copy of the game may have
    // added results meanwhile), keeps the best five and returns them. When
    // nothing can be kept, the rows come back as good as they can be ranked.
    virtual std::vector<HighScoreEntry> keep_best_players(const std::vector<HighScoreEntry>& rows) = 0;

    virtual KeptSettings read_settings() = 0;
    // Keeps the known fields of changes; the others stay as they are kept.
    virtual void keep_settings(const KeptSettings& changes) = 0;
};

}  // namespace kroupel
