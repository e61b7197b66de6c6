/*
 * Checks how the wait after an ESC is chosen from three environment values passed as arguments. A
 * valid ESCDELAY decides first and is turned from milliseconds into microseconds. Otherwise a
 * non-empty value in either ssh variable selects the longer wait, and the short one remains for
 * the rest.
 */
#include "frontends/terminal/esc_timeout.h"

#include <gtest/gtest.h>

#include "frontends/terminal/key_decoder.h"

namespace kroupel {
namespace {

TEST(EscTimeout, EscdelayInMillisecondsElseShortLocallyAndLongerOverSsh) {
    struct Case {
        // A null pointer stands for an unset variable, which differs from one set to "".
        const char* escdelay;
        const char* ssh_tty;
        const char* ssh_connection;
        std::int64_t us;
    };
    const char* SSH = "10.0.0.1 50000 10.0.0.2 22";
    const Case cases[] = {
        {nullptr, nullptr, nullptr, ESC_TIMEOUT_US},
        {nullptr, "/dev/pts/3", nullptr, ESC_TIMEOUT_OVER_SSH_US},
        {nullptr, nullptr, SSH, ESC_TIMEOUT_OVER_SSH_US},
        {nullptr, "", "", ESC_TIMEOUT_US},  // set but empty: not a session over ssh
        {"100", nullptr, nullptr, 100000},
        {"100", "/dev/pts/3", SSH, 100000},  // ESCDELAY wins
        {"5", "/dev/pts/3", nullptr, 5000},
        {"0", nullptr, nullptr, 0},
        {"10000", nullptr, nullptr, 10000000},
        // Not a number of milliseconds from 0 to 10000: as if unset.
        {"10001", nullptr, nullptr, ESC_TIMEOUT_US},
        {"99999999999999999999", nullptr, SSH, ESC_TIMEOUT_OVER_SSH_US},
        {"-5", nullptr, nullptr, ESC_TIMEOUT_US},
        {"+5", nullptr, nullptr, ESC_TIMEOUT_US},
        {" 5", nullptr, nullptr, ESC_TIMEOUT_US},
        {"5ms", nullptr, nullptr, ESC_TIMEOUT_US},
        {"abc", nullptr, SSH, ESC_TIMEOUT_OVER_SSH_US},
        {"", nullptr, nullptr, ESC_TIMEOUT_US},
    };
    // An invalid ESCDELAY must still leave the ssh choice working, so some bad values come with
    // SSH and expect the longer wait.
    for (const Case& c : cases) {
        // Streaming a null char pointer is undefined, so unset values are printed as text.
        EXPECT_EQ(esc_timeout_us(c.escdelay, c.ssh_tty, c.ssh_connection), c.us)
            << (c.escdelay ? c.escdelay : "(unset)") << " " << (c.ssh_tty ? c.ssh_tty : "(unset)")
            << " " << (c.ssh_connection ? c.ssh_connection : "(unset)");
    }
}

}  // namespace
}  // namespace kroupel
