// A device over another that adds keys of a probe's own to what the real
// device delivers: the benchmarks' probes steer the game on the real
// terminal without typing into it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <initializer_list>

#include "console/device.h"

namespace kroupel::testing {

class SteeredDevice : public Device {
public:
    explicit SteeredDevice(Device& real) : real_(real) {}

    void press(std::initializer_list<std::uint8_t> codes) { keys_.insert(keys_.end(), codes); }

    void present(const Screen& screen) override { real_.present(screen); }
    void pump_keys(std::deque<ArrivedCode>& queue) override {
        real_.pump_keys(queue);
        queue.insert(queue.end(), keys_.begin(), keys_.end());
        keys_.clear();
    }
    void wait_for_input() override {
        if (keys_.empty()) real_.wait_for_input();
    }
    std::int64_t now_us() override { return real_.now_us(); }
    void sleep_until_us(std::int64_t time_us) override { real_.sleep_until_us(time_us); }
    void tone_start(unsigned hz, std::int64_t at_us) override { real_.tone_start(hz, at_us); }
    void tone_stop(std::int64_t at_us) override { real_.tone_stop(at_us); }
    LocalTime local_time() override { return real_.local_time(); }
    [[noreturn]] void end_program(int code) override {
        real_.end_program(code);
        std::abort();  // a device never returns from end_program
    }

private:
    Device& real_;
    std::deque<std::uint8_t> keys_;
};

}  // namespace kroupel::testing
