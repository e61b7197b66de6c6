// The settings that last between runs, each one only when it is known: a
// front end keeps what it has (the terminal has no window size), and a save
// changes only what this run changed, so that two copies of the game at
// once do not undo each other's changes.
#pragma once

#include <optional>

#include "state/settings.h"

namespace kroupel {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct KeptSettings {
    std::optional<bool> letter_keys;
    std::optional<bool> sound_off;
    std::optional<Language> language;
    std::optional<WindowSize> window_size;
    std::optional<bool> fullscreen;
    bool operator==(const KeptSettings&) const = default;
};

// The known fields of changes over those of base.
KeptSettings overlay(KeptSettings base, const KeptSettings& changes);

// The game's settings that differ between before and after.
KeptSettings changed_settings(const Settings& before, const Settings& after);

// Sets the known flags together with their labels, and the language.
void apply_kept_settings(Settings& settings, const KeptSettings& kept);

}  // namespace kroupel
