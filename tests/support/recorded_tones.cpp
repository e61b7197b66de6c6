#include "recorded_tones.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frontends/audio/square_wave.h"

namespace kroupel::testing {

namespace {

// Inside a tone the wave is below half its peak only for a sample or two at
// each zero crossing.
constexpr std::size_t LONGEST_CROSSING = 4;
// Half-periods of one pitch agree to within this many frames.
constexpr double SAME_PITCH = 0.6;
// From an edge to and from silence to where the wave passes half its peak.
constexpr double HALF_RAMP = (EDGE_RAMP_FRAMES - 1) / 2.0;

struct Segment {
    std::size_t begin, end;
};

std::vector<Segment> sound_segments(std::span<const std::int16_t> samples) {
    int peak = 0;
    for (std::int16_t x : samples) peak = std::max(peak, std::abs(int(x)));
    std::vector<Segment> segments;
    if (peak == 0) return segments;
    int half = (peak + 1) / 2;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        if (std::abs(int(samples[n])) < half) continue;
        if (!segments.empty() && n - segments.back().end <= LONGEST_CROSSING)
            segments.back().end = n + 1;
        else
            segments.push_back(Segment{n, n + 1});
    }
    return segments;
}

struct PitchRun {
    std::size_t first, last;  // half-periods first..last (between crossings first..last+1)
    double half_period;
};

}  // namespace

std::vector<RecordedTone> find_recorded_tones(std::span<const std::int16_t> samples,
                                              int sample_rate) {
    std::vector<RecordedTone> tones;
    for (Segment segment : sound_segments(samples)) {
        std::vector<double> crossings;
        for (std::size_t n = segment.begin; n + 1 < segment.end; ++n) {
            double a = samples[n], b = samples[n + 1];
            if ((a >= 0) != (b >= 0)) crossings.push_back(double(n) + a / (a - b));
        }
        // Runs of equal half-periods; a lone odd one between two runs is
        // where the pitch changed.
        std::vector<PitchRun> runs;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            double h = crossings[i + 1] - crossings[i];
            if (!runs.empty() && std::abs(h - runs.back().half_period) <= SAME_PITCH) {
                PitchRun& run = runs.back();
                run.half_period = (run.half_period * double(run.last - run.first + 1) + h) /
                                  double(run.last - run.first + 2);
                run.last = i;
            } else {
                runs.push_back(PitchRun{i, i, h});
            }
        }
        std::vector<PitchRun> stable;
        for (const PitchRun& run : runs)
            if (run.last > run.first) stable.push_back(run);

        double start = double(segment.begin) - HALF_RAMP;
        if (stable.empty()) {
            double hz = crossings.size() >= 2
                            ? sample_rate * double(crossings.size() - 1) /
                                  (2 * (crossings.back() - crossings.front()))
                            : 0.0;
            tones.push_back(RecordedTone{start, double(segment.end) - HALF_RAMP, hz});
            continue;
        }
        for (std::size_t k = 0; k < stable.size(); ++k) {
            double end = double(segment.end) - HALF_RAMP;
            if (k + 1 < stable.size()) {
                const PitchRun& a = stable[k];
                const PitchRun& b = stable[k + 1];
                if (b.first == a.last + 2) {
                    // One half-period partly at each pitch: where the phase
                    // says the change was.
                    double c0 = crossings[a.last + 1], c1 = crossings[a.last + 2];
                    double h1 = a.half_period, h2 = b.half_period;
                    end = (1.0 - c1 / h2 + c0 / h1) / (1.0 / h1 - 1.0 / h2);
                    end = std::clamp(end, c0, c1);
                } else {
                    end = (crossings[a.last + 1] + crossings[b.first]) / 2;
                }
            }
            tones.push_back(RecordedTone{start, end, sample_rate / (2 * stable[k].half_period)});
            start = end;
        }
    }
    return tones;
}

}  // namespace kroupel::testing
