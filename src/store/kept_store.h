// The store's one policy, over a place for the table, one for the
// settings, and, when games are kept, one for the latest game and one for
// the games of the table's rows (files natively, the browser's local
// storage on the page):
//
// - read: what is there now is taken; of a damaged text, what can still be
//   read of it. The damaged text is moved aside at once (the place names it
//   best-players.txt.damaged-YYYYMMDD-HHMMSS or so), and the part read is
//   written anew, so that saving goes on. A text that is not ours to touch
//   (another version's, a folder, a link) is left, and nothing more is
//   written there.
// - keep: under the place's lock, what is there now is read again and this
//   run's new results (or changed settings) are added to it: a result is
//   one row, whatever rows equal it. Lines the program does not know are
//   written back as they were.
// - a lock that another copy holds longer than a moment costs the game no
//   more than that moment: what waits is tried again on the next save and
//   once more, waiting longer, at the end of the run, before it is given up.
// - the games: the latest game replaces the one before; a row's game is
//   added to the rows' games under their lock, and the games of rows that
//   are no longer in the table kept now go. A damaged place of games is
//   moved aside like the table, and never stops the table from being kept.
// - tell: each thing that went wrong once, as a StoreNotice, to whoever
//   listens (the window's title, the page's line) and at the end.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/game_keeper.h"
#include "store/kept_place.h"
#include "store/store.h"
#include "store/store_notice.h"

namespace kroupel {

// How long a save in play waits for another copy's lock: a save holds it
// for a few milliseconds.
inline constexpr int LOCK_WAIT_IN_PLAY_MS = 200;
// How long the end of the run waits for it, for what is still waiting.
inline constexpr int LOCK_WAIT_AT_END_MS = 2000;

class KeptStore : public Store, public GameKeeper {
public:
    KeptStore(KeptPlace& table, KeptPlace& settings);
    KeptStore(KeptPlace& table, KeptPlace& settings, KeptPlace& last_game, KeptPlace& row_games);
    KeptStore(const KeptStore&) = delete;
    KeptStore& operator=(const KeptStore&) = delete;

    std::vector<HighScoreEntry> read_best_players() override;
    std::vector<HighScoreEntry> add_best_player(const HighScoreEntry& row) override;
    KeptSettings read_settings() override;
    void keep_settings(const KeptSettings& changes) override;

    // Without the places of games (the first constructor) they keep nothing.
    void keep_last(const std::string& replay) override;
    std::optional<std::string> read_last() override;
    void keep_for_row(const HighScoreEntry& row, const std::string& replay) override;
    std::optional<std::string> read_for_row(const HighScoreEntry& row) override;

    // The end of the run: what waits for a lock is tried once more, waiting
    // LOCK_WAIT_AT_END_MS at most, and told when it is given up. Once.
    void finish();

    // Whether something of this run still waits to be kept.
    bool waiting() const;

    // Each notice once, in the order they came.
    const std::vector<StoreNotice>& notices() const { return notices_; }
    // listener hears each notice as it comes; those that came before, at once.
    void on_notice(std::function<void(const StoreNotice&)> listener);
    // The notices in English, a line each, "kroupel: " before each.
    std::string notices_text() const;

private:
    struct Kept {
        KeptPlace& place;
        KeptWhat what;
        bool started = false;  // its leftovers were looked for
        bool refused = false;  // nothing is written there any more
    };
    void start(Kept& kept);
    void tell(const Kept& kept, StoreNotice::Kind kind, const std::string& problem,
              const std::string& aside = "", const std::string& aside_problem = "");
    std::vector<HighScoreEntry> shown_rows() const;
    void read_table();
    // Writes what waits (a damaged text moved aside first); true unless the
    // lock was busy.
    bool keep_table(int wait_ms);
    void read_kept_settings();
    bool keep_settings_now(int wait_ms);
    bool keep_last_now(int wait_ms);
    bool keep_row_games_now(int wait_ms);
    // A save of games that did not end in done: told, and given up unless
    // the lock was busy (false then).
    bool games_not_done(Kept& kept, const KeptReplaced& replaced, const std::string& problem,
                        bool untouchable);

    Kept table_;
    Kept settings_;
    std::optional<Kept> last_game_;
    std::optional<Kept> row_games_;
    std::vector<HighScoreEntry> kept_rows_;     // as last read or written
    std::vector<HighScoreEntry> waiting_rows_;  // this run's, not kept yet
    std::vector<HighScoreEntry> unkept_rows_;   // this run's, never to be kept: shown only
    KeptSettings kept_settings_;
    std::optional<KeptSettings> waiting_settings_;
    KeptSettings unkept_settings_;
    std::optional<std::string> waiting_last_;
    std::vector<std::pair<HighScoreEntry, std::string>> waiting_row_games_;
    std::string table_busy_, settings_busy_, games_busy_;  // why the last try waited in vain
    bool finished_ = false;
    std::vector<StoreNotice> notices_;
    std::function<void(const StoreNotice&)> listener_;
};

}  // namespace kroupel
