#include "store/kept_data.h"

#include "scores/high_score_table_reset.h"
#include "store/best_players_merge.h"
#include "store/store.h"

namespace kroupel {

void read_kept_table(RunState& state) {
    if (!state.store) return;
    HighScoreTable& table = state.high_scores;
    place_results(table, merge_best_players(table_results(table), state.store->read_best_players()));
}

void keep_new_result(Console& console, RunState& state, int rank) {
    if (!state.store) return;
    HighScoreTable& table = state.high_scores;
    table[rank].date = today_as_text(console);
    place_results(table, state.store->keep_best_players(table_results(table)));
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
    if (changes != KeptSettings{}) state.store->keep_settings(changes);
}

std::optional<Language> kept_language(Store* store) {
    if (!store) return std::nullopt;
    return store->read_settings().language;
}

}  // namespace kroupel
