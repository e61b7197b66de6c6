/*
 * Finds the screen that stood at a given virtual time in the record that present() builds up, and
 * turns a run of a screen's cells into UTF-8.
 */
#include "support/recording_device.h"

#include <stdexcept>

#include "support/virtual_console.h"

namespace kroupel::testing {

const Screen& RecordingDevice::screen_at(std::int64_t at_ms) const {
    const Screen* found = nullptr;
    for (const ShownScreen& s : shown_) {
        // Relies on clock times that never go down along the record.
        if (s.clock_ms > at_ms) break;
        found = &s.screen;
    }
    if (found == nullptr) throw std::logic_error("no screen was shown by then");
    return *found;
}

std::string screen_text(const Screen& screen, int column, int row, int length) {
    std::string bytes;
    for (int c = column; c < column + length && c <= SCREEN_COLUMNS; ++c)
        bytes += static_cast<char>(screen.at(c, row).ch);
    return to_utf8(bytes);
}

}  // namespace kroupel::testing
