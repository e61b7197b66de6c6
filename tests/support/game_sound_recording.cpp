#include "game_sound_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "console/melody.h"
#include "frontends/audio/square_wave.h"
#include "recorded_tones.h"

namespace kroupel::testing {

namespace {

// The game's step click.
constexpr double CLICK_HZ = 400;
constexpr double CLICK_MS = 10;
// The disk driver writes through a stdio buffer of this size: a program
// ended by a signal leaves up to this much of what it played unwritten.
constexpr std::size_t UNWRITTEN_AT_MOST_FRAMES = 4096 / sizeof(std::int16_t);

bool near_pitch(double found, double asked) { return std::abs(found - asked) <= asked * 0.008; }

}  // namespace

std::vector<std::string> disk_sound_environment(const std::string& path) {
    return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + path};
}

std::vector<std::int16_t> read_sound_recording(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
    return samples;
}

bool wait_for_recorded_ms(const std::string& path, int ms, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    const long wanted = long(ms) * SAMPLE_RATE / 1000 * long(sizeof(std::int16_t));
    for (;;) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && long(info.st_size) >= wanted) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void expect_tune_start_and_step_clicks(const std::vector<std::int16_t>& samples, int least_notes,
                                       int least_clicks) {
    std::vector<RecordedTone> found = find_recorded_tones(samples, SAMPLE_RATE);
    while (!found.empty() && found.back().end_frame + double(UNWRITTEN_AT_MOST_FRAMES) > double(samples.size()))
        found.pop_back();
    // The slide rises from 400 Hz: the first 349 Hz is the tune's first note.
    std::size_t first = 0;
    while (first < found.size() && !near_pitch(found[first].hz, MELODY_FREQUENCIES[1])) ++first;
    ASSERT_LT(first, found.size()) << "no tune in " << found.size() << " tones";
    ASSERT_GE(first, 1u) << "no slide before the tune";
    std::size_t notes = 0;
    while (first + notes < found.size() && notes < std::size_t(MELODY_LENGTH) &&
           near_pitch(found[first + notes].hz, MELODY_FREQUENCIES[notes + 1]) &&
           found[first + notes].length_frames() > SAMPLE_RATE * 0.05)
        ++notes;
    ASSERT_GE(notes, std::size_t(least_notes));

    // The disk driver takes samples a per cent or two off 48 kHz (it sleeps
    // whole milliseconds) and the speaker follows it: the tune's own span
    // gives its rate.
    double asked_ms = 0;
    for (std::size_t n = 1; n <= notes; ++n) asked_ms += MELODY_DURATIONS[n] + MELODY_GAP_MS;
    asked_ms -= MELODY_GAP_MS;
    double frames_per_ms = (found[first + notes - 1].end_frame - found[first].start_frame) / asked_ms;
    EXPECT_NEAR(frames_per_ms, SAMPLE_RATE / 1000.0, SAMPLE_RATE / 1000.0 * 0.03);
    for (std::size_t n = 0; n < notes; ++n) {
        SCOPED_TRACE("note " + std::to_string(n + 1));
        const RecordedTone& tone = found[first + n];
        EXPECT_NEAR(tone.length_frames() / frames_per_ms, MELODY_DURATIONS[n + 1], 1.0);
        if (n > 0) {
            EXPECT_NEAR((tone.start_frame - found[first + n - 1].end_frame) / frames_per_ms,
                        MELODY_GAP_MS, 1.0);
        }
    }

    // The speaker sleeps between the clicks, and the driver writes nothing
    // meanwhile: the file holds each click whole, not the time between.
    std::size_t clicks = found.size() - first - notes;
    EXPECT_GE(clicks, std::size_t(least_clicks));
    for (std::size_t i = first + notes; i < found.size(); ++i) {
        SCOPED_TRACE("click " + std::to_string(i - first - notes + 1));
        EXPECT_NEAR(found[i].hz, CLICK_HZ, CLICK_HZ * 0.01);
        EXPECT_NEAR(found[i].length_frames() / frames_per_ms, CLICK_MS, 1.0);
    }
}

}  // namespace kroupel::testing
