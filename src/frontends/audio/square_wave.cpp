#include "square_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kroupel {

namespace {

// The correction that turns a jump of the naive square at phase 0 into a
// band-limited step: t is the phase relative to the jump, dt the phase step.
double poly_blep(double t, double dt) {
    if (t < dt) {
        double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double ramp_gain(int ramp) {
    if (ramp >= EDGE_RAMP_FRAMES) return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * ramp / EDGE_RAMP_FRAMES);
}

void set_speaker(SquareWave& wave, const ToneEdge& edge) {
    if (edge.hz != 0 && wave.ramp == 0 && wave.hz == 0) wave.phase = edge.phase;
    wave.hz = edge.hz;
    if (edge.hz != 0) wave.pitch = edge.hz;
}

std::int16_t next_sample(SquareWave& wave) {
    if (wave.hz != 0) {
        wave.ramp = std::min(wave.ramp + 1, EDGE_RAMP_FRAMES);
    } else if (wave.ramp > 0) {
        --wave.ramp;
    }
    if (wave.ramp == 0) {
        // Fully faded out: the next tone starts afresh at the top of its period.
        wave.pitch = 0;
        wave.phase = 0;
        return 0;
    }
    double dt = double(wave.pitch) / SAMPLE_RATE;
    // The falling jump is where half_on wraps; high and low are read from
    // half_on too, so that a phase a hair under 0.5 (a pitch whose period
    // is a whole number of frames) cannot put the jump and its correction
    // on different samples.
    double half_on = wave.phase + 0.5;
    if (half_on >= 1.0) half_on -= 1.0;
    double value = (half_on >= 0.5 ? 1.0 : -1.0) + poly_blep(wave.phase, dt) -
                   poly_blep(half_on, dt);
    wave.phase += dt;
    if (wave.phase >= 1.0) wave.phase -= 1.0;
    return static_cast<std::int16_t>(std::lround(value * ramp_gain(wave.ramp) * SQUARE_AMPLITUDE));
}

}  // namespace

bool square_wave_silent(const SquareWave& wave) { return wave.hz == 0 && wave.ramp == 0; }

void render_square_wave(SquareWave& wave, std::span<const ToneEdge> edges,
                        std::int64_t first_frame, std::span<std::int16_t> out) {
    std::size_t next_edge = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::int64_t frame = first_frame + std::int64_t(i);
        while (next_edge < edges.size() && edges[next_edge].frame <= frame)
            set_speaker(wave, edges[next_edge++]);
        if (square_wave_silent(wave)) {
            // Nothing sounds until the next edge: leave the rest of the span quiet.
            std::int64_t until = first_frame + std::int64_t(out.size());
            if (next_edge < edges.size()) until = std::min(until, edges[next_edge].frame);
            std::size_t stop = std::size_t(until - first_frame);
            std::fill(out.begin() + std::ptrdiff_t(i), out.begin() + std::ptrdiff_t(stop), 0);
            i = stop - 1;
            continue;
        }
        out[i] = next_sample(wave);
    }
}

}  // namespace kroupel
