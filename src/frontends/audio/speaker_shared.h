// What the program's thread and the speaker's threads share, and the one
// renderer every sound output calls from its own thread. The program only
// ever holds `edges_mutex` for a push of one edge, the output for a copy of
// the few that came since its last buffer; neither allocates.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <span>
#include <thread>

#include "startup/program_clock.h"
#include "tone_stream.h"

namespace kroupel {

// While the program's time stands still, the output sleeps once this many
// silent buffers have gone out (the fade is in the first).
inline constexpr int HUSHED_BUFFERS_BEFORE_SLEEP = 3;

enum class DeviceStatus { opening, ready, failed };

struct SpeakerShared {
    std::mutex edges_mutex;
    std::array<ToneEvent, PENDING_CAPACITY> edges{};  // from the program, not yet taken: a ring
    std::size_t edges_first = 0, edges_count = 0;

    // Whether the program's time stands still is the clock's to say.
    const ProgramClock* clock = nullptr;
    // The output fades out before it closes, as if the time stood still.
    std::atomic<bool> fading_out{false};
    // The program's time now, hushed while it stands still or fading out.
    ProgramClock::Reading now() const {
        ProgramClock::Reading reading = clock->read();
        reading.still = reading.still || fading_out.load();
        return reading;
    }
    bool hushed() const { return fading_out.load() || clock->standing_still(); }

    std::atomic<DeviceStatus> status{DeviceStatus::opening};
    // The output hears nothing (SDL's dummy driver): edges are not kept.
    std::atomic<bool> unheard{false};
    std::atomic<bool> quit{false};
    // The output sleeps: a push or a resume wakes it, by `wakes` (a futex,
    // for a thread parked on it) and, when the keeper sleeps for it, by
    // `wake_fd` (an eventfd the keeper polls).
    std::atomic<bool> asleep{false};
    std::atomic<std::uint32_t> wakes{0};
    std::atomic<bool> keeper_wakes{false};
    int wake_fd = -1;

    std::thread keeper;
    std::mutex done_mutex;
    std::condition_variable done_changed;
    bool done = false;

    // The output thread's own.
    ToneStream stream;
    std::array<ToneEvent, PENDING_CAPACITY> taken{};
    int hushed_buffers = 0;

    void push(ToneEvent edge);
    bool edges_waiting();
    // Wakes the output (and the keeper, when it sleeps for it or always).
    void nudge(bool keeper_too = false);
    void finish();
    ~SpeakerShared();
};

// Makes the next out.size() frames, at the program's time now. True when
// the output may sleep (idle for idle_after_us, or hushed a while).
bool render_speaker(SpeakerShared& s, std::span<std::int16_t> out, std::int64_t idle_after_us);
// Before the output makes its next buffer: true when that buffer would be
// silence the output may as well sleep through (nothing waits, and the
// last sound ended long enough ago that no gap of the tune is cut).
bool speaker_idle_before_buffer(SpeakerShared& s);

}  // namespace kroupel
