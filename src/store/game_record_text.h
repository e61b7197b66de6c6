// A game record as plain text, the same on the page and natively; the
// format is described in docs/replay-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/game_record.h"

namespace kroupel {

inline constexpr int REPLAY_VERSION = 1;
// Far beyond any game: a game of hours takes some hundred kilobytes.
inline constexpr std::size_t REPLAY_MAX_BYTES = 4u << 20;
// Keyboard calls of one game: about 38 a second at the fastest steps, so
// this is more than three days of play, and playing it back stays short.
inline constexpr std::uint64_t REPLAY_MAX_CALLS = 10'000'000;
inline constexpr std::size_t REPLAY_MAX_CODES_PER_CALL = 1024;
inline constexpr std::int64_t REPLAY_MAX_MS = 10LL * 24 * 60 * 60 * 1000;
inline constexpr std::uint16_t REPLAY_MAX_SCORE = 1382;

std::string replay_text(const GameRecord& record);

struct ReplayReading {
    std::optional<GameRecord> record;
    std::string why_not;  // plain ASCII, naming no byte of the text: why it is not a game
};

// Never trusts the text: whatever it holds, the answer is a record or a reason.
ReplayReading read_replay(std::string_view text);

// "2027-01-04" for a day that exists, from year 2000 to 9999.
bool is_day_text(std::string_view text);

}  // namespace kroupel
