#include "game_sound_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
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

// Scheduling delay on a busy machine can put an edge a millisecond off in
// one run (SDL's disk driver sleeps whole milliseconds on its own thread,
// and the program may wake late): a fault of the sound shows in every run.
constexpr int RECORDED_RUNS_AT_MOST = 3;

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

std::string tune_start_and_step_clicks_faults(const std::vector<std::int16_t>& samples, int least_notes,
                                              int least_clicks) {
    std::ostringstream faults;
    std::vector<RecordedTone> found = find_recorded_tones(samples, SAMPLE_RATE);
    while (!found.empty() && found.back().end_frame + double(UNWRITTEN_AT_MOST_FRAMES) > double(samples.size()))
        found.pop_back();
    // The slide rises from 400 Hz: the first 349 Hz is the tune's first note.
    std::size_t first = 0;
    while (first < found.size() && !near_pitch(found[first].hz, MELODY_FREQUENCIES[1])) ++first;
    if (first == found.size()) return "no tune in " + std::to_string(found.size()) + " tones\n";
    if (first == 0) return "no slide before the tune\n";
    std::size_t notes = 0;
    while (first + notes < found.size() && notes < std::size_t(MELODY_LENGTH) &&
           near_pitch(found[first + notes].hz, MELODY_FREQUENCIES[notes + 1]) &&
           found[first + notes].length_frames() > SAMPLE_RATE * 0.05)
        ++notes;
    if (notes < std::size_t(least_notes))
        return "only " + std::to_string(notes) + " notes of the tune, not " + std::to_string(least_notes) + "\n";

    // The disk driver takes samples a per cent or two off 48 kHz (it sleeps
    // whole milliseconds) and the speaker follows it: the tune's own span
    // gives its rate.
    double asked_ms = 0;
    for (std::size_t n = 1; n <= notes; ++n) asked_ms += MELODY_DURATIONS[n] + MELODY_GAP_MS;
    asked_ms -= MELODY_GAP_MS;
    double frames_per_ms = (found[first + notes - 1].end_frame - found[first].start_frame) / asked_ms;
    const double nominal = SAMPLE_RATE / 1000.0;
    if (std::abs(frames_per_ms - nominal) > nominal * 0.03)
        faults << "the driver's rate is " << frames_per_ms << " frames a millisecond\n";
    auto near_ms = [&](const std::string& what, double frames, double ms) {
        double found_ms = frames / frames_per_ms;
        if (std::abs(found_ms - ms) > 1.0) faults << what << ": " << found_ms << " ms, not " << ms << "\n";
    };
    for (std::size_t n = 0; n < notes; ++n) {
        const RecordedTone& tone = found[first + n];
        near_ms("note " + std::to_string(n + 1), tone.length_frames(), MELODY_DURATIONS[n + 1]);
        if (n > 0)
            near_ms("the gap before note " + std::to_string(n + 1),
                    tone.start_frame - found[first + n - 1].end_frame, MELODY_GAP_MS);
    }

    // The speaker sleeps between the clicks, and the driver writes nothing
    // meanwhile: the file holds each click whole, not the time between.
    std::size_t clicks = found.size() - first - notes;
    if (clicks < std::size_t(least_clicks)) faults << "only " << clicks << " step clicks\n";
    for (std::size_t i = first + notes; i < found.size(); ++i) {
        std::string click = "click " + std::to_string(i - first - notes + 1);
        if (std::abs(found[i].hz - CLICK_HZ) > CLICK_HZ * 0.01)
            faults << click << " at " << found[i].hz << " Hz, not " << CLICK_HZ << "\n";
        near_ms(click, found[i].length_frames(), CLICK_MS);
    }
    return faults.str();
}

void expect_tune_start_and_step_clicks(const std::function<void(std::vector<std::int16_t>&)>& record,
                                       int least_notes, int least_clicks) {
    std::string faults;
    for (int run = 1; run <= RECORDED_RUNS_AT_MOST; ++run) {
        std::vector<std::int16_t> samples;
        record(samples);
        if (::testing::Test::HasFatalFailure()) return;
        std::string found = tune_start_and_step_clicks_faults(samples, least_notes, least_clicks);
        if (found.empty()) return;
        faults += "run " + std::to_string(run) + ":\n" + found;
    }
    ADD_FAILURE() << "no run played the tune's first notes and the step clicks exactly:\n" << faults;
}

}  // namespace kroupel::testing
