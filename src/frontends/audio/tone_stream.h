// The speaker's samples, made on the sound device's own thread each time it
// asks for a buffer. Tone calls carry time stamps of the program's clock; a
// buffer asked for at program time `now` holds the program's time up to a
// little before now (tone calls reach the speaker up to 5 ms after their
// time stamps), so every edge lands at its own time stamp and plays after a
// fixed latency.
//
// The device's sample clock and the program's clock drift apart (a sound
// card by some parts in 100,000, SDL's disk driver by a per cent or two).
// How far the rendered time lags behind `now` shows the drift: the lowest
// lag of each half second, window after window, gives the card's real rate,
// and the stream makes its samples at that rate, so that the latency stays
// where it is for hours and no single tone or gap takes the correction. The
// lowest of a window moves only when the card's clock does, not when a
// callback comes a few milliseconds late or early (sound servers call every
// 18 or 24 ms in turn).
//
// Nothing here allocates: the device's thread calls it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "square_wave.h"

namespace kroupel {

// A tone call may carry a time stamp up to 5 ms old (the console takes short
// work out of the next delay), so a buffer ends this far behind the clock.
inline constexpr std::int64_t HOLDBACK_US = 5000;
// The lead: how much more of the program's time is known than a buffer
// holds. A callback that comes late only raises it; one that comes early
// (a sound server taking buffers in a rush) could find it below zero: the
// stream then waits, and what sounds goes on.
inline constexpr std::int64_t LEAD_TARGET_FRAMES = SAMPLE_RATE * 2 / 1000;
// The follower: the lowest lead of each window. Within the dead band the
// stream only follows the card's rate; beyond it, it also pulls the lead
// back, at most by this share of the rate (a 700 ms note changes by 0.7 ms at
// most), removing the error in about PULL_US.
inline constexpr std::int64_t FOLLOW_WINDOW_US = 500'000;
inline constexpr std::int64_t FOLLOW_DEAD_BAND_FRAMES = SAMPLE_RATE * 3 / 1000;
inline constexpr std::int64_t PULL_US = 1'000'000;
inline constexpr double PULL_AT_MOST = 0.001;
// Beyond this the first window's own slope is taken as the card's rate.
inline constexpr double COARSE_RATE_OFF = 0.005;
// Cards this far off the nominal rate are still followed.
inline constexpr double RATE_AT_MOST_OFF = 0.04;
// A lead beyond this: the device took nothing for a while (it opened late,
// a sound server stalled, the program was stopped). What should have ended
// by then is not played late; the stream starts again at the usual lead.
inline constexpr std::int64_t STALL_LEAD_US = 60'000;
// After a stall the tone due now starts this much later, ramped, in phase:
// the program, stopped too perhaps, has this long to say it is over.
inline constexpr std::int64_t STALL_SETTLE_US = 10'000;
// Silence made for this long with nothing to come: the device may sleep.
// Longer than the gaps within the tune, far shorter than a game step.
inline constexpr std::int64_t IDLE_AFTER_US = 20'000;
// Tone calls the stream holds before it makes them into samples; when more
// wait, the oldest are dropped (only a device long gone leaves so many).
inline constexpr std::size_t PENDING_CAPACITY = 256;

// The speaker at hz (0: off) from at_us of the program's clock.
struct ToneEvent {
    std::int64_t at_us = 0;
    unsigned hz = 0;
};

struct ToneStream {
    SquareWave wave;
    // Not yet made into samples, in time order: a ring.
    std::array<ToneEvent, PENDING_CAPACITY> pending{};
    std::size_t pending_first = 0, pending_count = 0;
    // A tone that starts from silence where its edge went by unheard.
    double start_phase = 0;
    // After a stall: the tone due then, to sound from its time unless the
    // program says something else first.
    bool resume_due = false;
    ToneEvent resume{};
    bool started = false;  // false: the next buffer starts the stream afresh
    bool stalled = false;  // the device stopped taking samples: silence was heard
    // Program time t is frame anchor_frame + (t - anchor_us) * rate / 1e6.
    std::int64_t anchor_us = 0;
    std::int64_t anchor_frame = 0;
    double rate = SAMPLE_RATE;  // frames per second of the program's clock
    // Samples exist for the program's time before this.
    std::int64_t made_us = std::numeric_limits<std::int64_t>::min() / 4;
    std::int64_t made_frame = 0;  // frames handed to the device since the start
    std::int64_t sound_until_us = 0;  // when the wave last sounded
    ToneEvent sounding{};  // the last edge made into samples, and when
    // The follower. Leads are kept less `shifted_frames` (the frames the
    // stream waited), so that they stay comparable as it waits.
    std::int64_t shifted_frames = 0;
    std::int64_t follow_from_us = 0;
    bool window_open = false;
    std::int64_t window_end_us = 0;
    std::int64_t window_lowest = 0;
    std::int64_t window_first = 0;
    bool window_second_seen = false;
    std::int64_t window_from_us = 0;
    bool have_previous = false;
    std::int64_t previous_lowest = 0;
    std::int64_t previous_at_us = 0;
    bool card_rate_known = false;
    double card_rate = SAMPLE_RATE;
    bool pulling = false;
};

// Edges come in time order; one stamped before the last comes at the last.
void add_tone_event(ToneStream& stream, std::int64_t at_us, unsigned hz);

// The device starts taking samples (again) after a pause in its callbacks
// that the speaker made itself (it slept): the next buffer lines up with
// the clock anew.
void restart_tone_stream(ToneStream& stream);
// The device lost what it held, or stopped without being told (a sound
// server restarted, or stalled): as restart_tone_stream, and what sounded
// has been cut, so the tone due now ramps up afresh.
void restart_tone_stream_after_loss(ToneStream& stream);

// Fills out with the next out.size() frames, the device asking for them at
// now_us of the program's clock. Hushed: the program's time stands still;
// the speaker fades out and holds its tone, which sounds again afterwards.
void render_tone_stream(ToneStream& stream, std::int64_t now_us, std::span<std::int16_t> out,
                        bool hushed = false);

// Silent for silence_us of made samples with nothing to come.
bool tone_stream_idle(const ToneStream& stream, std::int64_t silence_us = IDLE_AFTER_US);
// Before a buffer asked for at now_us, with no tone call on its way: every
// call stamped before now_us - HOLDBACK_US has come, so an edge yet to come
// lies at least silence_us after the last sound. The device may sleep
// instead of making that buffer's silence.
bool tone_stream_idle_at(const ToneStream& stream, std::int64_t now_us,
                         std::int64_t silence_us = IDLE_AFTER_US);

}  // namespace kroupel
