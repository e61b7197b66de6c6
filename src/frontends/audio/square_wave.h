// The speaker's square wave, made sample by sample from timed edges. It is
// band-limited (PolyBLEP), so that no harmonic folds back below the Nyquist
// frequency as a whistle, and every start and stop is a short raised-cosine
// ramp, so that neither clicks. A pitch change keeps the phase: no click.
#pragma once

#include <cstdint>
#include <span>

namespace kroupel {

inline constexpr int SAMPLE_RATE = 48000;
// Peak of the wave in 16-bit samples, -20 dBFS: a square is loud for its
// amplitude, and the title's tune plays on and on.
inline constexpr int SQUARE_AMPLITUDE = 3277;
// Start and stop ramps, 0.5 ms. The wave is at half amplitude half-way up
// and half-way down, so a tone measured there is exactly as long as held.
inline constexpr int EDGE_RAMP_FRAMES = 24;

// From frame `frame` on, the speaker sounds at hz (0: off). A tone that
// starts from silence begins at `phase` of its period (0 up to 1): one
// heard from its middle stays in step with where it began.
struct ToneEdge {
    std::int64_t frame = 0;
    unsigned hz = 0;
    double phase = 0;
};

// What carries over from one block of samples to the next.
struct SquareWave {
    unsigned hz = 0;       // what the speaker is set to
    unsigned pitch = 0;    // what sounds: the last tone while it fades out
    double phase = 0;      // within the period, 0 up to 1; high in the first half
    int ramp = 0;          // 0 silent up to EDGE_RAMP_FRAMES at full amplitude
};

bool square_wave_silent(const SquareWave& wave);

// Writes out.size() samples for the frames from first_frame on. The edges are
// in time order; an edge before first_frame takes effect at it, and of several
// edges at one frame the last counts.
void render_square_wave(SquareWave& wave, std::span<const ToneEdge> edges,
                        std::int64_t first_frame, std::span<std::int16_t> out);

}  // namespace kroupel
