// The program's clock on the native side: the monotonic clock less the time
// the program stood still (suspended, a terminal too small, a window out of
// sight). One of it lives for the run, owned by the launcher; the device
// and its speaker both read it, so that they cannot disagree about when a
// time stamp is.
#pragma once

#include <atomic>
#include <cstdint>

namespace kroupel {

class ProgramClock {
public:
    // Starts at 0.
    ProgramClock();
    ProgramClock(const ProgramClock&) = delete;
    ProgramClock& operator=(const ProgramClock&) = delete;

    // Microseconds of the program's time; safe to call from any thread.
    std::int64_t now_us() const;
    // The program's time stands still from now until the matching go_on.
    // Calls nest; both are for the thread that owns the device.
    void stand_still();
    void go_on();
    bool standing_still() const { return depth_ > 0; }

private:
    static constexpr std::int64_t RUNNING = INT64_MIN;
    std::atomic<std::int64_t> offset_us_;            // monotonic less program time
    std::atomic<std::int64_t> frozen_at_us_{RUNNING};  // program time while still
    int depth_ = 0;
};

}  // namespace kroupel
