/*
 * Turns three environment values into one wait in microseconds, the first usable one deciding:
 * "250" gives 250000, while "20ms" or "10001" falls through to the ssh test.
 */
#include "frontends/terminal/esc_timeout.h"

#include <cerrno>
#include <cstdlib>

#include "frontends/terminal/key_decoder.h"

namespace kroupel {

namespace {

bool set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::int64_t esc_timeout_us(const char* escdelay, const char* ssh_tty, const char* ssh_connection) {
    // The digit test keeps out the sign and leading blanks that strtol would accept, so ms is
    // never negative.
    if (set(escdelay) && *escdelay >= '0' && *escdelay <= '9') {
        char* end = nullptr;
        errno = 0;
        long ms = std::strtol(escdelay, &end, 10);
        if (errno == 0 && *end == '\0' && ms <= ESC_DELAY_MAX_MS) return std::int64_t(ms) * 1000;
    }
    if (set(ssh_tty) || set(ssh_connection)) return ESC_TIMEOUT_OVER_SSH_US;
    return ESC_TIMEOUT_US;
}

}  // namespace kroupel
