#include "frontends/audio/tone_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/melody.h"
#include "support/recorded_tones.h"

namespace kroupel {
namespace {

using testing::find_recorded_tones;
using testing::RecordedTone;

constexpr std::int64_t BUFFER_FRAMES = 240;

// A sound card on its own clock: it takes a buffer from the queue every
// 5 ms of its clock, which runs `drift` faster (< 0: slower) than the
// program's, and plays silence where the queue has run dry.
struct SimulatedCard {
    explicit SimulatedCard(double drift) : buffer_us(5000.0 / (1.0 + drift)) {}

    double buffer_us;
    double next_take_us = 0;
    bool taking = true;
    std::vector<std::int16_t> queue;
    std::size_t queue_head = 0;
    std::vector<std::int16_t> played;
    std::int64_t starved_frames = 0;

    std::int64_t level() const { return std::int64_t(queue.size() - queue_head); }
    void add(const std::vector<std::int16_t>& samples) {
        queue.insert(queue.end(), samples.begin(), samples.end());
    }
    void clear() { queue.clear(), queue_head = 0; }

    void run_until(double now_us) {
        while (next_take_us <= now_us) {
            if (taking) {
                std::int64_t taken = std::min(level(), BUFFER_FRAMES);
                auto from = queue.begin() + std::ptrdiff_t(queue_head);
                played.insert(played.end(), from, from + taken);
                played.insert(played.end(), std::size_t(BUFFER_FRAMES - taken), 0);
                starved_frames += BUFFER_FRAMES - taken;
                queue_head += std::size_t(taken);
                if (queue_head == queue.size()) clear();
            }
            next_take_us += buffer_us;
        }
    }
    // When a played frame was heard, on the program's clock.
    double heard_us(double frame) const { return frame * buffer_us / BUFFER_FRAMES; }
};

struct Call {
    std::int64_t at_us;  // the time stamp
    unsigned hz;
};

struct AskedTone {
    std::int64_t at_us, length_us;
    unsigned hz;
};

// The program: tone calls reach the stream up to 4.9 ms after their time
// stamps, and it is serviced every 2 ms, give or take service_jitter_us / 2.
struct SimulatedProgram {
    std::int64_t service_jitter_us = 0;
    ToneStream stream;
    std::vector<Call> calls;
    std::size_t next_call = 0;
    std::int64_t now_us = 0;
    std::uint32_t noise = 1;

    std::int64_t jitter(std::int64_t range_us) {
        noise = noise * 1103515245u + 12345u;
        return std::int64_t((noise >> 8) % std::uint32_t(range_us));
    }

    void start(SimulatedCard& card) {
        std::vector<std::int16_t> out;
        start_tone_stream(stream, now_us, BUFFER_FRAMES, out);
        card.add(out);
    }

    void service(SimulatedCard& card) {
        card.run_until(double(now_us));
        while (next_call < calls.size() && calls[next_call].at_us + jitter(4900) <= now_us) {
            add_tone_event(stream, calls[next_call].at_us, calls[next_call].hz);
            ++next_call;
        }
        if (note_queue_level(stream, now_us, card.level())) {
            card.clear();
            start(card);
        }
        std::vector<std::int16_t> out;
        render_tone_stream(stream, now_us, out);
        card.add(out);
    }

    void run(SimulatedCard& card, std::int64_t until_us) {
        while (now_us < until_us) {
            service(card);
            now_us += SERVICE_INTERVAL_US - service_jitter_us / 2;
            if (service_jitter_us > 0) now_us += jitter(service_jitter_us);
        }
    }
};

std::vector<Call> calls_for(const std::vector<AskedTone>& tones) {
    std::vector<Call> calls;
    for (const AskedTone& tone : tones) {
        calls.push_back({tone.at_us, tone.hz});
        calls.push_back({tone.at_us + tone.length_us, 0});
    }
    return calls;
}

// The first half of the title tune, then the death tune: every kind of tone
// the game plays, with 10 ms gaps and without any; 16 s in all.
std::vector<Call> tune_and_death_tune(std::vector<AskedTone>& asked, std::int64_t& end_us) {
    std::vector<Call> calls;
    std::int64_t t = 50'000;
    for (int note = 1; note <= MELODY_LENGTH / 2; ++note) {
        std::int64_t length = std::int64_t(MELODY_DURATIONS[note]) * 1000;
        asked.push_back({t, length, MELODY_FREQUENCIES[note]});
        calls.push_back({t, MELODY_FREQUENCIES[note]});
        calls.push_back({t + length, 0});
        t += length + MELODY_GAP_MS * 1000;
    }
    t += 300'000;
    for (unsigned hz : {500u, 400u, 300u, 200u}) {
        asked.push_back({t, 500'000, hz});
        calls.push_back({t, hz});
        t += 500'000;
    }
    calls.push_back({t, 0});
    end_us = t + 300'000;
    return calls;
}

struct Heard {
    double latency_us;  // from the time stamp to the card playing it
    double length_us;
};

std::vector<Heard> compare(const SimulatedCard& card, const std::vector<AskedTone>& asked) {
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    EXPECT_EQ(found.size(), asked.size());
    std::vector<Heard> heard;
    for (std::size_t i = 0; i < std::min(found.size(), asked.size()); ++i) {
        EXPECT_NEAR(found[i].hz, asked[i].hz, asked[i].hz * 0.005) << i;
        double start = card.heard_us(found[i].start_frame);
        heard.push_back({start - double(asked[i].at_us),
                         card.heard_us(found[i].end_frame) - card.heard_us(found[i].start_frame)});
    }
    return heard;
}

TEST(ToneStream, EdgesLandAtTheirTimeStampsAfterAFixedLatency) {
    SimulatedCard card(0.0);
    SimulatedProgram program;
    std::vector<AskedTone> asked = {{20'000, 10'000, 440},  {45'000, 30'000, 740},
                                    {75'000, 40'000, 300},  {135'000, 3'000, 523},
                                    {140'000, 20'000, 200}, {163'000, 500'000, 349}};
    program.calls = calls_for(asked);
    // 740 Hz runs into 300 Hz: stop and start share a time stamp.
    program.start(card);
    program.run(card, 800'000);
    std::vector<Heard> heard = compare(card, asked);
    ASSERT_EQ(heard.size(), asked.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(heard[i].latency_us, heard[0].latency_us, 42);  // two frames
        EXPECT_NEAR(heard[i].length_us, double(asked[i].length_us), 42);
    }
    EXPECT_GE(heard[0].latency_us, double(HOLDBACK_US));
    EXPECT_LE(heard[0].latency_us, 20'000);
    EXPECT_EQ(card.starved_frames, 0);
}

TEST(ToneStream, LatencyStaysPutWhileTheClocksDriftApart) {
    // 2 % of drift (SDL's disk driver) for 16 s moves the clocks as far apart
    // (320 ms) as a sound card 90 parts per million off does in an hour.
    for (double drift : {0.0001, 0.02, -0.02}) {
        SCOPED_TRACE(drift);
        SimulatedCard card(drift);
        SimulatedProgram program;
        program.service_jitter_us = 1000;
        std::vector<AskedTone> asked;
        std::int64_t end_us = 0;
        program.calls = tune_and_death_tune(asked, end_us);
        program.start(card);
        program.run(card, end_us);
        std::vector<Heard> heard = compare(card, asked);
        ASSERT_EQ(heard.size(), asked.size());
        double lowest = 1e9, highest = 0;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            lowest = std::min(lowest, heard[i].latency_us);
            highest = std::max(highest, heard[i].latency_us);
            // A tone lasts as long as held, by the card's clock, give or take
            // a correction of the latency made while it sounds.
            double slack = std::abs(drift) * 1.05 * double(asked[i].length_us) + 100;
            EXPECT_NEAR(heard[i].length_us, double(asked[i].length_us), slack) << i;
        }
        // At most: held back, the queue's target, a buffer, the latest
        // service, what a tone lets drift before it is corrected in it, what
        // drifts over a window of the level, and a millisecond for rounding.
        double frame_us = 1e6 / SAMPLE_RATE;
        double most = double(HOLDBACK_US) + double(LEVEL_TARGET_FRAMES + BUFFER_FRAMES) * frame_us +
                      2500 + double(SPREAD_IN_TONE_FRAMES) * frame_us +
                      std::abs(drift) * double(SPREAD_IN_TONE_AFTER_US + LEVEL_WINDOW_US) + 1000;
        EXPECT_GE(lowest, double(HOLDBACK_US));
        EXPECT_LE(highest, most);
        EXPECT_LE(highest - lowest, std::abs(drift) > 0.001 ? 9'000 : 1'500);
        EXPECT_EQ(card.starved_frames, 0);
    }
}

TEST(ToneStream, AStalledProgramLeavesAGapButNoLastingChange) {
    SimulatedCard card(0.0);
    SimulatedProgram program;
    std::vector<AskedTone> asked = {{20'000, 100'000, 440}, {400'000, 100'000, 440}};
    program.calls = calls_for(asked);
    program.start(card);
    program.run(card, 60'000);
    program.now_us += 30'000;  // busy elsewhere: the card runs dry
    program.run(card, 700'000);
    EXPECT_GT(card.starved_frames, 0);
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), 3u);  // the first tone, broken by the gap
    double first_latency = card.heard_us(found[0].start_frame) - 20'000;
    double last_latency = card.heard_us(found[2].start_frame) - 400'000;
    EXPECT_NEAR(last_latency, first_latency, 1'000);
    EXPECT_NEAR(found[2].length_frames(), 100 * SAMPLE_RATE / 1000, 1.0);
}

TEST(ToneStream, ALateServiceDoesNotStretchAShortTone) {
    // The queue runs low because the program was late, not because the card
    // is fast: the click keeps its length, wherever the lateness falls
    // against the card's buffers, unless the card ran dry (which cuts it).
    for (std::int64_t phase_us = 0; phase_us < 5000; phase_us += 500) {
        for (std::int64_t late_us = 0; late_us <= 6000; late_us += 500) {
            SCOPED_TRACE(::testing::Message() << phase_us << " " << late_us);
            SimulatedCard card(0.0);
            card.next_take_us = double(phase_us);
            SimulatedProgram program;
            program.calls = {{100'000, 200}, {110'000, 0}};
            program.start(card);
            program.run(card, 104'000);
            program.now_us += late_us;
            program.run(card, 300'000);
            if (card.starved_frames > 0) continue;
            std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_NEAR(found[0].length_frames(), 10 * SAMPLE_RATE / 1000, 1.0);
        }
    }
}

TEST(ToneStream, ACorrectionBegunInALongToneDoesNotReachTheNextShortOne) {
    // The card stops for 4 ms late in a 300 ms tone: the latency that grew
    // is taken back thinly in that tone and then in the gap, never in the
    // 40 ms tone after it.
    SimulatedCard card(0.0);
    SimulatedProgram program;
    std::vector<AskedTone> asked = {{20'000, 300'000, 440}, {330'000, 40'000, 523}};
    program.calls = calls_for(asked);
    program.start(card);
    program.run(card, 250'000);
    card.next_take_us += 4000;
    program.run(card, 600'000);
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_LT(found[0].length_frames(), 300 * SAMPLE_RATE / 1000);
    EXPECT_NEAR(found[1].length_frames(), 40 * SAMPLE_RATE / 1000, 1.0);
}

TEST(ToneStream, TimeStampOlderThanTheSamplesMadeTakesEffectAtOnce) {
    SimulatedCard card(0.0);
    SimulatedProgram program;
    program.start(card);
    program.run(card, 100'000);
    // 20 ms late, where samples are made up to 7 ms ago (held back 5 ms at the
    // service 2 ms ago): the tone sounds from there on, 47 ms long.
    add_tone_event(program.stream, program.now_us - 20'000, 440);
    add_tone_event(program.stream, program.now_us + 40'000, 0);
    program.run(card, 300'000);
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].length_frames(), 47 * SAMPLE_RATE / 1000, 1.0);
}

TEST(ToneStream, IdleOnlyAfterAStretchOfSilenceWithNothingToCome) {
    // Longer than the silence between two clicks of the slowest game step.
    static_assert(IDLE_AFTER_US > 280'000);
    SimulatedCard card(0.0);
    SimulatedProgram program;
    program.calls = {{10'000, 440}};
    program.start(card);
    program.run(card, 3'000'000);
    EXPECT_FALSE(tone_stream_idle(program.stream));  // a tone held for ever
    program.calls.push_back({3'000'000, 0});
    program.run(card, 3'000'000 + IDLE_AFTER_US - 100'000);
    EXPECT_FALSE(tone_stream_idle(program.stream));
    program.run(card, 3'000'000 + IDLE_AFTER_US + 100'000);
    EXPECT_TRUE(tone_stream_idle(program.stream));
    add_tone_event(program.stream, program.now_us, 0);
    EXPECT_FALSE(tone_stream_idle(program.stream));
}

TEST(ToneStream, FeedingStartsAgainWithTheToneTheProgramHolds) {
    // The device stopped (or the program paused): what was queued is gone,
    // and the tone still held sounds again, ramped up, from the new start.
    SimulatedCard card(0.0);
    SimulatedProgram program;
    program.calls = {{10'000, 523}};
    program.start(card);
    program.run(card, 100'000);
    fold_tone_stream(program.stream);
    EXPECT_EQ(tone_stream_hz(program.stream), 523u);
    card.clear();
    program.start(card);
    program.calls.push_back({200'000, 0});
    program.run(card, 400'000);
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[1].hz, 523, 2);
    EXPECT_NEAR(card.heard_us(found[1].end_frame) - card.heard_us(found[0].start_frame), 190'000,
                15'000);
}

TEST(ToneStream, ACardThatStopsTakingSamplesIsNotFedForEver) {
    SimulatedCard card(0.0);
    SimulatedProgram program;
    program.calls = {{10'000, 440}};
    program.start(card);
    program.run(card, 100'000);
    card.taking = false;
    std::int64_t most = 0;
    while (program.now_us < 1'000'000) {
        program.service(card);
        most = std::max(most, card.level());
        program.now_us += 2000;
    }
    EXPECT_LE(most, SAMPLE_RATE / 20 + BUFFER_FRAMES);
    EXPECT_EQ(tone_stream_hz(program.stream), 440u);
}

}  // namespace
}  // namespace kroupel
