#include "speaker.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "tone_stream.h"

namespace kroupel {

namespace {

// 21 ms buffers: what sound servers hold without breaking up.
constexpr Uint16 DEVICE_FRAMES = 1024;
// While the program's time stands still, the device sleeps once this many
// silent buffers have gone out (the fade is in the first).
constexpr int HUSHED_BUFFERS_BEFORE_SLEEP = 3;
// What the device and a sound server still hold when the program ends.
constexpr auto FADE_BEFORE_CLOSE = std::chrono::milliseconds(80);
// A sound server that does not answer must not hold up the end of the program.
constexpr auto CLOSE_WAIT = std::chrono::seconds(2);
constexpr std::int64_t NOT_STILL = std::numeric_limits<std::int64_t>::min();

enum class DeviceStatus { opening, ready, failed };

void quiet_sdl_log(void*, int, SDL_LogPriority, const char*) {}
void quiet_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its complaints (no sound card, an underrun) on stderr, which is
// where the game's screen is. SDL loads the same library later and the
// handler stays with it, so it is never unloaded.
void silence_alsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set_handler =
        reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(quiet_alsa_error);
}

void quit_sdl_if_unused() {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

// What the program's thread, the keeper thread (it opens, parks and closes
// the device: SDL wants a device lock released by the thread that took it)
// and SDL's audio thread share. The program only ever holds `edges_mutex`
// for a push of one edge, the audio thread for a swap of two vectors.
struct Speaker::Shared {
    std::mutex edges_mutex;
    std::vector<ToneEvent> edges;  // from the program, not yet taken

    // The program's clock, which the time stamps are read against.
    const ProgramClock* clock = nullptr;
    // Where the program's clock stands still, or NOT_STILL.
    std::atomic<std::int64_t> still_at_us{NOT_STILL};

    std::atomic<DeviceStatus> status{DeviceStatus::opening};
    // The keeper sleeps on `nudges` until one of these changes.
    std::atomic<std::uint32_t> nudges{0};
    std::atomic<bool> want_sleep{false};  // the audio thread has nothing to play
    std::atomic<bool> want_wake{false};   // the program has something again
    std::atomic<bool> asleep{false};      // the keeper has parked the audio thread
    std::atomic<bool> restart{true};      // the audio thread starts afresh
    std::atomic<bool> quit{false};

    std::thread keeper;
    std::mutex done_mutex;
    std::condition_variable done_changed;
    bool done = false;

    // The audio thread's own.
    ToneStream stream;
    std::vector<ToneEvent> taken;
    int hushed_buffers = 0;

    void nudge() {
        nudges.fetch_add(1);
        nudges.notify_one();
    }

    bool edges_waiting() {
        std::lock_guard lock(edges_mutex);
        return !edges.empty();
    }

    void push(ToneEvent edge) {
        if (status.load(std::memory_order_acquire) == DeviceStatus::failed) return;
        {
            std::lock_guard lock(edges_mutex);
            edges.push_back(edge);
        }
        if (asleep.load() || want_sleep.load()) {
            want_wake.store(true);
            nudge();
        }
    }

    void finish() {
        std::lock_guard lock(done_mutex);
        done = true;
        done_changed.notify_all();
    }
};

namespace {

// SDL's audio thread asks for the next buffer.
void fill_buffer(void* userdata, Uint8* bytes, int length) {
    auto& s = *static_cast<Speaker::Shared*>(userdata);
    {
        std::lock_guard lock(s.edges_mutex);
        s.taken.swap(s.edges);
    }
    for (const ToneEvent& edge : s.taken) add_tone_event(s.stream, edge.at_us, edge.hz);
    s.taken.clear();

    std::int64_t still = s.still_at_us.load();
    bool hushed = still != NOT_STILL;
    std::int64_t now = hushed ? still : s.clock->now_us();
    if (s.restart.exchange(false)) restart_tone_stream(s.stream);
    std::span<std::int16_t> samples(reinterpret_cast<std::int16_t*>(bytes),
                                    std::size_t(length) / sizeof(std::int16_t));
    render_tone_stream(s.stream, now, samples, hushed);

    s.hushed_buffers = hushed ? s.hushed_buffers + 1 : 0;
    bool sleep = tone_stream_idle(s.stream) || s.hushed_buffers >= HUSHED_BUFFERS_BEFORE_SLEEP;
    if (sleep != s.want_sleep.load()) {
        s.want_sleep.store(sleep);
        if (sleep) s.nudge();
    }
}

// SDL2 runs its audio thread at the buffer period even while a device is
// paused. Holding the device's lock parks that thread in the kernel instead;
// backends that feed from a thread of their own (PipeWire, JACK) must not be
// blocked, and are only paused.
void set_parked(SDL_AudioDeviceID device, bool park, bool park_by_lock) {
    if (!park_by_lock)
        SDL_PauseAudioDevice(device, park ? 1 : 0);
    else if (park)
        SDL_LockAudioDevice(device);
    else
        SDL_UnlockAudioDevice(device);
}

void keep_device(std::shared_ptr<Speaker::Shared> shared) {
    Speaker::Shared& s = *shared;
    SDL_LogSetOutputFunction(quiet_sdl_log, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // signals belong to the program
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Kroupel TOBLI");
    silence_alsa();

    SDL_AudioDeviceID device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec wanted{};
        wanted.freq = SAMPLE_RATE;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = DEVICE_FRAMES;
        wanted.callback = fill_buffer;
        wanted.userdata = &s;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts to what the card takes, and a
        // recording by the disk driver is in exactly this format.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (device == 0 || s.quit.load()) {
        if (device != 0) {
            SDL_CloseAudioDevice(device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        s.status.store(DeviceStatus::failed, std::memory_order_release);
        {
            std::lock_guard lock(s.edges_mutex);
            s.edges.clear();
        }
        quit_sdl_if_unused();
        s.finish();
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    bool park_by_lock = driver == nullptr || (std::strcmp(driver, "pipewire") != 0 &&
                                              std::strcmp(driver, "jack") != 0);
    s.status.store(DeviceStatus::ready, std::memory_order_release);
    SDL_PauseAudioDevice(device, 0);

    bool parked = false;
    for (;;) {
        std::uint32_t seen = s.nudges.load();
        if (s.quit.load()) break;
        bool wake = s.want_wake.exchange(false);
        if (parked) {
            if (wake || s.edges_waiting()) {
                s.want_sleep.store(false);
                s.restart.store(true);
                s.asleep.store(false);
                set_parked(device, false, park_by_lock);
                parked = false;
            } else {
                s.nudges.wait(seen);
            }
        } else if (s.want_sleep.load() && !wake && !s.edges_waiting()) {
            set_parked(device, true, park_by_lock);
            parked = true;
            // An edge that came meanwhile is seen on the next round.
            s.asleep.store(true);
        } else {
            s.nudges.wait(seen);
        }
    }
    if (parked) {
        set_parked(device, false, park_by_lock);
    } else if (!s.want_sleep.load()) {
        // Something may still sound: fade it out and let the device play the
        // fade, rather than break the sound off.
        s.still_at_us.store(s.clock->now_us());
        std::this_thread::sleep_for(FADE_BEFORE_CLOSE);
    }
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    quit_sdl_if_unused();
    s.finish();
}

}  // namespace

Speaker::Speaker(const ProgramClock& clock) : shared_(std::make_shared<Shared>()) {
    shared_->clock = &clock;
    // The keeper and the threads SDL starts from it take no signals: they
    // are the program's.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        shared_->keeper = std::thread(keep_device, shared_);
    } catch (const std::system_error&) {
        shared_->status.store(DeviceStatus::failed);
        shared_->finish();
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

Speaker::~Speaker() {
    Shared& s = *shared_;
    s.quit.store(true);
    s.nudge();
    // A keeper still waiting for a sound server keeps its own share and goes
    // down with the process.
    std::unique_lock lock(s.done_mutex);
    bool done = s.done_changed.wait_for(lock, CLOSE_WAIT, [&] { return s.done; });
    lock.unlock();
    if (!s.keeper.joinable()) return;
    if (done)
        s.keeper.join();
    else
        s.keeper.detach();
}

void Speaker::tone_start(unsigned hz, std::int64_t at_us) { shared_->push(ToneEvent{at_us, hz}); }

void Speaker::tone_stop(std::int64_t at_us) { shared_->push(ToneEvent{at_us, 0}); }

void Speaker::pause() {
    Shared& s = *shared_;
    if (s.still_at_us.load() != NOT_STILL) return;
    s.still_at_us.store(s.clock->now_us());
}

void Speaker::resume() {
    Shared& s = *shared_;
    s.still_at_us.store(NOT_STILL);
    if (s.status.load() == DeviceStatus::failed) return;
    s.want_wake.store(true);
    s.nudge();
}

bool Speaker::ready() const { return shared_->status.load(std::memory_order_acquire) == DeviceStatus::ready; }

}  // namespace kroupel
