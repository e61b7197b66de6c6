// The speaker on SDL's disk driver, which writes what it plays to a file:
// these tests run in real time, briefly.
#include "frontends/audio/speaker.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/melody.h"
#include "frontends/audio/square_wave.h"
#include "support/recorded_tones.h"

extern char** environ;

namespace kroupel {
namespace {

using testing::find_recorded_tones;
using testing::RecordedTone;

// The clock the speakers under test read their stamps against.
const ProgramClock& program_clock() {
    static const ProgramClock clock;
    return clock;
}

std::int64_t clock_us() { return program_clock().now_us(); }

void sleep_until_us(std::int64_t time_us) {
    std::int64_t now = clock_us();
    if (time_us > now) std::this_thread::sleep_for(std::chrono::microseconds(time_us - now));
}

// The console's clock: a call made less than 5 ms after the end of a delay
// carries the end of the delay as its time stamp, and the next delay is
// counted from there (src/console/console.cpp).
struct ConsoleClock {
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

// Plays the steps the way the program does: a tone call, then a delay in
// which nothing is done for the speaker.
void play(Speaker& speaker, ConsoleClock& clock, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        std::int64_t stamp = clock.now_us();
        if (step.hz > 0) speaker.tone_start(unsigned(step.hz), stamp);
        if (step.hz == 0) speaker.tone_stop(stamp);
        std::int64_t end = clock.now_us() + step.delay_ms * 1000;
        sleep_until_us(end);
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

// SDL's disk driver takes samples a per cent or two faster or slower than
// the nominal rate (it sleeps whole milliseconds): the tones must be as long
// as held at its real rate, which the tones themselves show, and at their
// pitches. What is wrong, a line each; empty when nothing is.
std::string tone_faults_at_one_rate(const std::vector<RecordedTone>& found, const std::vector<double>& asked_ms,
                                    const std::vector<unsigned>& asked_hz) {
    std::ostringstream faults;
    if (found.size() != asked_ms.size()) {
        faults << found.size() << " tones, not " << asked_ms.size() << "\n";
        return faults.str();
    }
    double found_frames = 0, asked = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        found_frames += found[i].length_frames();
        asked += asked_ms[i];
    }
    double frames_per_ms = found_frames / asked;
    if (std::abs(frames_per_ms - SAMPLE_RATE / 1000.0) > SAMPLE_RATE / 1000.0 * 0.03)
        faults << "the driver's rate is " << frames_per_ms << " frames a millisecond\n";
    for (std::size_t i = 0; i < found.size(); ++i) {
        double ms = found[i].length_frames() / frames_per_ms;
        if (std::abs(ms - asked_ms[i]) > 1.0) faults << "tone " << i << ": " << ms << " ms, not " << asked_ms[i] << "\n";
        if (std::abs(found[i].hz - asked_hz[i]) > asked_hz[i] * 0.01)
            faults << "tone " << i << ": " << found[i].hz << " Hz, not " << asked_hz[i] << "\n";
    }
    return faults.str();
}

// Scheduling delay on a busy machine (SDL's disk driver sleeps on a thread
// of its own, and the player here may wake late) can put a tone off in one
// run: the tones are played again, a few times at most, and a fault of the
// speaker shows in every run.
constexpr int RUNS_AT_MOST = 3;

TEST_F(SpeakerOnDisk, EveryToneFromTheFirstIsHeardAsLongAsHeldAndNothingOnStderr) {
    std::vector<double> asked_ms = {30, 30, 10, 50, 60, 40, 80};
    std::vector<unsigned> asked_hz = {400, 800, 440, 740, 300, 523, 200};
    std::string faults;
    for (int run = 1; run <= RUNS_AT_MOST; ++run) {
        std::remove(recording_.c_str());
        StderrCapture stderr_capture;
        {
            // The first tones come at once, while the device still opens.
            Speaker speaker(program_clock());
            ConsoleClock clock;
            // Two slide steps, a click, then 740 Hz running straight into
            // 300 Hz, then two more.
            play(speaker, clock, {{400, 30}, {0, 0}, {800, 30}, {0, 20}, {440, 10}, {0, 30},
                                  {740, 50}, {0, 0}, {300, 60}, {0, 30}, {523, 40}, {0, 30},
                                  {200, 80}, {0, 0}});
            EXPECT_TRUE(speaker.ready());
            play(speaker, clock, {{-1, 300}});  // until the last tone has been played
        }
        EXPECT_EQ(stderr_capture.finish(), "");
        std::string found = tone_faults_at_one_rate(
            find_recorded_tones(read_recording(recording_), SAMPLE_RATE), asked_ms, asked_hz);
        if (found.empty()) return;
        faults += "run " + std::to_string(run) + ":\n" + found;
    }
    ADD_FAILURE() << "no run played every tone as held:\n" << faults;
}

TEST_F(SpeakerOnDisk, SoonAfterTheLastToneTheDeviceSleepsAndEachClickStillKeepsItsLength) {
    {
        Speaker speaker(program_clock());
        ASSERT_TRUE(wait_until_ready(speaker));
        // SDL's thread writes 2 KiB every 21 ms while it runs; soon after
        // the last sound it writes nothing more.
        ConsoleClock clock;
        for (int step = 0; step < 3; ++step) {
            play(speaker, clock, {{400, 10}, {0, 150}});
            long asleep_size = file_size(recording_);
            play(speaker, clock, {{-1, 120}});
            EXPECT_EQ(file_size(recording_), asleep_size) << step;
        }
    }
    std::vector<RecordedTone> found = find_recorded_tones(read_recording(recording_), SAMPLE_RATE);
    ASSERT_EQ(found.size(), 3u);
    for (const RecordedTone& tone : found) {
        EXPECT_NEAR(tone.length_frames() * 1000 / SAMPLE_RATE, 10, 0.5);
        EXPECT_NEAR(tone.hz, 400, 4);
    }
}

TEST_F(SpeakerOnDisk, ATonePausedWithTheProgramsTimeSoundsBeforeAndAfter) {
    {
        ProgramClock clock;
        Speaker speaker(clock);
        ASSERT_TRUE(wait_until_ready(speaker));
        // 440 Hz for 90 ms of the program's time, which stands still for
        // 300 ms after the first 50 (long enough for the device to sleep).
        auto sleep_until_program_us = [&](std::int64_t time_us) {
            while (clock.now_us() < time_us) std::this_thread::sleep_for(std::chrono::microseconds(200));
        };
        std::int64_t start = clock.now_us();
        speaker.tone_start(440, start);
        sleep_until_program_us(start + 50'000);
        clock.stand_still();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        clock.go_on();
        speaker.clock_went_on();
        sleep_until_program_us(start + 90'000);
        speaker.tone_stop(start + 90'000);
        sleep_until_program_us(start + 200'000);
    }
    std::vector<RecordedTone> found = find_recorded_tones(read_recording(recording_), SAMPLE_RATE);
    ASSERT_EQ(found.size(), 2u);
    for (const RecordedTone& tone : found) EXPECT_NEAR(tone.hz, 440, 4);
    double heard_ms = (found[0].length_frames() + found[1].length_frames()) * 1000 / SAMPLE_RATE;
    EXPECT_NEAR(heard_ms, 90, 3);
    // Silence between, where the program's time stood still (the device
    // slept after two or three buffers of it, and the file shows no more).
    EXPECT_GT((found[1].start_frame - found[0].end_frame) * 1000 / SAMPLE_RATE, 40);
}

TEST_F(SpeakerOnDisk, DestructionWhileOpeningIsSafe) {
    for (int i = 0; i < 4; ++i) {
        Speaker speaker(program_clock());
        speaker.tone_start(440, clock_us());
    }
    Speaker opened(program_clock());
    EXPECT_TRUE(wait_until_ready(opened));
}

TEST(Speaker, WithoutASoundDeviceIsSilentAndSaysNothing) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    StderrCapture stderr_capture;
    {
        Speaker speaker(program_clock());
        speaker.tone_start(440, clock_us());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(speaker.ready());
        speaker.tone_stop(clock_us());
        speaker.clock_went_on();
        speaker.tone_start(300, clock_us());
    }
    EXPECT_EQ(stderr_capture.finish(), "");
}

int thread_count() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

TEST(Speaker, ThroughSdlsDummyDriverNoThreadIsLeftToWake) {
    // The dummy driver plays into nothing: no device of it is opened, whose
    // thread would wake for each buffer of a tone nobody hears.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StderrCapture stderr_capture;
    const int before = thread_count();
    {
        Speaker speaker(program_clock());
        ASSERT_TRUE(wait_until_ready(speaker));
        for (int i = 0; i < 5; ++i) {
            speaker.tone_start(440, clock_us());
            speaker.tone_stop(clock_us() + 10'000);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (thread_count() > before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(thread_count(), before);
    }
    EXPECT_EQ(stderr_capture.finish(), "");
}

// A PulseAudio server of the test's own, in a folder of its own, whose one
// sink writes what it plays into a FIFO at the pace of the system clock; a
// thread reads the FIFO whole, so the recording holds every sample played,
// from a stream's first on. The server can be killed and started again on
// the same socket and FIFO.
class PrivatePulse {
public:
    PrivatePulse() {
        folder_ = ::testing::TempDir() + "speaker_pulse_" + std::to_string(getpid());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ + "/runtime");
        fifo_ = folder_ + "/sink.fifo";
        socket_ = folder_ + "/native";
        mkfifo(fifo_.c_str(), 0600);
        // Open for reading without waiting for a writer; kept open across
        // servers, so that none of them ever sees a closed pipe.
        reader_fd_ = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        reader_ = std::thread([this] { read_fifo(); });
    }
    ~PrivatePulse() {
        kill_server(SIGTERM);
        stop_reading_.store(true);
        reader_.join();
        if (reader_fd_ >= 0) close(reader_fd_);
        std::filesystem::remove_all(folder_);
    }

    // Starts the server; false when it did not come up (not installed).
    bool start() {
        std::vector<std::string> args = {
            "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
            "--disallow-exit", "--log-target=file:" + folder_ + "/pulse.log",
            "--load=module-pipe-sink sink_name=kroupel file=" + fifo_ +
                " format=s16le rate=48000 channels=1 use_system_clock_for_timing=yes",
            "--load=module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1"};
        std::vector<std::string> env_strings = {"HOME=" + folder_, "XDG_RUNTIME_DIR=" + folder_ + "/runtime",
                                                "PULSE_RUNTIME_PATH=" + folder_ + "/runtime",
                                                "PULSE_STATE_PATH=" + folder_ + "/state",
                                                "PATH=/usr/bin:/bin"};
        std::vector<char*> argv, env;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env_strings) env.push_back(e.data());
        env.push_back(nullptr);
        std::filesystem::remove(socket_);
        if (posix_spawnp(&server_, "pulseaudio", nullptr, nullptr, argv.data(), env.data()) != 0) {
            server_ = -1;
            return false;
        }
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!std::filesystem::exists(socket_)) {
            int status = 0;
            if (waitpid(server_, &status, WNOHANG) == server_ ||
                std::chrono::steady_clock::now() > give_up) {
                server_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // As a crash does: the server goes at once, its socket file stays.
    void kill_server(int signal_number = SIGKILL) {
        if (server_ <= 0) return;
        kill(server_, signal_number);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }
    std::string address() const { return "unix:" + socket_; }
    std::vector<std::int16_t> recording() {
        std::lock_guard lock(mutex_);
        return samples_;
    }
    std::size_t frames() {
        std::lock_guard lock(mutex_);
        return samples_.size();
    }

private:
    void read_fifo() {
        std::vector<char> bytes;
        char buffer[8192];
        while (!stop_reading_.load()) {
            pollfd p{reader_fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            ssize_t got = read(reader_fd_, buffer, sizeof buffer);
            if (got <= 0) continue;
            bytes.insert(bytes.end(), buffer, buffer + got);
            std::lock_guard lock(mutex_);
            while (bytes.size() >= 2) {
                samples_.push_back(std::int16_t(std::uint8_t(bytes[0]) | (std::uint8_t(bytes[1]) << 8)));
                bytes.erase(bytes.begin(), bytes.begin() + 2);
            }
        }
    }

    std::string folder_, fifo_, socket_;
    pid_t server_ = -1;
    int reader_fd_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_reading_{false};
    std::mutex mutex_;
    std::vector<std::int16_t> samples_;
};

// The tune's first notes with their gaps, the server killed after the
// second and started again a moment later, the program playing on.
struct KilledMidTune {
    std::int64_t back_after_us = -1;  // from the new server's start to ready
    std::vector<Step> after;          // the notes still to come once it was back
};

// seen_while_quiet: the output sees the server go while nothing sounds (a
// connection of its own breaks; SDL's driver sees it when it plays again).
void play_tune_killing_the_server(PrivatePulse& pulse, KilledMidTune& run, bool seen_while_quiet) {
    std::vector<Step> tune;
    for (int note = 1; note <= 14; ++note)
        tune.insert(tune.end(), {{MELODY_FREQUENCIES[note], MELODY_DURATIONS[note]}, {0, MELODY_GAP_MS}});
    std::vector<Step> before(tune.begin(), tune.begin() + 4);
    run.after.assign(tune.begin() + 4, tune.end());
    setenv("PULSE_SERVER", pulse.address().c_str(), 1);
    {
        Speaker speaker(program_clock());
        ASSERT_TRUE(wait_until_ready(speaker));
        ConsoleClock clock;
        play(speaker, clock, before);
        play(speaker, clock, {{-1, 100}});  // until the server has played them
        pulse.kill_server();
        play(speaker, clock, {{-1, 200}});
        if (seen_while_quiet) {
            EXPECT_FALSE(speaker.ready());
        }
        std::int64_t restarted = clock_us();
        ASSERT_TRUE(pulse.start());
        clock.last_delay_end_us = clock_us();
        // The program plays on meanwhile, never held up.
        std::size_t step = 0;
        for (; step < run.after.size() && !speaker.ready(); ++step) play(speaker, clock, {run.after[step]});
        run.back_after_us = clock_us() - restarted;
        play(speaker, clock, std::vector<Step>(run.after.begin() + std::ptrdiff_t(step), run.after.end()));
        play(speaker, clock, {{-1, 200}});
        run.after.erase(run.after.begin(), run.after.begin() + std::ptrdiff_t(step));
    }
    unsetenv("PULSE_SERVER");
}

std::size_t notes_in(const std::vector<Step>& steps) {
    return std::size_t(std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.hz > 0; }));
}

TEST(SpeakerThroughASoundServer, PlaysTheTuneExactlyAndComesBackAfterTheServerWasKilled) {
    PrivatePulse pulse;
    if (!pulse.start()) GTEST_SKIP() << "no PulseAudio server to run (tools/install-deps test)";
    unsetenv("SDL_AUDIODRIVER");
    KilledMidTune run;
    play_tune_killing_the_server(pulse, run, true);
    if (::testing::Test::HasFatalFailure()) return;
    std::int64_t back_after_us = run.back_after_us;
    const std::vector<Step>& after = run.after;
    EXPECT_LE(back_after_us, 2'000'000);

    std::vector<RecordedTone> found = find_recorded_tones(pulse.recording(), SAMPLE_RATE);
    // The two before, and the last ones after (the first after the server
    // came back may be cut short by its coming back).
    std::size_t notes_after = notes_in(after);
    ASSERT_GE(found.size(), 2 + notes_after - 1);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(found[i].hz, MELODY_FREQUENCIES[i + 1], 2) << i;
        EXPECT_NEAR(found[i].length_frames() / 48, MELODY_DURATIONS[i + 1], 1.0) << i;
    }
    EXPECT_NEAR((found[1].start_frame - found[0].end_frame) / 48, MELODY_GAP_MS, 1.0);
    std::size_t first_note = 14 - notes_after + 1;
    std::size_t from = found.size() - (notes_after - 1);
    for (std::size_t i = from; i < found.size(); ++i) {
        std::size_t note = first_note + 1 + (i - from);
        SCOPED_TRACE(note);
        EXPECT_NEAR(found[i].hz, MELODY_FREQUENCIES[note], 2);
        EXPECT_NEAR(found[i].length_frames() / 48, MELODY_DURATIONS[note], 1.0);
        EXPECT_NEAR((found[i].start_frame - found[i - 1].end_frame) / 48, MELODY_GAP_MS, 1.0);
    }
}

TEST(SpeakerThroughASoundServer, ThroughSdlsOwnDriverComesBackAfterTheServerWasKilled) {
    // SDL's PulseAudio driver loses its stream with the server; SDL goes on
    // calling the callback, which tells the keeper to open the device again.
    PrivatePulse pulse;
    if (!pulse.start()) GTEST_SKIP() << "no PulseAudio server to run (tools/install-deps test)";
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    KilledMidTune run;
    play_tune_killing_the_server(pulse, run, false);
    unsetenv("SDL_AUDIODRIVER");
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_LE(run.back_after_us, 2'000'000);
    std::vector<RecordedTone> found = find_recorded_tones(pulse.recording(), SAMPLE_RATE);
    // The two before, and the notes after but the first (the device may
    // come back in its middle), at their pitches.
    std::size_t notes_after = notes_in(run.after);
    ASSERT_GE(notes_after, 2u);
    ASSERT_GE(found.size(), 2 + notes_after - 1);
    std::vector<int> heard_after;
    for (std::size_t i = found.size() - (notes_after - 1); i < found.size(); ++i)
        heard_after.push_back(int(std::lround(found[i].hz)));
    std::vector<int> asked_after;
    for (std::size_t i = 0, seen = 0; i < run.after.size(); ++i)
        if (run.after[i].hz > 0 && seen++ > 0) asked_after.push_back(run.after[i].hz);
    ASSERT_EQ(heard_after.size(), asked_after.size());
    for (std::size_t i = 0; i < asked_after.size(); ++i) EXPECT_NEAR(heard_after[i], asked_after[i], 2) << i;
}

}  // namespace
}  // namespace kroupel
