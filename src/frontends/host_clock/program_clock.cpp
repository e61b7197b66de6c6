#include "program_clock.h"

#include "host_clock.h"

namespace kroupel {

ProgramClock::ProgramClock() : offset_us_(monotonic_us()) {}

std::int64_t ProgramClock::now_us() const {
    const std::int64_t frozen = frozen_at_us_.load();
    if (frozen != RUNNING) return frozen;
    return monotonic_us() - offset_us_.load();
}

void ProgramClock::stand_still() {
    if (depth_++ > 0) return;
    frozen_at_us_.store(monotonic_us() - offset_us_.load());
}

void ProgramClock::go_on() {
    if (depth_ == 0 || --depth_ > 0) return;
    // The new offset first: a reader between the two stores still sees the
    // frozen time, never a jump.
    offset_us_.store(monotonic_us() - frozen_at_us_.load());
    frozen_at_us_.store(RUNNING);
}

}  // namespace kroupel
