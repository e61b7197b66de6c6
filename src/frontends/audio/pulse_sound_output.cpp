#include "pulse_sound_output.h"

#include <pulse/pulseaudio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kroupel {

namespace {

// What the server holds for the stream, and how much it asks for at once:
// a latency well under 50 ms, about 50 requests a second.
constexpr std::uint32_t HELD_US = 40'000;
constexpr std::uint32_t ASKED_US = 20'000;
// The stream corks once this much silence has been made: everything the
// server still holds is silent, and is dropped.
constexpr std::int64_t IDLE_AFTER_HELD_US = HELD_US + IDLE_AFTER_US;
// A server that went away is asked again after this, doubling, at most.
constexpr int RECONNECT_FIRST_MS = 100;
constexpr int RECONNECT_AT_MOST_MS = 1000;
// What the server still plays when the program ends.
constexpr int FADE_BEFORE_CLOSE_MS = 80;
constexpr int DRAIN_AT_MOST_MS = 300;

std::uint32_t bytes_of(std::uint32_t us) {
    return std::uint32_t(std::int64_t(us) * SAMPLE_RATE / 1'000'000) * sizeof(std::int16_t);
}

bool is_socket(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

struct PulseOutput {
    SpeakerShared& s;
    pa_mainloop* loop = nullptr;
    pa_mainloop_api* api = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_time_event* timer = nullptr;
    bool lost = false;      // the context or the stream failed: start over
    bool reconnect_due = false;
    bool corked = false;
    bool was_connected = false;
    bool timer_fired = false;
    int reconnect_ms = RECONNECT_FIRST_MS;
};

void unref(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

void on_timer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
    static_cast<PulseOutput*>(userdata)->timer_fired = true;
}

void set_timer(PulseOutput& o, int ms) {
    struct timeval when {};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, pa_usec_t(ms) * 1000);
    o.timer_fired = false;
    if (o.timer == nullptr)
        o.timer = o.api->time_new(o.api, &when, on_timer, &o);
    else
        o.api->time_restart(o.timer, &when);
}

void cork(PulseOutput& o) {
    // All the server holds is silence: drop it, and the server asks for
    // nothing until the stream goes on.
    unref(pa_stream_cork(o.stream, 1, nullptr, nullptr));
    unref(pa_stream_flush(o.stream, nullptr, nullptr));
    o.corked = true;
    o.s.asleep.store(true);
}

void on_write(pa_stream* stream, std::size_t bytes, void* userdata) {
    auto& o = *static_cast<PulseOutput*>(userdata);
    if (o.corked) return;
    while (bytes >= sizeof(std::int16_t)) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr) return;
        size = std::min(size, bytes) / sizeof(std::int16_t) * sizeof(std::int16_t);
        if (size == 0) {
            pa_stream_cancel_write(stream);
            return;
        }
        std::span<std::int16_t> samples(static_cast<std::int16_t*>(data), size / sizeof(std::int16_t));
        bool idle = render_speaker(o.s, samples, IDLE_AFTER_HELD_US);
        pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= size;
        if (idle && !o.s.quit.load()) {
            cork(o);
            return;
        }
    }
}

void uncork(PulseOutput& o) {
    o.corked = false;
    o.s.asleep.store(false);
    restart_tone_stream(o.s.stream);
    unref(pa_stream_cork(o.stream, 0, nullptr, nullptr));
    std::size_t writable = pa_stream_writable_size(o.stream);
    if (writable != std::size_t(-1) && writable > 0) on_write(o.stream, writable, &o);
}

// The server ran out of samples (it, or the program, stood still): what was
// sounding has been cut, and the tone due now ramps up afresh.
void on_underflow(pa_stream*, void* userdata) {
    restart_tone_stream_after_loss(static_cast<PulseOutput*>(userdata)->s.stream);
}

// Moved to another sink: what the old one held would come late. Dropped,
// the latency is back at once.
void on_moved(pa_stream* stream, void* userdata) {
    auto& o = *static_cast<PulseOutput*>(userdata);
    unref(pa_stream_flush(stream, nullptr, nullptr));
    restart_tone_stream_after_loss(o.s.stream);
}

void on_stream_state(pa_stream* stream, void* userdata) {
    auto& o = *static_cast<PulseOutput*>(userdata);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            o.reconnect_ms = RECONNECT_FIRST_MS;
            if (o.was_connected) restart_tone_stream_after_loss(o.s.stream);
            o.was_connected = true;
            o.s.status.store(DeviceStatus::ready, std::memory_order_release);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED: o.lost = true; break;
        default: break;
    }
}

void open_stream(PulseOutput& o) {
    pa_sample_spec spec{PA_SAMPLE_S16NE, std::uint32_t(SAMPLE_RATE), 1};
    o.stream = pa_stream_new(o.context, "Speaker", &spec, nullptr);
    if (o.stream == nullptr) {
        o.lost = true;
        return;
    }
    pa_stream_set_state_callback(o.stream, on_stream_state, &o);
    pa_stream_set_write_callback(o.stream, on_write, &o);
    pa_stream_set_underflow_callback(o.stream, on_underflow, &o);
    pa_stream_set_moved_callback(o.stream, on_moved, &o);
    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = bytes_of(HELD_US);
    // Playing starts at once: the next request comes a request later, in
    // the rhythm of all after it, which the first buffer is lined up with.
    attr.prebuf = bytes_of(ASKED_US);
    attr.minreq = bytes_of(ASKED_US);
    attr.fragsize = std::uint32_t(-1);
    o.corked = false;
    o.s.asleep.store(false);
    if (pa_stream_connect_playback(o.stream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
        o.lost = true;
}

void on_context_state(pa_context* context, void* userdata) {
    auto& o = *static_cast<PulseOutput*>(userdata);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: open_stream(o); break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: o.lost = true; break;
        default: break;
    }
}

void connect(PulseOutput& o) {
    o.lost = false;
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Kroupel TOBLI");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    // The few kilobytes a second go through the socket: blocks shared with
    // the server would each come back with a message of their own, a second
    // wakeup for every request.
    pa_proplist_sets(properties, PA_PROP_CONTEXT_FORCE_DISABLE_SHM, "true");
    o.context = pa_context_new_with_proplist(o.api, "Kroupel TOBLI", properties);
    pa_proplist_free(properties);
    if (o.context == nullptr) {
        o.lost = true;
        return;
    }
    pa_context_set_state_callback(o.context, on_context_state, &o);
    if (pa_context_connect(o.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) o.lost = true;
}

void disconnect(PulseOutput& o) {
    if (o.stream != nullptr) {
        pa_stream_set_state_callback(o.stream, nullptr, nullptr);
        pa_stream_set_write_callback(o.stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(o.stream, nullptr, nullptr);
        pa_stream_set_moved_callback(o.stream, nullptr, nullptr);
        if (pa_stream_get_state(o.stream) == PA_STREAM_READY) pa_stream_disconnect(o.stream);
        pa_stream_unref(o.stream);
        o.stream = nullptr;
    }
    if (o.context != nullptr) {
        pa_context_set_state_callback(o.context, nullptr, nullptr);
        pa_context_disconnect(o.context);
        pa_context_unref(o.context);
        o.context = nullptr;
    }
    o.corked = false;
    o.s.asleep.store(false);
}

// The program pushed an edge, resumed, or ends.
void on_wake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* userdata) {
    auto& o = *static_cast<PulseOutput*>(userdata);
    std::uint64_t count = 0;
    (void)!read(fd, &count, sizeof count);
    if (o.s.quit.load() || !o.corked || o.stream == nullptr) return;
    if (o.s.edges_waiting() || !o.s.hushed()) uncork(o);
}

void run_until_timer(PulseOutput& o, int ms) {
    set_timer(o, ms);
    while (!o.timer_fired && !o.lost && pa_mainloop_iterate(o.loop, 1, nullptr) >= 0) {
    }
}

// Between two tries to reach a server: only the timer or the program's end
// (which writes wake_fd) ends the wait.
void wait_before_reconnect(PulseOutput& o, int ms) {
    set_timer(o, ms);
    while (!o.timer_fired && !o.s.quit.load() && pa_mainloop_iterate(o.loop, 1, nullptr) >= 0) {
    }
}

}  // namespace

bool pulse_server_present() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver != nullptr && *driver != '\0') return false;
    const char* server = std::getenv("PULSE_SERVER");
    if (server != nullptr && *server != '\0') return true;
    const char* runtime = std::getenv("PULSE_RUNTIME_PATH");
    if (runtime != nullptr && *runtime != '\0') return is_socket(std::string(runtime) + "/native");
    runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' && is_socket(std::string(runtime) + "/pulse/native");
}

void keep_pulse_output(std::shared_ptr<SpeakerShared> shared) {
    SpeakerShared& s = *shared;
    PulseOutput o{s};
    o.loop = pa_mainloop_new();
    o.api = pa_mainloop_get_api(o.loop);
    pa_io_event* wake = o.api->io_new(o.api, s.wake_fd, PA_IO_EVENT_INPUT, on_wake, &o);
    // A push while the stream is corked, and a resume, come through wake_fd.
    s.keeper_wakes.store(true);

    connect(o);
    while (!s.quit.load()) {
        if (o.lost) {
            // Gone (a server restarted or crashed): ask again after a while,
            // longer each time; the program's tones wait in the ring.
            s.status.store(DeviceStatus::opening);
            disconnect(o);
            // A server that is gone costs a wakeup per try, not a spin.
            wait_before_reconnect(o, o.reconnect_ms);
            o.reconnect_ms = std::min(o.reconnect_ms * 2, RECONNECT_AT_MOST_MS);
            if (s.quit.load()) break;
            connect(o);
            continue;
        }
        if (pa_mainloop_iterate(o.loop, 1, nullptr) < 0) break;
    }
    if (o.stream != nullptr && !o.lost && !o.corked &&
        pa_stream_get_state(o.stream) == PA_STREAM_READY) {
        // Something may still sound: fade it out and let the server play
        // the fade, rather than break the sound off.
        s.fading_out.store(true);
        run_until_timer(o, FADE_BEFORE_CLOSE_MS);
        pa_operation* drained = pa_stream_drain(o.stream, nullptr, nullptr);
        set_timer(o, DRAIN_AT_MOST_MS);
        while (drained != nullptr && pa_operation_get_state(drained) == PA_OPERATION_RUNNING &&
               !o.timer_fired && !o.lost && pa_mainloop_iterate(o.loop, 1, nullptr) >= 0) {
        }
        unref(drained);
    }
    disconnect(o);
    if (o.timer != nullptr) o.api->time_free(o.timer);
    o.api->io_free(wake);
    pa_mainloop_free(o.loop);
    s.finish();
}

}  // namespace kroupel
