// The speaker's samples, made on the sound device's own thread each time it
// asks for a buffer. Tone calls carry time stamps of the program's clock; a
// buffer asked for at program time `now` holds the program's time up to a
// little before now (tone calls reach the speaker up to 5 ms after their
// time stamps), so every edge lands at its own time stamp and plays after a
// fixed latency. The device's sample clock and the program's clock drift
// apart (a sound card by some parts in 100,000, SDL's disk driver by a per
// cent or two): how far the rendered time lags behind `now` shows the drift,
// and the stream follows it by adding or leaving out a few frames, in
// silence where it can, so that the latency stays where it is for hours.
#pragma once

#include <cstdint>
#include <deque>
#include <span>

#include "square_wave.h"

namespace kroupel {

// A tone call may carry a time stamp up to 5 ms old (the console takes short
// work out of the next delay), so a buffer ends this far behind the clock.
inline constexpr std::int64_t HOLDBACK_US = 5000;
// The lead: how much more of the program's time is known than a buffer
// holds. The lowest lead over the last window is kept at the target, within
// the dead band: a callback that comes late only raises it, and a card whose
// clock runs fast or slow moves it. One that comes early (a sound server
// taking buffers in a rush) could find it below zero: frames are then added
// at once, whatever sounds, since the edges of that time are not known yet.
inline constexpr std::int64_t LEAD_TARGET_FRAMES = SAMPLE_RATE * 2 / 1000;
inline constexpr std::int64_t LEAD_WINDOW_US = 100'000;
inline constexpr std::int64_t LEAD_DEAD_BAND_FRAMES = SAMPLE_RATE * 3 / 8000;
// Corrections of the lead are made where nothing sounds, taking at most half
// of a silence (and of a buffer), so that the rhythm stays. While a tone
// sounds, the small ones that follow a drift are spread thinly, at most one
// frame in 45, which keeps up with a card 2 % off and changes no tone by a
// millisecond; a large one (a late start) waits for the silences.
inline constexpr std::int64_t SPREAD_IN_TONE_ONE_FRAME_IN = 45;
inline constexpr std::int64_t SPREAD_IN_TONE_AT_MOST_FRAMES = SAMPLE_RATE * 3 / 1000;
// Tones asked for before the device first took samples (it opens in the
// background, and a sound server may take a second or two for its second
// buffer) sound late rather than not at all, from this far back at most.
inline constexpr std::int64_t LATEST_START_US = 300'000;
// Silence for this long with nothing to come: the device may sleep.
inline constexpr std::int64_t IDLE_AFTER_US = 1'000'000;

// The speaker at hz (0: off) from at_us of the program's clock.
struct ToneEvent {
    std::int64_t at_us = 0;
    unsigned hz = 0;
};

struct ToneStream {
    SquareWave wave;
    std::deque<ToneEvent> pending;  // not yet made into samples, in time order
    bool started = false;  // false: the next buffer starts the stream afresh
    // Program time t is frame anchor_frame + (t - anchor_us) * SAMPLE_RATE / 1e6.
    std::int64_t anchor_us = 0;
    std::int64_t anchor_frame = 0;
    std::int64_t made_us = 0;     // samples exist for the program's time before this
    std::int64_t made_frame = 0;  // frames handed to the device since the start
    std::int64_t sound_from_us = 0;   // when the wave last began to sound
    std::int64_t sound_until_us = 0;  // when the wave last sounded
    std::int64_t correction_frames = 0;  // frames to add (> 0) or leave out (< 0)
    // The leads of the last window: when, and the lead less `shifted_frames`
    // at the time, so that they stay comparable as corrections move frames.
    struct Lead {
        std::int64_t at_us, frames;
    };
    std::deque<Lead> leads;
    std::int64_t shifted_frames = 0;
    std::int64_t watch_from_us = 0;  // a whole window after the start
};

// Edges come in time order; one stamped before the last comes at the last.
void add_tone_event(ToneStream& stream, std::int64_t at_us, unsigned hz);

// The device starts taking samples (again) after a pause in its callbacks:
// the next buffer lines up with the clock anew. What the program asked for
// before it sounds from its start.
void restart_tone_stream(ToneStream& stream);

// Fills out with the next out.size() frames, the device asking for them at
// now_us of the program's clock. Hushed: the program's time stands still;
// the speaker fades out and holds its tone, which sounds again afterwards.
void render_tone_stream(ToneStream& stream, std::int64_t now_us, std::span<std::int16_t> out,
                        bool hushed = false);

// Silent for IDLE_AFTER_US with nothing to come.
bool tone_stream_idle(const ToneStream& stream);

}  // namespace kroupel
