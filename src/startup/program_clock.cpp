#include "startup/program_clock.h"

#include <ctime>

namespace kroupel {

std::int64_t monotonic_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

ProgramClock::ProgramClock() : offset_us_(monotonic_us()) {}

ProgramClock::Reading ProgramClock::read() const {
    for (;;) {
        const std::int64_t frozen = frozen_at_us_.load();
        if (frozen != RUNNING) return {frozen, true};
        const std::int64_t offset = offset_us_.load();
        const std::int64_t machine = machine_us();
        // A stand that began, or began and ended, while this read: the
        // offset read may be from before it, and machine - offset would then
        // count the time it stood still. Read again.
        if (frozen_at_us_.load() == RUNNING && offset_us_.load() == offset) return {machine - offset, false};
    }
}

void ProgramClock::stand_still() {
    if (depth_++ > 0) return;
    frozen_at_us_.store(machine_us() - offset_us_.load());
}

void ProgramClock::go_on() {
    if (depth_ == 0 || --depth_ > 0) return;
    // The new offset first: a reader between the two stores still sees the
    // frozen time, never a jump.
    offset_us_.store(machine_us() - frozen_at_us_.load());
    frozen_at_us_.store(RUNNING);
}

}  // namespace kroupel
