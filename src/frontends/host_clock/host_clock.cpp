/*
 * Turns one reading of the system's real-time clock into a local calendar date and time of day.
 */
#include "host_clock.h"

#include <ctime>

namespace kroupel {

LocalTime local_time_now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.weekday = local.tm_wday;  // 0 is Sunday, as DOS counts
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    // Truncated, not rounded: 999999999 ns gives 99, so it cannot reach 100.
    t.hundredths = int(ts.tv_nsec / 10000000);
    return t;
}

}  // namespace kroupel
