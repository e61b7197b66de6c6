#include "store/kept_store.h"

#include "console/quoted_text.h"
#include "store/best_players_merge.h"
#include "store/best_players_text.h"
#include "store/settings_text.h"

namespace kroupel {

namespace {

// What a place holds, as the policy sees it.
template <class Parsed>
struct Look {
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
        case KeptRead::Status::missing: break;
        case KeptRead::Status::too_large:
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

// One save: under the place's lock, what is there now, and what merged
// makes of it (nothing when nothing is to be written).
template <class Parsed>
struct Save {
    KeptReplaced replaced;
    Look<Parsed> now;
};

template <class Parsed, class Parse, class Merge>
Save<Parsed> save(KeptPlace& place, int wait_ms, Parse parse, Merge merged) {
    Save<Parsed> result;
    result.replaced = place.replace_whole(wait_ms, [&](const KeptRead& read) {
        result.now = look_at<Parsed>(read, parse);
        KeptChange change;
        if (result.now.state == Look<Parsed>::State::untouchable) return change;
        std::optional<std::string> text = merged(result.now.parsed);
        change.set_aside = result.now.state == Look<Parsed>::State::damaged;
        // A damaged text is written anew even when nothing waits.
        if (!text && change.set_aside) text = merged.anyway(result.now.parsed);
        if (text) {
            change.write = true;
            change.text = *text;
        } else {
            change.set_aside = false;
        }
        return change;
    });
    return result;
}

}  // namespace

KeptStore::KeptStore(KeptPlace& table, KeptPlace& settings)
    : table_{table, KeptWhat::best_players}, settings_{settings, KeptWhat::settings} {}

void KeptStore::start(Kept& kept) {
    if (kept.started) return;
    kept.started = true;
    kept.place.remove_leftovers();
}

void KeptStore::tell(const Kept& kept, StoreNotice::Kind kind, const std::string& problem,
                     const std::string& aside, const std::string& aside_problem) {
    StoreNotice notice{kind, kept.what, kept.place.name(), problem, aside, aside_problem};
    for (const StoreNotice& told : notices_)
        if (told == notice) return;
    notices_.push_back(notice);
    if (listener_) listener_(notice);
}

void KeptStore::on_notice(std::function<void(const StoreNotice&)> listener) {
    listener_ = std::move(listener);
    if (listener_)
        for (const StoreNotice& notice : notices_) listener_(notice);
}

std::string KeptStore::notices_text() const {
    std::string text;
    for (const StoreNotice& notice : notices_)
        text += "kroupel: " + quoted_for_terminal(notice_text(notice, Language::english)) + "\n";
    return text;
}

bool KeptStore::waiting() const { return !waiting_rows_.empty() || waiting_settings_.has_value(); }

std::vector<HighScoreEntry> KeptStore::shown_rows() const {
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
    kept_rows_ = now.parsed.rows;
    if (now.state == Look<ReadBestPlayers>::State::untouchable) {
        tell(table_, StoreNotice::Kind::left_as_is, now.problem);
        table_.refused = true;
        kept_rows_.clear();
    } else if (now.state == Look<ReadBestPlayers>::State::damaged) {
        keep_table(LOCK_WAIT_IN_PLAY_MS);  // moves it aside and keeps what was read
    }
}

bool KeptStore::keep_table(int wait_ms) {
    struct Merge {
        const std::vector<HighScoreEntry>& waiting;
        std::optional<std::string> operator()(const ReadBestPlayers& now) const {
            if (waiting.empty()) return std::nullopt;
            return anyway(now);
        }
        std::string anyway(const ReadBestPlayers& now) const {
            return format_best_players(merge_best_players(waiting, now.rows), now.foreign_lines);
        }
    };
    Save<ReadBestPlayers> done = save<ReadBestPlayers>(table_.place, wait_ms, parse_table, Merge{waiting_rows_});
    using State = Look<ReadBestPlayers>::State;
    switch (done.replaced.status) {
        case KeptReplaced::Status::done:
            if (done.now.state == State::untouchable) {
                tell(table_, StoreNotice::Kind::left_as_is, done.now.problem);
                table_.refused = true;
                kept_rows_.clear();
                break;
            }
            if (done.now.state == State::damaged)
                tell(table_, StoreNotice::Kind::set_aside, done.now.problem, done.replaced.aside);
            kept_rows_ = merge_best_players(waiting_rows_, done.now.parsed.rows);
            waiting_rows_.clear();
            return true;
        case KeptReplaced::Status::lock_busy: table_busy_ = done.replaced.problem; return false;
        case KeptReplaced::Status::failed:
            if (!done.replaced.aside.empty())
                tell(table_, StoreNotice::Kind::set_aside, done.now.problem, done.replaced.aside);
            // Tried again with the next save and at the end.
            tell(table_, StoreNotice::Kind::not_kept, done.replaced.problem);
            return true;
        case KeptReplaced::Status::not_set_aside:
            tell(table_, StoreNotice::Kind::not_set_aside, done.now.problem, "", done.replaced.problem);
            table_.refused = true;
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
        waiting_rows_.push_back(row);
        keep_table(LOCK_WAIT_IN_PLAY_MS);
    }
    return shown_rows();
}

// ---- The settings.

void KeptStore::read_kept_settings() {
    start(settings_);
    if (settings_.refused) return;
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
            return format_settings(overlay(now.settings, waiting.value_or(KeptSettings{})), now.foreign_lines);
        }
    };
    Save<ReadSettings> done = save<ReadSettings>(settings_.place, wait_ms, parse_kept_settings, Merge{waiting_settings_});
    using State = Look<ReadSettings>::State;
    switch (done.replaced.status) {
        case KeptReplaced::Status::done:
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
    if (waiting_settings_) unkept_settings_ = overlay(unkept_settings_, *waiting_settings_);
    waiting_settings_.reset();
    return true;
}

KeptSettings KeptStore::read_settings() {
    read_kept_settings();
    return overlay(overlay(kept_settings_, unkept_settings_), waiting_settings_.value_or(KeptSettings{}));
}

void KeptStore::keep_settings(const KeptSettings& changes) {
    start(settings_);
    if (settings_.refused) {
        unkept_settings_ = overlay(unkept_settings_, changes);
        return;
    }
    waiting_settings_ = overlay(waiting_settings_.value_or(KeptSettings{}), changes);
    keep_settings_now(LOCK_WAIT_IN_PLAY_MS);
}

// ---- The end.

void KeptStore::finish() {
    if (finished_) return;
    finished_ = true;
    if (!waiting_rows_.empty() && !keep_table(LOCK_WAIT_AT_END_MS))
        tell(table_, StoreNotice::Kind::not_kept, table_busy_);
    if (waiting_settings_ && !keep_settings_now(LOCK_WAIT_AT_END_MS))
        tell(settings_, StoreNotice::Kind::not_kept, settings_busy_);
    // What still waits now is given up: it was told why.
    unkept_rows_.insert(unkept_rows_.end(), waiting_rows_.begin(), waiting_rows_.end());
    waiting_rows_.clear();
    if (waiting_settings_) unkept_settings_ = overlay(unkept_settings_, *waiting_settings_);
    waiting_settings_.reset();
}

}  // namespace kroupel
