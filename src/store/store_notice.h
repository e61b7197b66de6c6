// What the store tells the player when something kept could not be read or
// kept: in plain words, where the file (or the page's stored value) is and
// what became of it. The terminal prints the English words after the game,
// the window shows them in its title and at its end, the page under its
// picture, each in the run's language.
#pragma once

#include <string>

#include "state/settings.h"
#include "store/kept_place.h"

namespace kroupel {

enum class KeptWhat { best_players, settings, games };

struct StoreNotice {
    enum class Kind {
        left_as_is,     // could not be read, and is not ours to touch: left
        set_aside,      // damaged: moved aside, what could be read kept anew
        not_set_aside,  // damaged, and could not be moved aside: nothing will be kept
        not_kept,       // could not be written; what was there is as it was
        no_place,       // nowhere to keep anything
    };
    Kind kind = Kind::not_kept;
    KeptWhat what = KeptWhat::best_players;
    KeptPlaceName place;
    std::string problem;        // in plain English words
    std::string aside;          // set_aside: where it went
    std::string aside_problem;  // not_set_aside: why not
    bool operator==(const StoreNotice&) const = default;
};

// One sentence, without the program's name before it.
std::string notice_text(const StoreNotice& notice, Language language);

}  // namespace kroupel
