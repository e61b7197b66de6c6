// Where recorded games last between runs: the latest game, and the game of
// each row of the best players for as long as the row stands in the table.
// Files in the data folder natively, the browser's local storage on the
// page; without one (--no-save) no game is kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kroupel {

struct HighScoreEntry;

class GameKeeper {
public:
    virtual ~GameKeeper() = default;
    virtual void keep_last(const std::string& replay) = 0;
    virtual std::optional<std::string> read_last() = 0;
    // The game of a row; the games of rows no longer in the table are let go.
    virtual void keep_for_row(const HighScoreEntry& row, const std::string& replay) = 0;
    virtual std::optional<std::string> read_for_row(const HighScoreEntry& row) = 0;
};

}  // namespace kroupel
