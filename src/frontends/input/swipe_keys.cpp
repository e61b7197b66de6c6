#include "frontends/input/swipe_keys.h"

#include <cmath>

#include "console/key_codes.h"

namespace kroupel {

InputKey swipe_key(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return {};
    double across = std::fabs(dx), along = std::fabs(dy);
    double major = across > along ? across : along;
    double minor = across > along ? along : across;
    if (major < SWIPE_MIN_DISTANCE) return {};  // a tap
    // A swipe close to the diagonal could mean either way: a wrong turn
    // kills the creature, no turn only costs a second swipe.
    if (minor > major * 0.8) return {};
    if (across > along) return extended_key(dx > 0 ? SCAN_RIGHT : SCAN_LEFT);
    return extended_key(dy > 0 ? SCAN_DOWN : SCAN_UP);
}

}  // namespace kroupel
