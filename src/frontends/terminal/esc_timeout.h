// How long a lone ESC waits for the rest of a sequence before it counts as
// the ESC key.
#pragma once

#include <cstdint>

namespace kroupel {

// The longest ESCDELAY taken, in milliseconds; a longer one is ignored.
inline constexpr long ESC_DELAY_MAX_MS = 10000;

// ESCDELAY in milliseconds when it is a whole number from 0 to
// ESC_DELAY_MAX_MS, as programs built on ncurses read it; otherwise the
// short wait of a local terminal, or the longer one when the session comes
// over ssh (SSH_TTY or SSH_CONNECTION set). Arguments are the variables'
// values, null when unset.
std::int64_t esc_timeout_us(const char* escdelay, const char* ssh_tty, const char* ssh_connection);

}  // namespace kroupel
