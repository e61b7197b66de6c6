#include "speaker.h"

#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

#include "pulse_sound_output.h"
#include "sdl_sound_output.h"
#include "speaker_shared.h"

namespace kroupel {

namespace {

// A sound server that does not answer must not hold up the end of the program.
constexpr auto CLOSE_WAIT = std::chrono::seconds(2);

}  // namespace

void SpeakerShared::push(ToneEvent edge) {
    if (status.load(std::memory_order_acquire) == DeviceStatus::failed || unheard.load()) return;
    {
        std::lock_guard lock(edges_mutex);
        if (edges_count == edges.size()) {
            // Nobody has taken any for a long while: the oldest are stale.
            edges_first = (edges_first + 1) % edges.size();
            --edges_count;
        }
        edges[(edges_first + edges_count) % edges.size()] = edge;
        ++edges_count;
    }
    if (asleep.load()) nudge();
}

bool SpeakerShared::edges_waiting() {
    std::lock_guard lock(edges_mutex);
    return edges_count > 0;
}

void SpeakerShared::nudge(bool keeper_too) {
    wakes.fetch_add(1);
    wakes.notify_all();
    if ((keeper_too || keeper_wakes.load()) && wake_fd >= 0) {
        std::uint64_t one = 1;
        (void)!write(wake_fd, &one, sizeof one);
    }
}

SpeakerShared::~SpeakerShared() {
    if (wake_fd >= 0) close(wake_fd);
}

void SpeakerShared::finish() {
    std::lock_guard lock(done_mutex);
    done = true;
    done_changed.notify_all();
}

bool render_speaker(SpeakerShared& s, std::span<std::int16_t> out, std::int64_t idle_after_us) {
    std::size_t count = 0;
    {
        std::lock_guard lock(s.edges_mutex);
        for (; count < s.edges_count; ++count) s.taken[count] = s.edges[(s.edges_first + count) % s.edges.size()];
        s.edges_first = 0;
        s.edges_count = 0;
    }
    for (std::size_t i = 0; i < count; ++i) add_tone_event(s.stream, s.taken[i].at_us, s.taken[i].hz);

    const ProgramClock::Reading now = s.now();
    const bool hushed = now.still;
    render_tone_stream(s.stream, now.now_us, out, hushed);
    s.hushed_buffers = hushed ? s.hushed_buffers + 1 : 0;
    return tone_stream_idle(s.stream, idle_after_us) || s.hushed_buffers >= HUSHED_BUFFERS_BEFORE_SLEEP;
}

bool speaker_idle_before_buffer(SpeakerShared& s) {
    const ProgramClock::Reading now = s.now();
    if (now.still || s.edges_waiting()) return false;
    return tone_stream_idle_at(s.stream, now.now_us);
}

Speaker::Speaker(const ProgramClock& clock) : shared_(std::make_shared<Shared>()) {
    Shared& s = *shared_;
    s.clock = &clock;
    s.wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Through a sound server of the desktop's own protocol when one is
    // there and SDL has not been told which driver to use (its disk and
    // dummy drivers are how sound is tested); through SDL otherwise, whose
    // set-up is made here, on the thread that owns SDL.
    bool pulse = pulse_server_present();
    if (!pulse && !prepare_sdl_output()) {
        s.status.store(DeviceStatus::failed);
        s.finish();
        return;
    }
    sdl_prepared_ = !pulse;
    // The keeper and the threads it starts take no signals: they are the
    // program's.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        s.keeper = std::thread(pulse ? keep_pulse_output : keep_sdl_output, shared_);
    } catch (const std::system_error&) {
        s.status.store(DeviceStatus::failed);
        s.finish();
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

Speaker::~Speaker() {
    Shared& s = *shared_;
    s.quit.store(true);
    s.nudge(true);
    // A keeper still waiting for a sound server keeps its own share and goes
    // down with the process.
    std::unique_lock lock(s.done_mutex);
    bool done = s.done_changed.wait_for(lock, CLOSE_WAIT, [&] { return s.done; });
    lock.unlock();
    if (s.keeper.joinable()) {
        if (done)
            s.keeper.join();
        else
            s.keeper.detach();
    }
    // SDL's audio goes down here, where it came up, once the keeper is done
    // with it.
    if (sdl_prepared_ && done) finish_sdl_output();
}

void Speaker::tone_start(unsigned hz, std::int64_t at_us) { shared_->push(ToneEvent{at_us, hz}); }

void Speaker::tone_stop(std::int64_t at_us) { shared_->push(ToneEvent{at_us, 0}); }

void Speaker::clock_went_on() {
    Shared& s = *shared_;
    if (s.status.load() == DeviceStatus::failed) return;
    s.nudge();
}

bool Speaker::ready() const {
    return shared_->status.load(std::memory_order_acquire) == DeviceStatus::ready;
}

}  // namespace kroupel
