// When to hand which samples of the speaker to the sound device. Tone calls
// carry time stamps of the program's clock; the samples for a stretch of that
// clock are made a little behind it, so that every edge lands at its own time
// stamp, and they play after a fixed latency. The device's sample clock and the
// program's clock drift apart (a sound card by some parts in 100,000, SDL's disk
// driver by about 2 %): the level of the device's queue shows the drift, and
// the stream follows it by leaving out or adding a few frames, in silence where
// it can, so that the latency stays where it is for hours.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "square_wave.h"

namespace kroupel {

// A tone call may carry a time stamp up to 5 ms old (the console takes short
// work out of the next delay), so samples are made this far behind the clock.
inline constexpr std::int64_t HOLDBACK_US = 5000;
// While sound plays, the stream is fed this often.
inline constexpr std::int64_t SERVICE_INTERVAL_US = 2000;
// The queue's level just after the device has taken a buffer from it (the
// lowest level seen before feeding, over a window): enough for the program
// to be a service call or two late.
inline constexpr std::int64_t LEVEL_TARGET_FRAMES = SAMPLE_RATE * 4 / 1000;
// Below this the device is about to run dry: add frames at once.
inline constexpr std::int64_t LEVEL_FLOOR_FRAMES = SAMPLE_RATE * 1 / 1000;
// The lowest level is taken over this window, then corrected if it is off by
// more than the dead band.
inline constexpr std::int64_t LEVEL_WINDOW_US = 50'000;
inline constexpr std::int64_t LEVEL_DEAD_BAND_FRAMES = SAMPLE_RATE * 1 / 1000;
// Corrections wait for silence, so that tones keep their lengths: the
// lowest level wanders by a millisecond or two with the timing of the
// service calls (and of SDL's own thread), and that must not make a tone
// longer or shorter. In a tone (the wave just goes on: no click) frames are
// added at once only when the queue is about to run dry; a correction of
// 3 ms, as the clocks drift apart during a long sound, is spread thinly over
// it once it has gone on for 100 ms without a gap.
inline constexpr std::int64_t ADD_IN_TONE_FRAMES = LEVEL_TARGET_FRAMES - LEVEL_FLOOR_FRAMES;
inline constexpr std::int64_t SPREAD_IN_TONE_FRAMES = SAMPLE_RATE * 3 / 1000;
inline constexpr std::int64_t SPREAD_IN_TONE_AFTER_US = 100'000;
inline constexpr std::int64_t SPREAD_IN_TONE_ONE_FRAME_IN = 25;  // at most 4 %

// Silence for this long with nothing to come: the device may be parked.
inline constexpr std::int64_t IDLE_AFTER_US = 300'000;

// The speaker at hz (0: off) from at_us of the program's clock.
struct ToneEvent {
    std::int64_t at_us = 0;
    unsigned hz = 0;
};

struct ToneStream {
    SquareWave wave;
    std::deque<ToneEvent> pending;  // not yet made into samples, in time order
    std::int64_t device_frames = 0;  // the device takes its samples in buffers of this size
    // Program time t is frame anchor_frame + (t - anchor_us) * SAMPLE_RATE / 1e6.
    std::int64_t anchor_us = 0;
    std::int64_t anchor_frame = 0;
    std::int64_t made_us = 0;     // samples exist for the program's time before this
    std::int64_t made_frame = 0;  // frames handed to the device since the start
    std::int64_t sound_from_us = 0;   // when the wave last began to sound
    std::int64_t sound_until_us = 0;  // when the wave last sounded
    std::int64_t correction_frames = 0;  // to add (> 0) or leave out (< 0)
    // A correction begun in a tone goes on to the end of that tone.
    enum class InTone { no, at_once, spread } correcting = InTone::no;
    std::int64_t level_seen_us = 0;  // when the level was last looked at
    std::int64_t window_end_us = 0;
    std::int64_t window_lowest = std::numeric_limits<std::int64_t>::max();
};

// The frequency the program has the speaker set to, 0 when off.
unsigned tone_stream_hz(const ToneStream& stream);

void add_tone_event(ToneStream& stream, std::int64_t at_us, unsigned hz);

// While the device is not fed: forgets everything but the tone the program
// holds, so that nothing piles up and that tone sounds once feeding starts.
void fold_tone_stream(ToneStream& stream);

// (Re)starts feeding at now: appends a little silence to queue first and keeps
// the tone the program holds. The device's queue must be empty.
void start_tone_stream(ToneStream& stream, std::int64_t now_us, std::int64_t device_frames,
                       std::vector<std::int16_t>& out);

// Appends the samples for the program's time up to now - HOLDBACK_US.
void render_tone_stream(ToneStream& stream, std::int64_t now_us, std::vector<std::int16_t>& out);

// The level of the device's queue right before render_tone_stream adds to it.
// A level seen after a late service is low through the program's fault and
// says nothing about the clocks: it is left out. True when the queue has run
// away (the device stopped taking samples): clear it and start again.
bool note_queue_level(ToneStream& stream, std::int64_t now_us, std::int64_t level_frames);

// Silent for IDLE_AFTER_US with nothing to come.
bool tone_stream_idle(const ToneStream& stream);

}  // namespace kroupel
