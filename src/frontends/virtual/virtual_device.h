// A device for tests: a virtual clock in milliseconds that only delays and
// idle waits move, keys scheduled at virtual times, a log of every tone and
// a date and time a test can set. Nothing here waits in real time.
//
// The device can also be out of sight for a while (a window minimised): the
// player's time goes on, the program's clock stands still and the speaker is
// quiet. Keys and those times are the player's; the program's clock, the
// tone log and clock_ms() are the program's. Until the device has been out
// of sight the two are the same.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"

namespace kroupel {

struct ToneRecord {
    std::int64_t start_ms;
    std::int64_t stop_ms;  // -1 while the tone still sounds
    unsigned hz;
    std::int64_t length_ms() const { return stop_ms - start_ms; }
    friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

// Thrown when the program waits for a key that no test has scheduled: a
// test must not hang.
struct NoKeyToCome : std::runtime_error {
    explicit NoKeyToCome(std::int64_t at_ms)
        : std::runtime_error("the program waits for a key, and none is scheduled (at " +
                             std::to_string(at_ms) + " ms)"),
          clock_ms(at_ms) {}
    std::int64_t clock_ms;
};

// Thrown by end_program so that a test can see the exit code.
struct ProgramEnded {
    int code;
};

class VirtualDevice : public Device {
public:
    // Keys: a byte, an extended key (0 and its scan code), or a text of plain
    // keys, each arriving once the clock has reached at_ms.
    void key_at(std::int64_t at_ms, std::uint8_t code);
    void extended_key_at(std::int64_t at_ms, std::uint8_t scan_code);
    void keys_at(std::int64_t at_ms, std::string_view plain_keys);
    // An extended key held down from from_ms to until_ms as a keyboard
    // sends it: the press, then after delay_ms the keyboard's repeats, marked
    // as such, per_second of them a second while it stays down.
    void hold_extended_key(std::int64_t from_ms, std::int64_t until_ms, std::uint8_t scan_code,
                           std::int64_t delay_ms, double per_second);
    // The keys come from elsewhere (a record played back): a long quiet is
    // then no starved wait.
    void keys_from_elsewhere() { keys_from_elsewhere_ = true; }
    // Keys that have not yet reached the program's queue.
    std::size_t keys_to_come() const { return scheduled_.size(); }

    std::int64_t clock_ms() const { return program_us() / 1000; }
    // The player's time.
    std::int64_t wall_ms() const { return wall_us_ / 1000; }
    // Moves the clock on as the program's own work between two waits would.
    void spend_us(std::int64_t us) { wall_us_ += us; }
    // Out of sight from from_ms until until_ms of the player's time (after
    // every interval given before).
    void out_of_sight_between(std::int64_t from_ms, std::int64_t until_ms);
    // Whether the player hears the speaker at that time of theirs.
    bool heard_at_wall_ms(std::int64_t wall_ms) const;
    const std::vector<ToneRecord>& tones() const { return tones_; }
    void clear_tones() { tones_.clear(); }
    bool tone_sounding() const { return !tones_.empty() && tones_.back().stop_ms < 0; }
    int presents() const { return presents_; }

    // The clock's date and time at virtual time 0; the time of day runs on
    // with the virtual clock.
    void set_local_time(const LocalTime& at_start) { start_time_ = at_start; }

    void present(const Screen& screen) override;
    void pump_keys(std::deque<ArrivedCode>& queue) override;
    void wait_for_input() override;
    std::int64_t now_us() override { return program_us(); }
    void sleep_until_us(std::int64_t time_us) override;
    void tone_start(unsigned hz, std::int64_t at_us) override;
    void tone_stop(std::int64_t at_us) override;
    LocalTime local_time() override;
    [[noreturn]] void end_program(int code) override;
    void keys_read(const KeysRead& keys) override { keys_read_log_.push_back({clock_ms(), keys}); }

    // Each change of the keys the screen reads, at the clock's ms.
    struct KeysReadChange {
        std::int64_t at_ms;
        KeysRead keys;
    };
    const std::vector<KeysReadChange>& keys_read_log() const { return keys_read_log_; }

private:
    struct ScheduledKey {
        std::int64_t at_us;
        std::uint8_t code;
        bool repeat;
    };

    void schedule(std::int64_t at_us, std::uint8_t code, bool repeat);
    // The program's time at a time of the player's, and the first time of
    // the player's at which the program's time has reached program_us.
    std::int64_t program_at(std::int64_t wall_us) const;
    std::int64_t wall_at(std::int64_t program_us) const;
    std::int64_t program_us() const { return program_at(wall_us_); }

    struct Interval {
        std::int64_t from_us, until_us;
    };

    // With no key left to come, a program that keeps sleeping this long is
    // waiting for one (a tune that loops until a key): end it as a starved wait.
    static constexpr std::int64_t QUIET_LIMIT_US = 10LL * 60 * 1'000'000;

    std::int64_t wall_us_ = 0;
    std::vector<Interval> out_of_sight_;  // in order, apart
    std::int64_t last_arrival_us_ = 0;
    std::deque<ScheduledKey> scheduled_;  // in order of arrival
    std::vector<ToneRecord> tones_;
    std::vector<KeysReadChange> keys_read_log_;
    LocalTime start_time_{};
    int presents_ = 0;
    bool keys_from_elsewhere_ = false;
};

}  // namespace kroupel
