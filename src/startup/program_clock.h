// The program's clock: the monotonic clock less the time the program stood
// still (suspended, a terminal too small, a window or a page out of sight).
// One of it lives for the run, made by the start-up and handed to the device
// and its speaker, so that they cannot disagree about when a time stamp is
// or whether the program stands still. Nothing else keeps a stood-still
// time of its own.
#pragma once

#include <atomic>
#include <cstdint>

namespace kroupel {

// Microseconds of the machine's monotonic clock.
std::int64_t monotonic_us();

class ProgramClock {
public:
    // Starts at 0.
    ProgramClock();
    virtual ~ProgramClock() = default;
    ProgramClock(const ProgramClock&) = delete;
    ProgramClock& operator=(const ProgramClock&) = delete;

    struct Reading {
        std::int64_t now_us;
        bool still;
    };

    // Microseconds of the program's time; safe to call from any thread, and
    // never going back or jumping over a time it stood still.
    std::int64_t now_us() const { return read().now_us; }
    // The time and whether it stands still, both of one moment.
    Reading read() const;
    // The program's time stands still from now until the matching go_on.
    // Calls nest (a terminal too small while suspended, a window minimised
    // while it is being moved); both are for the thread that owns the device.
    void stand_still();
    void go_on();
    bool standing_still() const { return frozen_at_us_.load() != RUNNING; }

protected:
    // The machine's clock it runs on; a test's clock is its own.
    virtual std::int64_t machine_us() const { return monotonic_us(); }
    // For a clock whose machine_us is not yet usable while it is made.
    struct Unstarted {};
    explicit ProgramClock(Unstarted) : offset_us_(0) {}
    void start() { offset_us_.store(machine_us()); }

private:
    static constexpr std::int64_t RUNNING = INT64_MIN;
    std::atomic<std::int64_t> offset_us_;              // machine's time less program time
    std::atomic<std::int64_t> frozen_at_us_{RUNNING};  // program time while still
    int depth_ = 0;
};

}  // namespace kroupel
