// A virtual device that keeps a copy of every screen it is shown, with the
// virtual time it was shown at, so that a test can look at the screen while
// a routine that never returns in between (a slide, a typed page) ran.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"
#include "frontends/virtual/virtual_device.h"

namespace kroupel::testing {

struct ShownScreen {
    std::int64_t clock_ms;
    Screen screen;
};

class RecordingDevice : public VirtualDevice {
public:
    void present(const Screen& screen) override {
        VirtualDevice::present(screen);
        shown_.push_back(ShownScreen{clock_ms(), screen});
    }
    const std::vector<ShownScreen>& shown() const { return shown_; }
    // The last screen shown at or before the given time.
    const Screen& screen_at(std::int64_t at_ms) const;

private:
    std::vector<ShownScreen> shown_;
};

// length cells of a screen from (column, row), as UTF-8.
std::string screen_text(const Screen& screen, int column, int row, int length);

}  // namespace kroupel::testing
