/*
 * Simulates the console's device on two time scales without ever really waiting. The one stored
 * clock is the player's, wall_us_; the program's time is worked out from it by taking off the
 * intervals out of sight. Keys wait in a queue sorted by the player's time, waits and sleeps jump
 * the clock forward, and pump_keys hands over what has fallen due by then. Tones are logged at the
 * program's times they are given.
 */
#include "frontends/virtual/virtual_device.h"

#include <algorithm>
#include <stdexcept>

namespace kroupel {

void VirtualDevice::key_at(std::int64_t at_ms, std::uint8_t code) { schedule(at_ms * 1000, code, false); }

void VirtualDevice::schedule(std::int64_t at_us, std::uint8_t code, bool repeat) {
    ScheduledKey key{at_us, code, repeat};
    // Keep arrival order; keys at the same time arrive in the order given.
    auto later = std::upper_bound(scheduled_.begin(), scheduled_.end(), key,
                                  [](const ScheduledKey& a, const ScheduledKey& b) {
                                      return a.at_us < b.at_us;
                                  });
    // upper_bound finds the place after equal times: a key at 5000 goes into 3000, 5000, 7000 just
    // before 7000. Extended keys need this, as their 0 must come before the scan code.
    scheduled_.insert(later, key);
}

void VirtualDevice::extended_key_at(std::int64_t at_ms, std::uint8_t scan_code) {
    key_at(at_ms, 0);
    key_at(at_ms, scan_code);
}

void VirtualDevice::keys_at(std::int64_t at_ms, std::string_view plain_keys) {
    for (char ch : plain_keys) key_at(at_ms, static_cast<std::uint8_t>(ch));
}

void VirtualDevice::hold_extended_key(std::int64_t from_ms, std::int64_t until_ms, std::uint8_t scan_code,
                                      std::int64_t delay_ms, double per_second) {
    extended_key_at(from_ms, scan_code);
    const double period_us = 1e6 / per_second;
    for (int n = 0;; ++n) {
        // Each time is counted from the first repeat, so rounding does not add up. Held from 1000
        // to 1400 ms with a delay of 250 and 10 a second, the key repeats at 1250 and 1350; 1450
        // is past the end.
        auto at_us = (from_ms + delay_ms) * 1000 + std::int64_t(n * period_us);
        if (at_us >= until_ms * 1000) break;
        schedule(at_us, 0, true);
        schedule(at_us, scan_code, true);
    }
}

void VirtualDevice::out_of_sight_between(std::int64_t from_ms, std::int64_t until_ms) {
    // Intervals may touch but not overlap or go back, since wall_at goes through them once in
    // order.
    if (!out_of_sight_.empty() && from_ms * 1000 < out_of_sight_.back().until_us)
        throw std::logic_error("out of sight again before the last time ended");
    if (until_ms > from_ms) out_of_sight_.push_back(Interval{from_ms * 1000, until_ms * 1000});
}

std::int64_t VirtualDevice::program_at(std::int64_t wall_us) const {
    std::int64_t still = 0;
    // Out of sight from 1000 to 3000 ms, a wall time of 2000 gives 1000 and 4000 gives 2000.
    for (const Interval& i : out_of_sight_)
        if (i.from_us < wall_us) still += std::min(wall_us, i.until_us) - i.from_us;
    return wall_us - still;
}

std::int64_t VirtualDevice::wall_at(std::int64_t program_us) const {
    std::int64_t wall = program_us;
    // Each interval passed moves wall on before the next is compared. With 1000 to 3000 ms out of
    // sight, 1500 becomes 3500, but 1000 stays 1000, the first moment the program's clock shows
    // it.
    for (const Interval& i : out_of_sight_)
        if (i.from_us < wall) wall += i.until_us - i.from_us;
    return wall;
}

bool VirtualDevice::heard_at_wall_ms(std::int64_t wall_ms) const {
    std::int64_t wall = wall_ms * 1000;
    for (const Interval& i : out_of_sight_)
        if (wall >= i.from_us && wall < i.until_us) return false;
    std::int64_t at_ms = program_at(wall) / 1000;
    for (const ToneRecord& tone : tones_)
        if (tone.start_ms <= at_ms && (tone.stop_ms < 0 || at_ms < tone.stop_ms)) return true;
    return false;
}

void VirtualDevice::present(const Screen&) { ++presents_; }

void VirtualDevice::pump_keys(std::deque<ArrivedCode>& queue) {
    while (!scheduled_.empty() && scheduled_.front().at_us <= wall_us_) {
        queue.push_back(ArrivedCode{scheduled_.front().code, scheduled_.front().repeat});
        last_arrival_us_ = scheduled_.front().at_us;
        scheduled_.pop_front();
    }
}

void VirtualDevice::wait_for_input() {
    if (scheduled_.empty()) throw NoKeyToCome(clock_ms());
    // The key stays queued for pump_keys; max keeps an overdue key from turning the clock back.
    wall_us_ = std::max(wall_us_, scheduled_.front().at_us);
}

void VirtualDevice::sleep_until_us(std::int64_t time_us) {
    std::int64_t wall = wall_at(time_us);
    // The quiet is measured in the player's time from the last key handed over, and the throw
    // leaves the clock unmoved.
    if (!keys_from_elsewhere_ && scheduled_.empty() && wall - last_arrival_us_ > QUIET_LIMIT_US) throw NoKeyToCome(clock_ms());
    wall_us_ = std::max(wall_us_, wall);
}

void VirtualDevice::tone_start(unsigned hz, std::int64_t at_us) {
    if (tone_sounding()) {
        if (tones_.back().hz == hz) return;  // the speaker already holds this pitch
        // A new pitch ends the old tone where it starts, so only the last record can be open,
        // which is what tone_sounding checks.
        tones_.back().stop_ms = at_us / 1000;
    }
    tones_.push_back(ToneRecord{at_us / 1000, -1, hz});
}

void VirtualDevice::tone_stop(std::int64_t at_us) {
    if (tone_sounding()) tones_.back().stop_ms = at_us / 1000;
}

LocalTime VirtualDevice::local_time() {
    LocalTime t = start_time_;
    // Counted in hundredths and wrapped at midnight: 23:59:59.50 plus one second gives 0:00:00.50,
    // with the other fields left as set.
    std::int64_t centiseconds = (((std::int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 +
                                 t.hundredths + program_us() / 10000) %
                                (24 * 60 * 60 * 100);
    t.hundredths = int(centiseconds % 100);
    t.second = int(centiseconds / 100 % 60);
    t.minute = int(centiseconds / 6000 % 60);
    t.hour = int(centiseconds / 360000);
    return t;
}

void VirtualDevice::end_program(int code) { throw ProgramEnded{code}; }

}  // namespace kroupel
