// Where one kept text lasts between runs (the best players, the settings):
// a file natively, a value of the browser's local storage on the page. The
// store's policy (kept_store.h) is written once over these few operations;
// a place only reads, locks and replaces.
#pragma once

#include <functional>
#include <string>

namespace kroupel {

// What a place holds now.
struct KeptRead {
    enum class Status {
        missing,     // nothing kept yet
        read,        // text holds it
        too_large,   // far larger than anything the game writes: damaged
        unreadable,  // there, but not to be read (not a plain file, no right)
    };
    Status status = Status::missing;
    std::string text;
    std::string problem;  // too_large, unreadable: in plain words
};

// What to put in the place of what a place holds, decided while its lock
// is held.
struct KeptChange {
    bool write = false;      // false: leave everything as it is
    std::string text;        // the new text when writing
    bool set_aside = false;  // first move what is there to a name that says it is damaged
};

struct KeptReplaced {
    enum class Status {
        done,           // written (or nothing was to be written)
        lock_busy,      // another copy held the lock for longer than was waited
        failed,         // could not be written; what was there is as it was
        not_set_aside,  // what is there could not be moved aside, so nothing was written
        no_place,       // there is nowhere to keep anything
    };
    Status status = Status::done;
    std::string problem;  // not done: in plain words
    std::string aside;    // set aside: where the old text went, as the player finds it
};

// How a player finds a place: a file's path, or the key of a value in the
// browser's local storage.
struct KeptPlaceName {
    std::string name;
    bool file = true;
    bool operator==(const KeptPlaceName&) const = default;
};

class KeptPlace {
public:
    virtual ~KeptPlace() = default;

    virtual KeptPlaceName name() const = 0;

    // The whole text, without the lock (a replace is never seen half done).
    virtual KeptRead read_whole() = 0;

    // Takes the lock, waiting wait_ms at most; then hands change what is
    // there now and does what it answers: moves the old text aside, writes
    // the new one whole (never half of it), and lets the lock go.
    virtual KeptReplaced replace_whole(int wait_ms,
                                       const std::function<KeptChange(const KeptRead& now)>& change) = 0;

    // What a save that was cut off (a crash, a kill) left behind: removed at
    // the start of a run, unless another copy is saving right then.
    virtual void remove_leftovers() = 0;
};

}  // namespace kroupel
