#include "frontends/audio/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "support/recorded_tones.h"

namespace kroupel {
namespace {

using testing::find_recorded_tones;

std::vector<std::int16_t> render(std::vector<ToneEdge> edges, std::int64_t frames) {
    std::vector<std::int16_t> out(std::size_t(frames), 1234);
    SquareWave wave;
    render_square_wave(wave, edges, 0, out);
    return out;
}

TEST(SquareWave, ToneSoundsExactlyAsLongAsHeldAtItsPitch) {
    struct Case {
        unsigned hz;
        std::int64_t on, off;
    };
    // 800 and 400 Hz have periods of whole frames, where rounding once put
    // a spike of twice the amplitude into every period.
    for (Case c : {Case{440, 100, 580}, Case{740, 1000, 1960}, Case{200, 37, 24037},
                   Case{523, 5, 4805}, Case{800, 0, 9600}, Case{400, 11, 9611}}) {
        SCOPED_TRACE(c.hz);
        std::vector<std::int16_t> out = render({{c.on, c.hz}, {c.off, 0}}, c.off + 2000);
        auto tones = find_recorded_tones(out, SAMPLE_RATE);
        ASSERT_EQ(tones.size(), 1u);
        EXPECT_NEAR(tones[0].start_frame, double(c.on), 1.0);
        EXPECT_NEAR(tones[0].length_frames(), double(c.off - c.on), 1.0);
        EXPECT_NEAR(tones[0].hz, c.hz, c.hz * 0.002);
        // Nothing before the edge, nothing once the ramp down is over.
        for (std::int64_t n = 0; n < c.on; ++n) ASSERT_EQ(out[std::size_t(n)], 0) << n;
        for (std::size_t n = std::size_t(c.off + EDGE_RAMP_FRAMES); n < out.size(); ++n)
            ASSERT_EQ(out[n], 0) << n;
        for (std::int16_t x : out) ASSERT_LE(std::abs(x), SQUARE_AMPLITUDE);
    }
}

TEST(SquareWave, PeaksAtAboutMinus20DecibelsOfFullScale) {
    std::vector<std::int16_t> out = render({{0, 300}, {2000, 637}}, SAMPLE_RATE / 10);
    int peak = 0;
    for (std::int16_t x : out) peak = std::max(peak, std::abs(int(x)));
    EXPECT_NEAR(20 * std::log10(peak / 32767.0), -20.0, 0.3);
}

TEST(SquareWave, StartAndStopRampSmoothly) {
    // 740 Hz from frame 100 crosses zero every 32.4 frames; the stop at 1074
    // comes just after a crossing, so that both ramps show the envelope alone.
    constexpr std::size_t ON = 100, OFF = 1074;
    std::vector<std::int16_t> out = render({{ON, 740}, {OFF, 0}}, 1300);
    int steepest_ramp = 0, steepest_crossing = 0;
    for (std::size_t n = 1; n < out.size(); ++n) {
        int step = std::abs(out[n] - out[n - 1]);
        if ((n > ON && n <= ON + EDGE_RAMP_FRAMES) || (n > OFF && n <= OFF + EDGE_RAMP_FRAMES))
            steepest_ramp = std::max(steepest_ramp, step);
        else
            steepest_crossing = std::max(steepest_crossing, step);
    }
    // A raised cosine over 24 frames rises by at most pi/48 of the amplitude a frame.
    EXPECT_LE(steepest_ramp, int(SQUARE_AMPLITUDE * std::numbers::pi / 48) + 2);
    EXPECT_GT(steepest_crossing, SQUARE_AMPLITUDE / 2);
}

TEST(SquareWave, PitchChangeKeepsLevelAndPhase) {
    // A new pitch while sounding, and a stop and start at the same frame (the
    // program's stop and next start carry the same time stamp), both change
    // the pitch without a dip or a jump.
    struct Case {
        std::vector<ToneEdge> edges;
    };
    for (const Case& c : {Case{{{0, 500}, {24000, 400}, {48000, 0}}},
                          Case{{{0, 500}, {24000, 0}, {24000, 400}, {48000, 0}}}}) {
        std::vector<std::int16_t> out = render(c.edges, 50000);
        auto tones = find_recorded_tones(out, SAMPLE_RATE);
        ASSERT_EQ(tones.size(), 2u);
        EXPECT_NEAR(tones[0].hz, 500, 1);
        EXPECT_NEAR(tones[1].hz, 400, 1);
        EXPECT_NEAR(tones[0].end_frame, 24000, 1.0);
        EXPECT_NEAR(tones[1].end_frame, 48000, 1.0);
        for (std::size_t n = 1000; n < 47000; ++n) {
            // Off a crossing the wave stays at full amplitude.
            if (std::abs(out[n]) < SQUARE_AMPLITUDE / 2) {
                ASSERT_GE(std::abs(out[n + 1] - out[n - 1]), SQUARE_AMPLITUDE / 2) << n;
            }
        }
    }
}

TEST(SquareWave, RenderingInPiecesGivesTheSameSamples) {
    std::vector<ToneEdge> edges = {{50, 440}, {530, 0}, {1490, 740}, {2450, 0}, {2450, 523},
                                   {3000, 200}, {5000, 0}};
    std::vector<std::int16_t> whole = render(edges, 6000);
    std::vector<std::int16_t> pieces(6000);
    SquareWave wave;
    std::size_t first = 0, next_edge = 0, size = 1;
    while (first < pieces.size()) {
        std::size_t end = std::min(pieces.size(), first + size);
        std::vector<ToneEdge> inside;
        while (next_edge < edges.size() && edges[next_edge].frame < std::int64_t(end))
            inside.push_back(edges[next_edge++]);
        render_square_wave(wave, inside, std::int64_t(first),
                           std::span<std::int16_t>(pieces).subspan(first, end - first));
        first = end;
        size = size * 7 % 97 + 1;
    }
    EXPECT_EQ(pieces, whole);
    EXPECT_TRUE(square_wave_silent(wave));
}

TEST(SquareWave, LateEdgeTakesEffectAtTheFirstFrame) {
    SquareWave wave;
    std::vector<std::int16_t> out(1000);
    std::vector<ToneEdge> edges = {{-300, 440}};
    render_square_wave(wave, edges, 5000, out);
    auto tones = find_recorded_tones(out, SAMPLE_RATE);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].start_frame, 0, 1.0);
    EXPECT_EQ(wave.hz, 440u);
}

// The size of the component at hz in one second of samples, relative to
// full scale (a whole number of cycles of every component fits in a second).
double level_at(const std::vector<std::int16_t>& second, double hz) {
    double re = 0, im = 0;
    for (std::size_t n = 0; n < second.size(); ++n) {
        double angle = 2 * std::numbers::pi * hz * double(n) / SAMPLE_RATE;
        re += second[n] * std::cos(angle);
        im += second[n] * std::sin(angle);
    }
    return 2 * std::hypot(re, im) / double(second.size()) / 32768.0;
}

TEST(SquareWave, HarmonicsDoNotFoldBackAsAudibleWhistles) {
    // A naive square at 740 Hz puts its 63rd and 65th harmonics back at
    // 1380 Hz and 100 Hz, 36 dB under the tone; band-limited, all such
    // fold-backs below 5 kHz stay far lower.
    constexpr unsigned HZ = 740;
    std::vector<std::int16_t> out = render({{0, HZ}}, 2 * SAMPLE_RATE);
    std::vector<std::int16_t> second(out.begin() + SAMPLE_RATE / 2,
                                     out.begin() + SAMPLE_RATE / 2 + SAMPLE_RATE);
    double fundamental = level_at(second, HZ);
    EXPECT_NEAR(fundamental, 4 / std::numbers::pi * SQUARE_AMPLITUDE / 32768.0, 0.01);
    double worst = 0;
    for (unsigned harmonic = 33; harmonic < 700; harmonic += 2) {
        long folded = long(harmonic * HZ) % SAMPLE_RATE;
        if (folded > SAMPLE_RATE / 2) folded = SAMPLE_RATE - folded;
        if (folded > 5000 || folded % HZ == 0) continue;
        worst = std::max(worst, level_at(second, double(folded)));
    }
    EXPECT_LT(20 * std::log10(worst / fundamental), -60.0);
}

}  // namespace
}  // namespace kroupel
