// The screen's text for a screen reader: the page keeps an off-screen live
// region with the 25 rows (code page 437 shown as Unicode), told anew as
// they change. A screen that waits for a key is told at once; while it
// draws (the typewriter, the title's tune) at most once a second, so that
// a reader is not flooded; in play only the score and the status line,
// at most once a second, as the board changes with every step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/keys_read.h"
#include "console/screen.h"

namespace kroupel {

// The text of the screen's rows, trailing spaces dropped, a line each.
std::string screen_rows_text(const Screen& screen, bool playing);

inline constexpr std::int64_t READING_PERIOD_US = 1'000'000;

class ScreenReading {
public:
    // The text to tell now, if it has changed and is due; waiting: the
    // program waits for a key (nothing moves until one comes).
    std::optional<std::string> follow(const Screen& screen, const KeysRead& keys, bool waiting,
                                      std::int64_t now_us);

private:
    std::string told_;
    std::int64_t told_at_us_ = 0;
    bool told_once_ = false;
};

}  // namespace kroupel
