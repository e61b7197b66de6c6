#include "frontends/audio/tone_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "console/melody.h"
#include "support/recorded_tones.h"

namespace kroupel {
namespace {

using testing::find_recorded_tones;
using testing::RecordedTone;

constexpr std::int64_t BUFFER_FRAMES = 1024;

struct AskedTone {
    std::int64_t at_us, length_us;
    unsigned hz;
};

// A tone call: its time stamp, and when the audio thread can first see it.
struct Call {
    std::int64_t at_us;
    unsigned hz;
    std::int64_t seen_us;
};

// A sound card on its own clock, which runs `drift` faster (< 0: slower)
// than the program's: it asks the stream for a buffer every 1024 frames of
// its clock, each request up to `late_us` late (the audio thread woke late;
// the card's clock goes on regardless). The program's calls reach the stream
// up to 4.9 ms after their time stamps.
struct SimulatedCard {
    explicit SimulatedCard(double drift = 0.0)
        : buffer_us(1e6 * BUFFER_FRAMES / SAMPLE_RATE / (1.0 + drift)) {}

    double buffer_us;
    double next_us = 0;  // the next request, on the program's clock
    std::int64_t late_us = 0;
    // Requests this much off their time in turn (a sound server's rhythm),
    // while the card plays on at its own steady pace.
    std::vector<std::int64_t> rhythm_us;
    std::size_t beat = 0;
    ToneStream stream;
    std::vector<Call> calls;
    std::size_t next_call = 0;
    std::vector<std::int16_t> played;
    std::vector<double> buffer_played_us;  // when each buffer began to play
    std::uint32_t noise = 1;

    std::int64_t random_below(std::int64_t n) {
        noise = noise * 1103515245u + 12345u;
        return n <= 0 ? 0 : std::int64_t((noise >> 8) % std::uint32_t(n));
    }

    void call(std::int64_t at_us, unsigned hz, std::int64_t seen_us = -1) {
        calls.push_back({at_us, hz, seen_us >= 0 ? seen_us : at_us + random_below(4900)});
    }
    void ask(const std::vector<AskedTone>& tones) {
        for (const AskedTone& tone : tones) {
            call(tone.at_us, tone.hz);
            call(tone.at_us + tone.length_us, 0);
        }
    }

    // One request of the card, at now on the program's clock, for `count`
    // buffers at once (a sound server filling what it holds).
    // The calls the audio thread can see by now go into the stream.
    void take_calls(std::int64_t now_us) {
        while (next_call < calls.size() && calls[next_call].seen_us <= now_us) {
            add_tone_event(stream, calls[next_call].at_us, calls[next_call].hz);
            ++next_call;
        }
    }
    void request(std::int64_t now_us, bool hushed = false, int count = 1) {
        take_calls(now_us);
        std::vector<std::int16_t> buffer(BUFFER_FRAMES * std::size_t(count));
        render_tone_stream(stream, now_us, buffer, hushed);
        for (int i = 0; i < count; ++i) buffer_played_us.push_back(next_us + i * buffer_us);
        played.insert(played.end(), buffer.begin(), buffer.end());
        next_us += (count - 1) * buffer_us;
    }
    // The card drops the buffer it was given last, unplayed.
    void drop_last_buffer() {
        played.resize(played.size() - BUFFER_FRAMES);
        buffer_played_us.pop_back();
        next_us -= buffer_us;
    }

    void run_until(double until_us) {
        while (next_us < until_us) {
            std::int64_t off = rhythm_us.empty() ? 0 : rhythm_us[beat++ % rhythm_us.size()];
            request(std::int64_t(next_us) + off + random_below(late_us));
            next_us += buffer_us;
        }
    }
    // The card plays nothing from now for `us` (it, or the whole process,
    // stood still); it asks again on its own schedule afterwards.
    void stand_still(double us) { next_us += us; }

    // The phase of the wave (0 up to 1 of its period) at a rising zero
    // crossing after `frame`, read as the program's time it was heard at
    // less `latency_us`, from a tone that began at `from_us`.
    double phase_after(std::size_t frame, double latency_us, std::int64_t from_us, unsigned hz) const {
        while (frame + 1 < played.size() && !(played[frame] < 0 && played[frame + 1] >= 0)) ++frame;
        double a = played[frame], b = played[frame + 1];
        double crossing = double(frame) + a / (a - b);
        double periods = (heard_us(crossing) - latency_us - double(from_us)) * hz / 1e6;
        return periods - std::floor(periods);
    }

    // When a played frame was heard, on the program's clock.
    double heard_us(double frame) const {
        auto buffer = std::size_t(std::max(0.0, frame) / BUFFER_FRAMES);
        buffer = std::min(buffer, buffer_played_us.size() - 1);
        return buffer_played_us[buffer] +
               (frame - double(buffer * BUFFER_FRAMES)) * buffer_us / BUFFER_FRAMES;
    }
};

struct Heard {
    double latency_us;  // from the time stamp to the card playing it
    double length_us;   // as heard, by the card's clock
};

std::vector<Heard> compare(const SimulatedCard& card, const std::vector<AskedTone>& asked) {
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    EXPECT_EQ(found.size(), asked.size());
    std::vector<Heard> heard;
    for (std::size_t i = 0; i < std::min(found.size(), asked.size()); ++i) {
        EXPECT_NEAR(found[i].hz, asked[i].hz, asked[i].hz * 0.005) << i;
        double start = card.heard_us(found[i].start_frame);
        heard.push_back({start - double(asked[i].at_us), card.heard_us(found[i].end_frame) - start});
    }
    return heard;
}

// The title's slide (80 tones of 30 ms without gaps; here every other one an
// octave up, so that the pitch changes show in the recording), then the
// first half of the tune (10 ms gaps), then the death tune (four 500 ms
// tones, no gaps): every kind of tone the game plays.
std::vector<AskedTone> slide_tune_and_death_tune(std::int64_t from_us, std::int64_t& end_us) {
    std::vector<AskedTone> asked;
    std::int64_t t = from_us;
    for (unsigned step = 0; step < 80; ++step, t += 30'000) asked.push_back({t, 30'000, (400 + 3 * step) << (step % 2)});
    t += 300'000;
    for (int note = 1; note <= MELODY_LENGTH / 2; ++note) {
        std::int64_t length = std::int64_t(MELODY_DURATIONS[note]) * 1000;
        asked.push_back({t, length, MELODY_FREQUENCIES[note]});
        t += length + MELODY_GAP_MS * 1000;
    }
    t += 300'000;
    for (unsigned hz : {500u, 400u, 300u, 200u}) {
        asked.push_back({t, 500'000, hz});
        t += 500'000;
    }
    end_us = t + 300'000;
    return asked;
}

TEST(ToneStream, EdgesLandAtTheirTimeStampsAfterAFixedSmallLatency) {
    SimulatedCard card;
    card.late_us = 500;
    // 740 Hz runs into 300 Hz: stop and start share a time stamp.
    std::vector<AskedTone> asked = {{200'000, 10'000, 440}, {225'000, 30'000, 740},
                                    {255'000, 40'000, 300}, {315'000, 3'000, 523},
                                    {320'000, 20'000, 200}, {343'000, 500'000, 349}};
    card.ask(asked);
    card.run_until(1'000'000);
    std::vector<Heard> heard = compare(card, asked);
    ASSERT_EQ(heard.size(), asked.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(heard[i].latency_us, heard[0].latency_us, 42);  // two frames
        EXPECT_NEAR(heard[i].length_us, double(asked[i].length_us), 42);
    }
    // Held back, a buffer, the target lead; late requests only add to the lead.
    double buffer_us = card.buffer_us;
    EXPECT_GE(heard[0].latency_us, double(HOLDBACK_US) + buffer_us - 50);
    EXPECT_LE(heard[0].latency_us, double(HOLDBACK_US) + buffer_us + 3000);
}

TEST(ToneStream, LatencyStaysPutWhileTheClocksDriftApart) {
    // 2 % of drift (SDL's disk driver) for 20 s moves the clocks as far apart
    // (400 ms) as a sound card 100 parts per million off does in an hour.
    for (double drift : {0.0001, 0.02, -0.02}) {
        SCOPED_TRACE(drift);
        SimulatedCard card(drift);
        card.late_us = 500;
        std::int64_t end_us = 0;
        std::vector<AskedTone> asked = slide_tune_and_death_tune(100'000, end_us);
        card.ask(asked);
        card.run_until(double(end_us));
        std::vector<Heard> heard = compare(card, asked);  // no tone broken up
        ASSERT_EQ(heard.size(), asked.size());
        // Once the card's rate is known (within the slide), the latency
        // holds still.
        double lowest = 1e9, highest = 0, highest_ever = 0;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            highest_ever = std::max(highest_ever, heard[i].latency_us);
            if (asked[i].at_us >= 2'000'000) {
                lowest = std::min(lowest, heard[i].latency_us);
                highest = std::max(highest, heard[i].latency_us);
            }
            // As long as held, by the card's clock.
            EXPECT_NEAR(heard[i].length_us, double(asked[i].length_us), 1000) << i;
        }
        EXPECT_GE(lowest, double(HOLDBACK_US) + card.buffer_us - 1000);
        EXPECT_LE(highest, 32'000);
        EXPECT_LE(highest_ever, 50'000);
        // Within the follower's dead band.
        EXPECT_LE(highest - lowest, std::abs(drift) > 0.001 ? 3'000 : 1'000);
    }
}

TEST(ToneStream, ToneCallsThatComeLateMoveTheEdgeLaterAndLeaveNoHole) {
    // The program ran late: a tone's stop (or its start) comes 50 ms after
    // its time stamp, after the samples of that time were made. A late stop
    // lengthens the tone; a late start shortens it, starting with a ramp;
    // neither breaks it up nor moves the tones after it.
    for (bool late_start : {false, true}) {
        SCOPED_TRACE(late_start);
        SimulatedCard card;
        card.call(200'000, 440, late_start ? 250'000 : 200'000);
        card.call(300'000, 0, late_start ? 300'000 : 350'000);
        card.call(400'000, 523, 400'000);
        card.call(430'000, 0, 430'000);
        card.run_until(600'000);
        std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
        ASSERT_EQ(found.size(), 2u);
        double ms = found[0].length_frames() / 48;
        if (late_start) {
            EXPECT_LT(ms, 99);
            EXPECT_GT(ms, 50);
        } else {
            EXPECT_GT(ms, 101);
            EXPECT_LT(ms, 150);
        }
        EXPECT_NEAR(found[1].length_frames() / 48, 30, 0.05);
        auto first = std::size_t(found[0].start_frame);
        int steepest = 0;
        for (std::size_t n = first - 5; n < first + 30; ++n)
            steepest = std::max(steepest, std::abs(card.played[n + 1] - card.played[n]));
        EXPECT_LE(steepest, SQUARE_AMPLITUDE / 10);  // ramped up, not switched on
    }
}

TEST(ToneStream, AStalledProgramLeavesTheSpeakerSoundingWhatItWasTold) {
    // The program sets 440 Hz and then does nothing for two seconds: the
    // tone goes on, unbroken, until the stop that comes at last.
    SimulatedCard card;
    card.call(100'000, 440, 100'000);
    card.call(2'100'000, 0, 2'100'000);
    card.call(2'300'000, 523, 2'300'000);
    card.call(2'310'000, 0, 2'310'000);
    card.run_until(2'600'000);
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0].length_frames() / 48, 2000, 0.05);
    EXPECT_NEAR(found[1].length_frames() / 48, 10, 0.05);
    EXPECT_NEAR(card.heard_us(found[1].start_frame) - 2'300'000,
                card.heard_us(found[0].start_frame) - 100'000, 42);
}

// How loud the first samples of a tone are after the silence before it: a
// tone that ramps up starts at a few per cent of its peak, one switched on
// at once near the peak.
int loudest_first_samples(const SimulatedCard& card, double start_frame) {
    // Half-way up the ramp at start_frame: the silence ends before it.
    auto n = std::size_t(std::max(1.0, start_frame + EDGE_RAMP_FRAMES / 2.0));
    while (n > 0 && card.played[n - 1] != 0) --n;
    int loudest = 0;
    for (std::size_t k = n; k < n + 3 && k < card.played.size(); ++k)
        loudest = std::max(loudest, std::abs(int(card.played[k])));
    return loudest;
}

TEST(ToneStream, ADeviceThatOpensLateNeitherStretchesNorReplaysAndStartsAtTheUsualLatency) {
    // The device takes its first samples 150 ms after the slide began. The
    // slide's steps that have been and gone are not played late; the one
    // due then sounds from there, ramped; every tone after it is as long as
    // held, at the latency a device that opened in time has.
    SimulatedCard in_time;
    SimulatedCard late;
    late.next_us = 150'000;
    std::int64_t end_us = 0;
    std::vector<AskedTone> asked = slide_tune_and_death_tune(0, end_us);
    in_time.ask(asked);
    late.ask(asked);
    in_time.run_until(double(end_us));
    late.run_until(double(end_us));

    std::vector<Heard> usual = compare(in_time, asked);
    std::vector<RecordedTone> found = find_recorded_tones(late.played, SAMPLE_RATE);
    // The samples of the first request begin 28 ms before it.
    std::size_t gone = 0;
    while (asked[gone].at_us + asked[gone].length_us < 150'000 - 28'000) ++gone;
    ASSERT_GE(asked.size() - found.size(), gone);
    std::size_t skipped = asked.size() - found.size();
    ASSERT_LE(skipped, gone + 1);
    EXPECT_LE(loudest_first_samples(late, found[0].start_frame), SQUARE_AMPLITUDE / 10);
    for (std::size_t i = 1; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        const AskedTone& tone = asked[skipped + i];
        EXPECT_NEAR(found[i].hz, tone.hz, tone.hz * 0.005);
        double start = late.heard_us(found[i].start_frame);
        EXPECT_NEAR(late.heard_us(found[i].end_frame) - start, double(tone.length_us), 1000);
        // The same, within the follower's dead band.
        EXPECT_NEAR(start - double(tone.at_us), usual[skipped + i].latency_us,
                    FOLLOW_DEAD_BAND_FRAMES * 1e6 / SAMPLE_RATE);
    }
}

TEST(ToneStream, AfterASoundServerStoodStillNothingStaleIsPlayedAndTheToneDueRampsInInPhase) {
    // The server takes buffers for a while, then none for 1.5 s, then goes
    // on. Nothing of the time it stood
    // still is played late; the tone sounding when it goes on ramps up in
    // step with where it would have been; the tones after are whole, at the
    // latency of before.
    SimulatedCard card;
    std::vector<AskedTone> asked = {{100'000, 2'400'000, 440}, {2'600'000, 30'000, 523},
                                    {2'640'000, 300'000, 349}, {2'950'000, 100'000, 392}};
    card.ask(asked);
    card.run_until(600'000);
    std::size_t frozen_at = card.played.size();
    card.stand_still(1'500'000);
    card.run_until(3'300'000);

    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), asked.size() + 1);  // 440 Hz before and after
    double latency = card.heard_us(found[0].start_frame) - 100'000;
    EXPECT_NEAR(found[1].hz, 440, 2);
    EXPECT_GE(found[1].start_frame, double(frozen_at));
    EXPECT_LE(loudest_first_samples(card, found[1].start_frame), SQUARE_AMPLITUDE / 10);
    double before = card.phase_after(std::size_t(found[0].start_frame) + 100, latency, 100'000, 440);
    double after = card.phase_after(std::size_t(found[1].start_frame) + 100, latency, 100'000, 440);
    EXPECT_NEAR(std::remainder(after - before, 1.0), 0, 0.03);
    for (std::size_t i = 1; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        const RecordedTone& tone = found[i + 1];
        EXPECT_NEAR(tone.hz, asked[i].hz, 2);
        double start = card.heard_us(tone.start_frame);
        EXPECT_NEAR(card.heard_us(tone.end_frame) - start, double(asked[i].length_us), 1000);
        EXPECT_NEAR(start - double(asked[i].at_us), latency, 1000);
    }
}

TEST(ToneStream, AfterTheProgramWasStoppedTheInterruptedNoteDoesNotComeBack) {
    // The whole process stops for 2 s while a note sounds (the card too
    // takes nothing meanwhile). When it goes on, the program finds its
    // delay long over: it stops the note and plays the next one, stamped
    // with the time it goes on. The next one is whole and ramped up; not a
    // fragment of the old one is played.
    SimulatedCard card;
    card.call(100'000, 500, 100'000);
    card.run_until(300'000);
    card.stand_still(2'000'000);
    std::int64_t going_on = std::int64_t(card.next_us);
    card.call(going_on + 300, 0, going_on + 300);
    card.call(going_on + 300, 400, going_on + 300);
    card.call(going_on + 100'300, 0, going_on + 100'300);
    card.run_until(double(going_on) + 300'000);
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0].hz, 500, 2);
    EXPECT_NEAR(found[1].hz, 400, 2);
    EXPECT_NEAR(found[1].length_frames() / 48, 100, 0.05);
    EXPECT_LE(loudest_first_samples(card, found[1].start_frame), SQUARE_AMPLITUDE / 10);
}

TEST(ToneStream, AfterTheDeviceDroppedWhatItHeldTheLatencyIsAsBeforeAtOnce) {
    // Moved to another sink, the stream drops what the old one held and
    // starts over: the tone sounding ramps up again in phase, the next
    // tones are whole, at the latency of before.
    SimulatedCard card;
    std::vector<AskedTone> asked = {{100'000, 1'000'000, 440}, {1'200'000, 300'000, 349},
                                    {1'510'000, 100'000, 392}};
    card.ask(asked);
    card.run_until(700'000);
    card.drop_last_buffer();
    restart_tone_stream_after_loss(card.stream);
    card.run_until(2'000'000);
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), asked.size() + 1);
    double latency = card.heard_us(found[0].start_frame) - 100'000;
    EXPECT_LE(loudest_first_samples(card, found[1].start_frame), SQUARE_AMPLITUDE / 10);
    double before = card.phase_after(std::size_t(found[0].start_frame) + 100, latency, 100'000, 440);
    double after = card.phase_after(std::size_t(found[1].start_frame) + 100, latency, 100'000, 440);
    EXPECT_NEAR(std::remainder(after - before, 1.0), 0, 0.03);
    for (std::size_t i = 1; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        double start = card.heard_us(found[i + 1].start_frame);
        EXPECT_NEAR(card.heard_us(found[i + 1].end_frame) - start, double(asked[i].length_us), 1000);
        EXPECT_NEAR(start - double(asked[i].at_us), latency, 1000);
    }
}

TEST(ToneStream, ASoundServersUnevenCallsMoveNeitherLengthsNorGaps) {
    // Callbacks every 18 and 24 ms in turn (and up to 2 ms late besides),
    // from a card that plays at its own even pace: 135 parts per million
    // slow (a real card), or 2 % off either way (a card far off, which the
    // stream still has to follow; in its first second, before its rate is
    // known, a 30 ms step may come out a millisecond long). Once the card's
    // rate is known the latency holds still, so every note and gap is as
    // long as asked, well within a millisecond.
    struct Case {
        double drift;
        std::int64_t known_from_us;  // the card's rate is known
        double within_us;            // each length, and each latency from the one before
    };
    for (Case c : {Case{-0.000135, 0, 350}, Case{0.02, 2'000'000, 500}, Case{-0.02, 2'000'000, 500}}) {
        SCOPED_TRACE(c.drift);
        SimulatedCard card(c.drift);
        card.rhythm_us = {-1700, 1700};
        card.late_us = 2000;
        std::int64_t end_us = 0;
        std::vector<AskedTone> asked = slide_tune_and_death_tune(100'000, end_us);
        card.ask(asked);
        card.run_until(double(end_us));
        std::vector<Heard> heard = compare(card, asked);
        ASSERT_EQ(heard.size(), asked.size());
        for (std::size_t i = 1; i < heard.size(); ++i) {
            if (asked[i - 1].at_us < c.known_from_us) continue;
            SCOPED_TRACE(i);
            EXPECT_NEAR(heard[i].length_us, double(asked[i].length_us), c.within_us);
            EXPECT_NEAR(heard[i].latency_us, heard[i - 1].latency_us, c.within_us);
        }
    }
}

TEST(ToneStream, TheFirstToneIsHeardWhenTheDeviceStartsInTime) {
    SimulatedCard card;
    card.next_us = 10'000;
    card.call(12'000, 400, 12'000);
    card.call(42'000, 0, 42'000);
    card.run_until(200'000);
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].hz, 400, 2);
    EXPECT_NEAR(found[0].length_frames() / 48, 30, 0.05);
}

TEST(ToneStream, IdleSoonAfterTheLastToneButNotInTheTunesGaps) {
    // Longer than the gaps within the tune, shorter than a game step's
    // silence after its 10 ms click.
    static_assert(IDLE_AFTER_US > 2 * MELODY_GAP_MS * 1000 / 2 && IDLE_AFTER_US <= 50'000);
    SimulatedCard card;
    card.call(10'000, 440, 10'000);
    card.run_until(3'000'000);
    EXPECT_FALSE(tone_stream_idle(card.stream));  // a tone held for ever
    card.call(3'000'000, 0, 3'000'000);
    card.run_until(3'000'000 + 10'000);
    EXPECT_FALSE(tone_stream_idle(card.stream));
    card.run_until(3'000'000 + IDLE_AFTER_US + 60'000);
    EXPECT_TRUE(tone_stream_idle(card.stream));
    add_tone_event(card.stream, std::int64_t(card.next_us), 0);
    EXPECT_FALSE(tone_stream_idle(card.stream));
}

TEST(ToneStream, AfterTheDeviceSleptTheNextClickKeepsItsLength) {
    // The device sleeps after a second of silence and wakes for the click:
    // its requests stop for five seconds and start again a moment later.
    SimulatedCard card;
    card.call(100'000, 200, 100'000);
    card.call(110'000, 0, 110'000);
    card.run_until(1'200'000);
    ASSERT_TRUE(tone_stream_idle(card.stream));
    card.call(6'000'000, 200, 6'000'000);
    card.call(6'010'000, 0, 6'010'000);
    card.next_us = 6'000'300;
    restart_tone_stream(card.stream);
    card.run_until(6'300'000);
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[1].length_frames() / 48, 10, 0.05);
    double first_latency = card.heard_us(found[0].start_frame) - 100'000;
    EXPECT_NEAR(card.heard_us(found[1].start_frame) - 6'000'000, first_latency, 1500);
}

TEST(ToneStream, AfterTheDeviceSleptBrieflyTheGapBeforeTheNextToneKeepsItsLength) {
    // A 20 ms tone, silence, then the next: the device sleeps as soon as it
    // may and wakes on the next tone's call, which comes at its time
    // stamp. However soon it comes, the silence between is as long as asked.
    for (std::int64_t gap_us : {25'000, 35'000, 45'000, 55'000, 65'000, 100'000}) {
        SCOPED_TRACE(gap_us);
        SimulatedCard card;
        card.call(100'000, 440, 100'000);
        card.call(120'000, 0, 120'000);
        std::int64_t next = 120'000 + gap_us;
        card.run_until(120'000);
        while (!tone_stream_idle(card.stream) && card.next_us < double(next)) card.run_until(card.next_us + 1);
        if (tone_stream_idle(card.stream)) {
            // Asleep: the card asks again when the call wakes it.
            card.next_us = std::max(card.next_us, double(next) + 300);
            restart_tone_stream(card.stream);
        }
        card.call(next, 523, next);
        card.call(next + 20'000, 0, next + 20'000);
        card.run_until(double(next) + 200'000);
        std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
        ASSERT_EQ(found.size(), 2u);
        double heard_gap = card.heard_us(found[1].start_frame) - card.heard_us(found[0].end_frame);
        EXPECT_NEAR(heard_gap, double(gap_us), 1000);
        EXPECT_NEAR(found[1].length_frames() / 48, 20, 0.05);
    }
}

TEST(ToneStream, AnOutputThatSleepsBeforeSilentBuffersKeepsTheTunesGapsAndTheClicks) {
    // The output looks before each request: when the buffer would be
    // silence it may sleep through, it sleeps until the next call wakes it.
    // The tune's first notes (10 ms gaps), then a game's step clicks.
    SimulatedCard card;
    std::int64_t at = 100'000;
    for (int note = 1; note <= 14; ++note) {
        card.ask({{at, MELODY_DURATIONS[note] * 1000, MELODY_FREQUENCIES[note]}});
        at += (MELODY_DURATIONS[note] + MELODY_GAP_MS) * 1000;
    }
    std::int64_t tune_end = at;
    at += 400'000;
    constexpr int CLICKS = 6;
    for (int i = 0; i < CLICKS; ++i) card.ask({{at + i * 280'000, 10'000, 400}});

    std::vector<int> requests_after_sleep{0};
    std::vector<double> slept_at;
    while (card.next_call < card.calls.size() || !tone_stream_idle(card.stream)) {
        auto now = std::int64_t(card.next_us);
        card.take_calls(now);
        if (tone_stream_idle_at(card.stream, now)) {
            if (card.next_call == card.calls.size()) break;
            slept_at.push_back(card.next_us);
            card.next_us = std::max(card.next_us, double(card.calls[card.next_call].seen_us) + 300);
            restart_tone_stream(card.stream);
            requests_after_sleep.push_back(0);
            continue;
        }
        card.request(now);
        ++requests_after_sleep.back();
        card.next_us += card.buffer_us;
    }

    // Asleep before the tune, never within it; asleep before each click,
    // woken for two buffers only: the wake's and the click's.
    std::vector<std::size_t> before_clicks;
    for (std::size_t i = 0; i < slept_at.size(); ++i) {
        EXPECT_FALSE(slept_at[i] > 100'000 && slept_at[i] < double(tune_end)) << slept_at[i];
        if (slept_at[i] >= double(tune_end)) before_clicks.push_back(i);
    }
    ASSERT_EQ(before_clicks.size(), std::size_t(CLICKS));
    for (std::size_t i : before_clicks) EXPECT_LE(requests_after_sleep[i + 1], 2) << slept_at[i];

    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), std::size_t(14 + CLICKS));
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        bool click = i >= 14;
        EXPECT_NEAR(found[i].length_frames() / 48, click ? 10 : MELODY_DURATIONS[i + 1], 1.0);
        if (i == 0 || i == 14) continue;
        double gap_ms = (card.heard_us(found[i].start_frame) - card.heard_us(found[i - 1].end_frame)) / 1000;
        EXPECT_NEAR(gap_ms, click ? 270 : MELODY_GAP_MS, 1.0);
    }
}

TEST(ToneStream, WhileTheProgramsTimeStandsStillTheToneFadesAndComesBack) {
    // 523 Hz held; the program's clock stands still at 300 ms for half a
    // second (the device goes on asking), then runs on until the stop.
    SimulatedCard card;
    card.call(100'000, 523, 100'000);
    card.run_until(300'000);
    double still_from = card.next_us;
    while (card.next_us < still_from + 500'000) {
        card.request(300'000, true);
        card.next_us += card.buffer_us;
    }
    std::size_t hushed_end = card.played.size();
    // The clock reads 300 ms again; everything after is 500 ms later.
    std::int64_t shift = std::int64_t(card.next_us - still_from);
    card.call(400'000, 0, 400'000);
    while (card.next_us < still_from + 800'000) {
        card.request(std::int64_t(card.next_us) - shift);
        card.next_us += card.buffer_us;
    }
    std::vector<RecordedTone> found = find_recorded_tones(card.played, SAMPLE_RATE);
    ASSERT_EQ(found.size(), 2u);
    for (const RecordedTone& tone : found) EXPECT_NEAR(tone.hz, 523, 2);
    // 200 ms before it stood still and 100 ms after, as the program's clock
    // counts them.
    EXPECT_NEAR((found[0].length_frames() + found[1].length_frames()) / 48, 300, 0.1);
    // Silent in the time between, after the fade.
    auto fade_end = std::size_t(found[0].end_frame) + EDGE_RAMP_FRAMES;
    ASSERT_LT(fade_end, hushed_end);
    for (std::size_t n = fade_end; n < hushed_end; ++n) ASSERT_EQ(card.played[n], 0) << n;
}

}  // namespace
}  // namespace kroupel
