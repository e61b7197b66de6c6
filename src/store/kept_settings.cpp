/*
 * Merges, compares and applies settings of which some may be unknown; an empty optional means
 * "says nothing", so a known false still counts.
 */
#include "store/kept_settings.h"

namespace kroupel {

KeptSettings overlay(KeptSettings base, const KeptSettings& changes) {
    // Tests whether the value is known, not whether it is true: false in changes replaces true in
    // base.
    if (changes.letter_keys) base.letter_keys = changes.letter_keys;
    if (changes.sound_off) base.sound_off = changes.sound_off;
    if (changes.language) base.language = changes.language;
    if (changes.window_size) base.window_size = changes.window_size;
    if (changes.fullscreen) base.fullscreen = changes.fullscreen;
    return base;
}

KeptSettings changed_settings(const Settings& before, const Settings& after) {
    // A setting switched and switched back is equal again and stays empty. Window size and
    // fullscreen are not compared here.
    KeptSettings changes;
    if (before.letter_keys != after.letter_keys) changes.letter_keys = after.letter_keys;
    if (before.sound_off != after.sound_off) changes.sound_off = after.sound_off;
    if (before.language != after.language) changes.language = after.language;
    return changes;
}

void apply_kept_settings(Settings& settings, const KeptSettings& kept) {
    // The language first, so that the labels set after it are in it.
    if (kept.language) set_language(settings, *kept.language);
    if (kept.letter_keys) set_letter_keys(settings, *kept.letter_keys);
    if (kept.sound_off) set_sound_off(settings, *kept.sound_off);
}

}  // namespace kroupel
