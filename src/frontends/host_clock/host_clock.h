// The machine's clocks as the native front ends read them: the monotonic
// clock the program's time runs on, and the local date and time of day.
#pragma once

#include <cstdint>

#include "console/device.h"
#include "startup/program_clock.h"

namespace kroupel {

// Today's date and the time of day in the local time zone.
LocalTime local_time_now();

}  // namespace kroupel
