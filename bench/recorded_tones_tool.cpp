// The tones, and the hard cuts, in a recording of the speaker: 16-bit
// little-endian mono samples, as SDL's disk driver and parecord write them.
// The benchmarks use it so that they find tones exactly as the tests do.
//
//     recorded_tones_tool FILE [RATE]
//
// prints "tone START_FRAME END_FRAME HZ" for each tone, "cut FRAME" for each
// loud sample followed by exact silence (a sound broken off, not ramped
// down), and "frames N" and "peak P".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "frontends/audio/square_wave.h"
#include "support/recorded_tones.h"

namespace {

// A ramp ends in samples of a few per cent of the peak; a cut, in a sample
// near it. Silence is this many exact zeros in a row (a crossing of the
// wave rounds to zero once at most).
constexpr int CUT_FROM_PEAK_DIVISOR = 4;
constexpr std::size_t SILENCE_SAMPLES = 3;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: recorded_tones_tool FILE [RATE]\n");
        return 2;
    }
    int rate = argc > 2 ? std::atoi(argv[2]) : kroupel::SAMPLE_RATE;
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));

    int peak = 0;
    for (std::int16_t x : samples) peak = std::max(peak, std::abs(int(x)));
    std::printf("frames %zu\npeak %d\n", samples.size(), peak);
    for (const auto& tone : kroupel::testing::find_recorded_tones(samples, rate))
        std::printf("tone %.2f %.2f %.2f\n", tone.start_frame, tone.end_frame, tone.hz);
    for (std::size_t n = 0; n + SILENCE_SAMPLES < samples.size(); ++n) {
        if (peak == 0 || std::abs(int(samples[n])) < peak / CUT_FROM_PEAK_DIVISOR) continue;
        bool silence = true;
        for (std::size_t k = 1; k <= SILENCE_SAMPLES; ++k) silence = silence && samples[n + k] == 0;
        if (silence) std::printf("cut %zu\n", n);
    }
    return 0;
}
