/*
 * Keeps the best players, the settings and the games in their places, and holds in memory what
 * could not be written yet. New data goes first into a waiting member; save then reads the place
 * under its lock, merges the waiting data into what it finds and writes the result. On success the
 * waiting data is cleared, and when the lock is busy it stays for a later try. A place that must
 * not be touched becomes refused: later saves skip it, and rows and settings move to the unkept
 * members, so that they are still shown. finish makes the last try.
 */
#include "store/kept_store.h"

#include "console/quoted_text.h"
#include "store/best_players_merge.h"
#include "store/best_players_text.h"
#include "store/kept_games.h"
#include "store/kept_games_text.h"
#include "store/settings_text.h"

namespace kroupel {

namespace {

// What a place holds, as the policy sees it.
template <class Parsed>
struct Look {
    // Fine may be written over, damaged is moved aside before writing, and untouchable is not
    // written at all.
    enum class State { fine, damaged, untouchable };
    State state = State::fine;
    Parsed parsed;        // what could be read
    std::string problem;  // damaged, untouchable: why
};

template <class Parsed, class Parse>
Look<Parsed> look_at(const KeptRead& read, Parse parse) {
    using State = typename Look<Parsed>::State;
    Look<Parsed> look;
    switch (read.status) {
        // Nothing kept yet is a fine state with an empty parsed, so a first save merges into
        // nothing.
        case KeptRead::Status::missing: break;
        case KeptRead::Status::too_large:
            // The text is not parsed, so a save that follows starts from an empty parsed.
            look.state = State::damaged;
            look.problem = read.problem;
            break;
        case KeptRead::Status::unreadable:
            look.state = State::untouchable;
            look.problem = read.problem;
            break;
        case KeptRead::Status::read:
            look.parsed = parse(read.text);
            look.problem = look.parsed.problem;
            // Asked before the problem, because a text in another version has a problem too: taken
            // for damaged, it would be moved aside and replaced.
            if (look.parsed.other_version)
                look.state = State::untouchable;
            else if (!look.problem.empty())
                look.state = State::damaged;
            break;
    }
    return look;
}

ReadBestPlayers parse_table(const std::string& text) { return parse_best_players(text); }
ReadSettings parse_kept_settings(const std::string& text) { return parse_settings(text); }
ReadLastGame parse_kept_last_game(const std::string& text) { return parse_last_game(text); }
ReadRowGames parse_kept_row_games(const std::string& text) { return parse_row_games(text); }

// One save: under the place's lock, what is there now, and what merged
// makes of it (nothing when nothing is to be written).
template <class Parsed>
struct Save {
    KeptReplaced replaced;
    Look<Parsed> now;
};

// The one path by which all four texts are written. merged has two forms: the call answers nothing
// when no data waits, while anyway gives the text to write over a damaged one. Parsing happens
// inside the callback, under the lock, so the merge starts from what is there at that moment and
// not from an earlier read.
template <class Parsed, class Parse, class Merge>
Save<Parsed> save(KeptPlace& place, int wait_ms, Parse parse, Merge merged) {
    // If the place does not run the callback, as when it gets no lock, now keeps its defaults:
    // fine, with an empty problem.
    Save<Parsed> result;
    result.replaced = place.replace_whole(wait_ms, [&](const KeptRead& read) {
        result.now = look_at<Parsed>(read, parse);
        KeptChange change;
        // The default change writes nothing. The place can still answer done, so callers must look
        // at now.state as well as at the status.
        if (result.now.state == Look<Parsed>::State::untouchable) return change;
        std::optional<std::string> text = merged(result.now.parsed);
        change.set_aside = result.now.state == Look<Parsed>::State::damaged;
        // A damaged text is written anew even when nothing waits.
        if (!text && change.set_aside) text = merged.anyway(result.now.parsed);
        if (text) {
            change.write = true;
            change.text = *text;
        } else {
            // Moving the old text aside without a new one to write would leave the place empty.
            change.set_aside = false;
        }
        return change;
    });
    return result;
}

}  // namespace

// KeptPlace is abstract and is only referred to, so the places must outlive the store. With this
// constructor the two places of games stay empty, and the methods for games do nothing or answer
// nothing.
KeptStore::KeptStore(KeptPlace& table, KeptPlace& settings)
    : table_{table, KeptWhat::best_players}, settings_{settings, KeptWhat::settings} {}

KeptStore::KeptStore(KeptPlace& table, KeptPlace& settings, KeptPlace& last_game, KeptPlace& row_games)
    : KeptStore(table, settings) {
    last_game_.emplace(Kept{last_game, KeptWhat::games});
    row_games_.emplace(Kept{row_games, KeptWhat::games});
}

void KeptStore::start(Kept& kept) {
    // Leftovers are removed once for each place, before its first use by a method that calls
    // start.
    if (kept.started) return;
    kept.started = true;
    kept.place.remove_leftovers();
}

void KeptStore::tell(const Kept& kept, StoreNotice::Kind kind, const std::string& problem,
                     const std::string& aside, const std::string& aside_problem) {
    StoreNotice notice{kind, kept.what, kept.place.name(), problem, aside, aside_problem};
    // The same notice is told once, so a save that keeps failing for the same reason does not
    // repeat itself to the player.
    for (const StoreNotice& told : notices_)
        if (told == notice) return;
    notices_.push_back(notice);
    if (listener_) listener_(notice);
}

void KeptStore::on_notice(std::function<void(const StoreNotice&)> listener) {
    listener_ = std::move(listener);
    // Notices told before there was a listener are handed over now, so those from an early read
    // are not lost.
    if (listener_)
        for (const StoreNotice& notice : notices_) listener_(notice);
}

std::string KeptStore::notices_text() const {
    std::string text;
    for (const StoreNotice& notice : notices_)
        text += "kroupel: " + quoted_for_terminal(notice_text(notice, Language::english)) + "\n";
    return text;
}

bool KeptStore::waiting() const {
    return !waiting_rows_.empty() || waiting_settings_.has_value() || waiting_last_.has_value() ||
           !waiting_row_games_.empty();
}

std::vector<HighScoreEntry> KeptStore::shown_rows() const {
    // Rows from all three sources: still waiting, given up for writing, and last seen in the
    // place. A result is thus shown whether or not it could be saved.
    std::vector<HighScoreEntry> ours = waiting_rows_;
    ours.insert(ours.end(), unkept_rows_.begin(), unkept_rows_.end());
    return merge_best_players(ours, kept_rows_);
}

// ---- The table.

void KeptStore::read_table() {
    start(table_);
    if (table_.refused) return;
    if (!waiting_rows_.empty()) {
        keep_table(LOCK_WAIT_IN_PLAY_MS);  // reads what is there now, too
        return;
    }
    Look<ReadBestPlayers> now = look_at<ReadBestPlayers>(table_.place.read_whole(), parse_table);
    // Set before the state is looked at: if the table is damaged and the lock is busy, the rows
    // that could be read are still shown.
    kept_rows_ = now.parsed.rows;
    if (now.state == Look<ReadBestPlayers>::State::untouchable) {
        tell(table_, StoreNotice::Kind::left_as_is, now.problem);
        table_.refused = true;
        kept_rows_.clear();
    } else if (now.state == Look<ReadBestPlayers>::State::damaged) {
        // With no rows waiting this still writes, through anyway. If another copy has repaired the
        // table in the meantime, save finds it fine and leaves it.
        keep_table(LOCK_WAIT_IN_PLAY_MS);  // moves it aside and keeps what was read
    }
}

// False means just one thing, that the lock was busy and another try makes sense. True means the
// outcome is settled or has been told, even if nothing was written.
bool KeptStore::keep_table(int wait_ms) {
    struct Merge {
        const std::vector<HighScoreEntry>& waiting;
        std::optional<std::string> operator()(const ReadBestPlayers& now) const {
            if (waiting.empty()) return std::nullopt;
            return anyway(now);
        }
        std::string anyway(const ReadBestPlayers& now) const {
            // The foreign lines found in the text are handed back to the formatter along with the
            // merged rows.
            return format_best_players(merge_best_players(waiting, now.rows), now.foreign_lines);
        }
    };
    Save<ReadBestPlayers> done = save<ReadBestPlayers>(table_.place, wait_ms, parse_table, Merge{waiting_rows_});
    using State = Look<ReadBestPlayers>::State;
    switch (done.replaced.status) {
        case KeptReplaced::Status::done:
            // Done, but only because nothing was to be written: the table became untouchable since
            // it was last read. The break leads to the code below the switch, which moves the
            // waiting rows to the unkept ones.
            if (done.now.state == State::untouchable) {
                tell(table_, StoreNotice::Kind::left_as_is, done.now.problem);
                table_.refused = true;
                kept_rows_.clear();
                break;
            }
            if (done.now.state == State::damaged)
                tell(table_, StoreNotice::Kind::set_aside, done.now.problem, done.replaced.aside);
            // The same merge that was written, so memory matches the place without reading it
            // again. It must come before the waiting rows are cleared.
            kept_rows_ = merge_best_players(waiting_rows_, done.now.parsed.rows);
            waiting_rows_.clear();
            return true;
        case KeptReplaced::Status::lock_busy: table_busy_ = done.replaced.problem; return false;
        case KeptReplaced::Status::failed:
            // The old text can have been moved aside although the new one was not written; the
            // player is told where it went. The waiting rows are not cleared here.
            if (!done.replaced.aside.empty())
                tell(table_, StoreNotice::Kind::set_aside, done.now.problem, done.replaced.aside);
            // Tried again with the next save and at the end.
            tell(table_, StoreNotice::Kind::not_kept, done.replaced.problem);
            return true;
        case KeptReplaced::Status::not_set_aside:
            tell(table_, StoreNotice::Kind::not_set_aside, done.now.problem, "", done.replaced.problem);
            table_.refused = true;
            // The damaged text stays where it is, but the rows that could be read from it are
            // shown.
            kept_rows_ = done.now.parsed.rows;
            break;
        case KeptReplaced::Status::no_place:
            tell(table_, StoreNotice::Kind::no_place, done.replaced.problem);
            table_.refused = true;
            break;
    }
    // Nothing more is written there: this run's results are only shown.
    unkept_rows_.insert(unkept_rows_.end(), waiting_rows_.begin(), waiting_rows_.end());
    waiting_rows_.clear();
    return true;
}

std::vector<HighScoreEntry> KeptStore::read_best_players() {
    read_table();
    return shown_rows();
}

std::vector<HighScoreEntry> KeptStore::add_best_player(const HighScoreEntry& row) {
    start(table_);
    if (table_.refused) {
        unkept_rows_.push_back(row);
    } else {
        // The row waits before the save is tried, so a busy lock or a failed write does not lose
        // it.
        waiting_rows_.push_back(row);
        keep_table(LOCK_WAIT_IN_PLAY_MS);
    }
    return shown_rows();
}

// ---- The settings.

void KeptStore::read_kept_settings() {
    start(settings_);
    if (settings_.refused) return;
    // What waits is saved first, and that save also refreshes kept_settings_ when it succeeds.
    if (waiting_settings_) {
        keep_settings_now(LOCK_WAIT_IN_PLAY_MS);
        return;
    }
    Look<ReadSettings> now = look_at<ReadSettings>(settings_.place.read_whole(), parse_kept_settings);
    kept_settings_ = now.parsed.settings;
    if (now.state == Look<ReadSettings>::State::untouchable) {
        tell(settings_, StoreNotice::Kind::left_as_is, now.problem);
        settings_.refused = true;
        kept_settings_ = {};
    } else if (now.state == Look<ReadSettings>::State::damaged) {
        keep_settings_now(LOCK_WAIT_IN_PLAY_MS);
    }
}

bool KeptStore::keep_settings_now(int wait_ms) {
    struct Merge {
        const std::optional<KeptSettings>& waiting;
        std::optional<std::string> operator()(const ReadSettings& now) const {
            if (!waiting) return std::nullopt;
            return anyway(now);
        }
        std::string anyway(const ReadSettings& now) const {
            // The waiting changes go over what the place holds now. If another copy has kept a new
            // language and only sound_off waits here, the written text has both.
            return format_settings(overlay(now.settings, waiting.value_or(KeptSettings{})), now.foreign_lines);
        }
    };
    Save<ReadSettings> done = save<ReadSettings>(settings_.place, wait_ms, parse_kept_settings, Merge{waiting_settings_});
    using State = Look<ReadSettings>::State;
    switch (done.replaced.status) {
        case KeptReplaced::Status::done:
            // As with the table: nothing was written, and the waiting changes move to the unkept
            // ones below.
            if (done.now.state == State::untouchable) {
                tell(settings_, StoreNotice::Kind::left_as_is, done.now.problem);
                settings_.refused = true;
                kept_settings_ = {};
                break;
            }
            if (done.now.state == State::damaged)
                tell(settings_, StoreNotice::Kind::set_aside, done.now.problem, done.replaced.aside);
            kept_settings_ = overlay(done.now.parsed.settings, waiting_settings_.value_or(KeptSettings{}));
            waiting_settings_.reset();
            return true;
        case KeptReplaced::Status::lock_busy: settings_busy_ = done.replaced.problem; return false;
        case KeptReplaced::Status::failed:
            if (!done.replaced.aside.empty())
                tell(settings_, StoreNotice::Kind::set_aside, done.now.problem, done.replaced.aside);
            tell(settings_, StoreNotice::Kind::not_kept, done.replaced.problem);
            return true;
        case KeptReplaced::Status::not_set_aside:
            tell(settings_, StoreNotice::Kind::not_set_aside, done.now.problem, "", done.replaced.problem);
            settings_.refused = true;
            kept_settings_ = done.now.parsed.settings;
            break;
        case KeptReplaced::Status::no_place:
            tell(settings_, StoreNotice::Kind::no_place, done.replaced.problem);
            settings_.refused = true;
            break;
    }
    // Laid over earlier unkept changes, so for the same setting the newer value wins.
    if (waiting_settings_) unkept_settings_ = overlay(unkept_settings_, *waiting_settings_);
    waiting_settings_.reset();
    return true;
}

KeptSettings KeptStore::read_settings() {
    read_kept_settings();
    // Later layers win: what the place held, then changes that could not be kept, then changes
    // still waiting.
    return overlay(overlay(kept_settings_, unkept_settings_), waiting_settings_.value_or(KeptSettings{}));
}

void KeptStore::keep_settings(const KeptSettings& changes) {
    start(settings_);
    if (settings_.refused) {
        unkept_settings_ = overlay(unkept_settings_, changes);
        return;
    }
    // Changes add up while the lock is busy: sound_off from one call and language from the next
    // are written together.
    waiting_settings_ = overlay(waiting_settings_.value_or(KeptSettings{}), changes);
    keep_settings_now(LOCK_WAIT_IN_PLAY_MS);
}

// ---- The games.

bool KeptStore::games_not_done(Kept& kept, const KeptReplaced& replaced, const std::string& problem,
                               bool untouchable) {
    // Shared by both places of games. As in keep_table, only a busy lock gives false; the callers
    // drop their waiting games on true.
    switch (replaced.status) {
        case KeptReplaced::Status::done:
            if (untouchable) {
                tell(kept, StoreNotice::Kind::left_as_is, problem);
                kept.refused = true;
            } else if (!replaced.aside.empty()) {
                tell(kept, StoreNotice::Kind::set_aside, problem, replaced.aside);
            }
            return true;
        case KeptReplaced::Status::lock_busy: games_busy_ = replaced.problem; return false;
        case KeptReplaced::Status::failed:
            if (!replaced.aside.empty()) tell(kept, StoreNotice::Kind::set_aside, problem, replaced.aside);
            // Unlike rows and settings, a game whose write failed is not tried again, since true
            // makes the caller forget it.
            tell(kept, StoreNotice::Kind::not_kept, replaced.problem);
            return true;
        case KeptReplaced::Status::not_set_aside:
            tell(kept, StoreNotice::Kind::not_set_aside, problem, "", replaced.problem);
            kept.refused = true;
            return true;
        case KeptReplaced::Status::no_place:
            tell(kept, StoreNotice::Kind::no_place, replaced.problem);
            kept.refused = true;
            return true;
    }
    return true;
}

bool KeptStore::keep_last_now(int wait_ms) {
    // Needs a place for the last game. That holds because waiting_last_ is set only after
    // keep_last has checked for one.
    Kept& kept = *last_game_;
    struct Merge {
        const std::optional<std::string>& waiting;
        // What is there now is ignored: the latest game replaces the one before it.
        std::optional<std::string> operator()(const ReadLastGame&) const { return waiting; }
        // A damaged game is only moved aside: nothing of it is worth keeping.
        std::optional<std::string> anyway(const ReadLastGame&) const { return waiting; }
    };
    Save<ReadLastGame> done = save<ReadLastGame>(kept.place, wait_ms, parse_kept_last_game, Merge{waiting_last_});
    bool finished = games_not_done(kept, done.replaced, done.now.problem,
                                   done.now.state == Look<ReadLastGame>::State::untouchable);
    if (finished) waiting_last_.reset();
    return finished;
}

bool KeptStore::keep_row_games_now(int wait_ms) {
    Kept& kept = *row_games_;
    // Which rows stand in the table: read under the games' lock, so that a
    // game another copy adds after this read is of a row this read saw, or
    // is added after this save.
    auto rows_now = [this] {
        // Runs while the games' lock is held, and reads the table without taking the table's lock.
        // An untouchable table leaves kept_rows_ as it was.
        if (!table_.refused) {
            Look<ReadBestPlayers> table = look_at<ReadBestPlayers>(table_.place.read_whole(), parse_table);
            if (table.state != Look<ReadBestPlayers>::State::untouchable) kept_rows_ = table.parsed.rows;
        }
        std::vector<std::string> names;
        // shown_rows includes waiting and unkept rows, so a game is not dropped just because its
        // row could not be saved yet.
        for (const HighScoreEntry& row : shown_rows()) names.push_back(row_game_file(row));
        return names;
    };
    struct Merge {
        const std::vector<std::pair<HighScoreEntry, std::string>>& waiting;
        const decltype(rows_now)& rows;
        std::optional<std::string> operator()(const ReadRowGames& now) const {
            if (waiting.empty()) return std::nullopt;
            return anyway(now);
        }
        std::string anyway(const ReadRowGames& now) const {
            std::vector<std::string> standing = rows();
            std::vector<RowGame> games;
            auto stands = [&](const std::string& name) {
                for (const std::string& row : standing)
                    if (row == name) return true;
                return false;
            };
            auto add = [&](const RowGame& game) {
                // This is where old games go: once a row has been pushed out of the table, its
                // game is left out of the next text written. A waiting game whose row no longer
                // stands is dropped too.
                if (!stands(game.row)) return;
                for (RowGame& there : games)
                    if (there.row == game.row) {
                        there.game = game.game;
                        return;
                    }
                games.push_back(game);
            };
            // Kept games first, then waiting ones, so that for the same row name the waiting game
            // replaces the kept one.
            for (const RowGame& game : now.games) add(game);
            for (const auto& [row, game] : waiting) add({row_game_file(row), game});
            return format_row_games(games);
        }
    };
    Save<ReadRowGames> done =
        save<ReadRowGames>(kept.place, wait_ms, parse_kept_row_games, Merge{waiting_row_games_, rows_now});
    bool finished = games_not_done(kept, done.replaced, done.now.problem,
                                   done.now.state == Look<ReadRowGames>::State::untouchable);
    if (finished) waiting_row_games_.clear();
    return finished;
}

void KeptStore::keep_last(const std::string& replay) {
    if (!last_game_) return;
    start(*last_game_);
    if (last_game_->refused) return;
    // One game waits at most; if the lock stays busy, the next game takes its place.
    waiting_last_ = replay;
    keep_last_now(LOCK_WAIT_IN_PLAY_MS);
}

std::optional<std::string> KeptStore::read_last() {
    if (!last_game_) return std::nullopt;
    // A game still waiting is newer than the one in the place.
    if (waiting_last_) return waiting_last_;
    Look<ReadLastGame> now = look_at<ReadLastGame>(last_game_->place.read_whole(), parse_kept_last_game);
    // A missing game is in a fine state with an empty text, hence the second test.
    if (now.state != Look<ReadLastGame>::State::fine || now.parsed.text.empty()) return std::nullopt;
    return now.parsed.text;
}

void KeptStore::keep_for_row(const HighScoreEntry& row, const std::string& replay) {
    if (!row_games_) return;
    start(*row_games_);
    if (row_games_->refused) return;
    // Several games can wait here, each with its row, and they are written in one save.
    waiting_row_games_.push_back({row, replay});
    keep_row_games_now(LOCK_WAIT_IN_PLAY_MS);
}

std::optional<std::string> KeptStore::read_for_row(const HighScoreEntry& row) {
    if (!row_games_) return std::nullopt;
    const std::string name = row_game_file(row);
    // Compared by derived name, as in the kept text, so games not yet written are found too.
    for (const auto& [waiting, game] : waiting_row_games_)
        if (row_game_file(waiting) == name) return game;
    Look<ReadRowGames> now = look_at<ReadRowGames>(row_games_->place.read_whole(), parse_kept_row_games);
    // A damaged text is still searched: the games before the damage were read whole.
    if (now.state == Look<ReadRowGames>::State::untouchable) return std::nullopt;
    for (const RowGame& game : now.parsed.games)
        if (game.row == name) return game.game;
    return std::nullopt;
}

// ---- The end.

void KeptStore::finish() {
    if (finished_) return;
    // Set before the work, so a second call does nothing.
    finished_ = true;
    // The table goes before the row games, whose save reads it to decide which games stay. A false
    // answer means a busy lock, so the busy text kept by that try is the reason to tell.
    if (!waiting_rows_.empty() && !keep_table(LOCK_WAIT_AT_END_MS))
        tell(table_, StoreNotice::Kind::not_kept, table_busy_);
    if (waiting_settings_ && !keep_settings_now(LOCK_WAIT_AT_END_MS))
        tell(settings_, StoreNotice::Kind::not_kept, settings_busy_);
    if (waiting_last_ && !keep_last_now(LOCK_WAIT_AT_END_MS))
        tell(*last_game_, StoreNotice::Kind::not_kept, games_busy_);
    // games_busy_ is shared with the last game, but a false answer here has just set it anew.
    if (!waiting_row_games_.empty() && !keep_row_games_now(LOCK_WAIT_AT_END_MS))
        tell(*row_games_, StoreNotice::Kind::not_kept, games_busy_);
    // Games given up are forgotten, while rows and settings below move to the unkept members and
    // stay visible to later reads.
    waiting_last_.reset();
    waiting_row_games_.clear();
    // What still waits now is given up: it was told why.
    unkept_rows_.insert(unkept_rows_.end(), waiting_rows_.begin(), waiting_rows_.end());
    waiting_rows_.clear();
    if (waiting_settings_) unkept_settings_ = overlay(unkept_settings_, *waiting_settings_);
    waiting_settings_.reset();
}

}  // namespace kroupel
