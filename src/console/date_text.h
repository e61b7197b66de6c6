// A date as the best-players table shows it: dd-mm-yyyy.
#pragma once

#include <string>

#include "console/device.h"
#include "console/short_string.h"
#include "console/two_digits.h"

namespace kroupel {

inline ShortString<10> date_as_text(const LocalTime& when) {
    return ShortString<10>(two_digits(when.day) + "-" + two_digits(when.month) + "-" +
                           std::to_string(when.year));
}

// hh:mm:ss, as the game stamps its end.
inline std::string time_as_text(const LocalTime& when) {
    return two_digits(when.hour) + ":" + two_digits(when.minute) + ":" + two_digits(when.second);
}

}  // namespace kroupel
