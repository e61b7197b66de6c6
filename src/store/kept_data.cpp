/*
 * Links the run's state with its store. Results go through the store and come back as the table to
 * show, while settings are written only where they changed. choose_language reads and keeps the
 * language by itself, and the other settings leave it alone.
 */
#include "store/kept_data.h"

#include "store/best_players_merge.h"
#include "store/store.h"

namespace kroupel {

void read_kept_table(RunState& state) {
    if (!state.store) return;
    // The store's rows hold this run's results too: the table is theirs.
    place_results(state.high_scores, state.store->read_best_players());
}

void keep_new_result(RunState& state, int rank) {
    if (!state.store) return;
    HighScoreTable& table = state.high_scores;
    // Set before the row is handed over, so that the store gets the day too. Afterwards the row
    // may stand at another rank.
    table[rank].date = state.end_date;
    place_results(table, state.store->add_best_player(table[rank]));
}

void read_kept_settings(RunState& state) {
    if (!state.store) return;
    KeptSettings kept = state.store->read_settings();
    kept.language.reset();  // chosen by the front end before the title
    apply_kept_settings(state.settings, kept);
}

void keep_changed_settings(RunState& state, const Settings& before) {
    if (!state.store) return;
    KeptSettings changes = changed_settings(before, state.settings);
    // Nothing is written when no setting differs.
    if (changes != KeptSettings{}) state.store->keep_settings(changes);
}

void choose_language(RunState& state, std::optional<Language> given) {
    KeptSettings kept;
    if (state.store) kept = state.store->read_settings();
    set_language(state.settings, given.value_or(kept.language.value_or(Language::czech)));
    if (!state.store || !given) return;
    if (kept.language.has_value() && *kept.language == *given) return;
    // Holds the language alone, so the change names no other setting.
    KeptSettings change;
    change.language = *given;
    state.store->keep_settings(change);
}

}  // namespace kroupel
