// The speaker on SDL's disk driver, which writes what it plays to a file:
// these tests run in real time, briefly.
#include "frontends/audio/speaker.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "frontends/audio/square_wave.h"
#include "support/recorded_tones.h"

namespace kroupel {
namespace {

using testing::find_recorded_tones;
using testing::RecordedTone;

std::int64_t clock_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleep_until_us(std::int64_t time_us) {
    std::int64_t now = clock_us();
    if (time_us > now) std::this_thread::sleep_for(std::chrono::microseconds(time_us - now));
}

// Sleeps as the terminal device does: waking for the speaker when it asks to.
void sleep_serviced(Speaker& speaker, std::int64_t until_us, std::int64_t paused_us = 0) {
    for (;;) {
        std::int64_t now = clock_us() - paused_us;
        if (now >= until_us) return;
        std::int64_t interval = speaker.service_interval_us();
        std::int64_t wake = interval < 0 ? until_us : std::min(until_us, now + interval);
        sleep_until_us(wake + paused_us);
        speaker.service(clock_us() - paused_us);
    }
}

// The console's clock: a call made less than 5 ms after the end of a delay
// carries the end of the delay as its time stamp, and the next delay is
// counted from there (src/console/console.cpp).
struct ProgramClock {
    std::int64_t last_delay_end_us = clock_us();

    std::int64_t now_us() const {
        std::int64_t now = clock_us();
        return now >= last_delay_end_us && now - last_delay_end_us < 5000 ? last_delay_end_us : now;
    }
};

struct Step {
    int hz;  // the speaker set to it (0: off), or -1 for just the delay
    int delay_ms;
};

// Plays the steps the way the program does: a tone call, then a delay.
void play(Speaker& speaker, ProgramClock& clock, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        std::int64_t stamp = clock.now_us();
        if (step.hz > 0) speaker.tone_start(unsigned(step.hz), stamp);
        if (step.hz == 0) speaker.tone_stop(stamp);
        speaker.service(clock_us());
        std::int64_t end = clock.now_us() + step.delay_ms * 1000;
        sleep_serviced(speaker, end);
        clock.last_delay_end_us = end;
    }
}

bool wait_until_ready(const Speaker& speaker) {
    std::int64_t give_up = clock_us() + 3'000'000;
    while (!speaker.ready() && clock_us() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return speaker.ready();
}

std::vector<std::int16_t> read_recording(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // Little-endian 16-bit mono, as the speaker asks SDL for on this machine.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            std::int16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
    return samples;
}

long file_size(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? long(info.st_size) : -1;
}

// Everything written on stderr (where the game's screen is) meanwhile.
class StderrCapture {
public:
    StderrCapture() : path_(::testing::TempDir() + "speaker_stderr_" + std::to_string(getpid())) {
        std::fflush(stderr);
        saved_ = dup(2);
        int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    std::string finish() {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        std::ifstream file(path_);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::remove(path_.c_str());
        return text;
    }

private:
    std::string path_;
    int saved_;
};

class SpeakerOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        recording_ = ::testing::TempDir() + "speaker_" + std::to_string(getpid()) + ".raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", recording_.c_str(), 1);
    }
    void TearDown() override { std::remove(recording_.c_str()); }

    std::string recording_;
};

TEST_F(SpeakerOnDisk, RecordingHasEveryToneAsLongAsHeldAndNothingOnStderr) {
    StderrCapture stderr_capture;
    struct Asked {
        double length_ms;
        unsigned hz;
    };
    std::vector<Asked> asked = {{10, 440}, {50, 740}, {60, 300}, {40, 523}, {80, 200}};
    {
        Speaker speaker;
        ASSERT_TRUE(wait_until_ready(speaker));
        EXPECT_EQ(speaker.service_interval_us(), -1);  // nothing to play yet
        ProgramClock clock;
        // A click, then 740 Hz running straight into 300 Hz, then two more.
        play(speaker, clock, {{-1, 20}, {440, 10}, {0, 30}, {740, 50}, {0, 0}, {300, 60},
                              {0, 30}, {523, 40}, {0, 30}, {200, 80}, {0, 0}});
        EXPECT_GT(speaker.service_interval_us(), 0);
        play(speaker, clock, {{-1, 70}});  // until the last tone has been played
    }
    EXPECT_EQ(stderr_capture.finish(), "");

    std::vector<RecordedTone> found = find_recorded_tones(read_recording(recording_), SAMPLE_RATE);
    ASSERT_EQ(found.size(), asked.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(found[i].length_frames() * 1000 / SAMPLE_RATE, asked[i].length_ms, 1.0);
        EXPECT_NEAR(found[i].hz, asked[i].hz, asked[i].hz * 0.01);
    }
}

TEST_F(SpeakerOnDisk, IdleDeviceIsParkedAndPausedTimeIsSilent) {
    {
        Speaker speaker;
        ASSERT_TRUE(wait_until_ready(speaker));
        // Parked: SDL's thread writes nothing more (it would 4 KiB every 43 ms).
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        long parked_size = file_size(recording_);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        EXPECT_EQ(file_size(recording_), parked_size);

        // A tone held through a pause of the program's time sounds before and
        // after it, and the speaker asks for no service meanwhile.
        std::int64_t start = clock_us();
        speaker.tone_start(440, start);
        sleep_serviced(speaker, start + 50'000);
        speaker.pause();
        EXPECT_EQ(speaker.service_interval_us(), -1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::int64_t paused_us = clock_us() - start - 50'000;
        speaker.resume(start + 50'000);
        sleep_serviced(speaker, start + 90'000, paused_us);
        speaker.tone_stop(start + 90'000);
        sleep_serviced(speaker, start + 150'000, paused_us);
    }
    std::vector<RecordedTone> found = find_recorded_tones(read_recording(recording_), SAMPLE_RATE);
    ASSERT_EQ(found.size(), 2u);
    for (const RecordedTone& tone : found) EXPECT_NEAR(tone.hz, 440, 4);
    // After the pause, the tone sounds from a moment before the time it
    // stood still at (what was queued then was dropped) to its stop.
    EXPECT_NEAR(found[1].length_frames() * 1000 / SAMPLE_RATE, 43, 3.5);
}

TEST_F(SpeakerOnDisk, DestructionWhileOpeningIsSafe) {
    for (int i = 0; i < 4; ++i) {
        Speaker speaker;
        speaker.tone_start(440, clock_us());
        speaker.service(clock_us());
    }
    Speaker opened;
    EXPECT_TRUE(wait_until_ready(opened));
}

TEST(Speaker, WithoutASoundDeviceIsSilentAndSaysNothing) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    StderrCapture stderr_capture;
    {
        Speaker speaker;
        speaker.tone_start(440, clock_us());
        // Opening fails quickly; from then on nothing is asked for.
        std::int64_t give_up = clock_us() + 2'000'000;
        while (speaker.service_interval_us() >= 0 && clock_us() < give_up) {
            speaker.service(clock_us());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(speaker.service_interval_us(), -1);
        EXPECT_FALSE(speaker.ready());
        speaker.tone_stop(clock_us());
        speaker.pause();
        speaker.resume(clock_us());
        speaker.service(clock_us());
    }
    EXPECT_EQ(stderr_capture.finish(), "");
}

}  // namespace
}  // namespace kroupel
