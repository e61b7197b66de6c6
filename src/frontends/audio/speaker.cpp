#include "speaker.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "tone_stream.h"

namespace kroupel {

namespace {

// While a tone waits for the device to open, it is looked at this often.
constexpr std::int64_t OPENING_POLL_US = 10'000;
// 5 ms buffers: short for a short latency, and whole milliseconds, as SDL's
// disk driver paces itself in whole milliseconds.
constexpr Uint16 DEVICE_FRAMES = 240;
// After opening, the device plays silence for a moment before the first tone:
// the device (and any sound server) take their first buffers in a rush.
constexpr auto WARM_UP = std::chrono::milliseconds(50);
// A sound server that does not answer must not hold up the end of the program.
constexpr auto CLOSE_WAIT = std::chrono::seconds(2);

enum class DeviceStatus { opening, ready, failed };

// What the program's thread shares with the thread that opens, parks and
// closes the device (SDL wants a device lock released by the thread that took it).
struct DeviceKeeper {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<DeviceStatus> status{DeviceStatus::opening};
    SDL_AudioDeviceID device = 0;  // set before status becomes ready
    int device_frames = 0;
    bool park = true;     // what the program asks for
    bool parked = false;  // what the keeper has done
    // Queued by the keeper before it lets SDL's audio thread go, so that the
    // first buffer that thread takes is the program's.
    std::vector<std::int16_t> first_samples;
    bool quit = false;
    bool done = false;
};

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

// SDL2 runs its audio thread at the buffer period even while a device is
// paused (0.3 % of a core here). Holding the device's lock parks that thread
// in the kernel instead; backends that feed from a thread of their own
// (PipeWire) must not be blocked, and are only paused.
void set_parked(SDL_AudioDeviceID device, bool park, bool park_by_lock) {
    if (!park_by_lock)
        SDL_PauseAudioDevice(device, park ? 1 : 0);
    else if (park)
        SDL_LockAudioDevice(device);
    else
        SDL_UnlockAudioDevice(device);
}

void keep_device(std::shared_ptr<DeviceKeeper> keeper) {
    SDL_LogSetOutputFunction(quiet_sdl_log, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // signals belong to the program
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Kroupel TOBLI");
    silence_alsa();

    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec obtained{};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec wanted{};
        wanted.freq = SAMPLE_RATE;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = DEVICE_FRAMES;
        // No changes allowed: SDL converts to what the card takes, and a
        // recording by the disk driver is in exactly this format.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (device == 0) {
        quit_sdl_if_unused();
        std::lock_guard lock(keeper->mutex);
        keeper->status.store(DeviceStatus::failed, std::memory_order_release);
        keeper->done = true;
        keeper->changed.notify_all();
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    bool park_by_lock = driver == nullptr || (std::strcmp(driver, "pipewire") != 0 &&
                                              std::strcmp(driver, "jack") != 0);

    SDL_PauseAudioDevice(device, 0);
    std::unique_lock lock(keeper->mutex);
    keeper->changed.wait_for(lock, WARM_UP, [&] { return keeper->quit; });
    set_parked(device, true, park_by_lock);
    keeper->parked = true;
    keeper->device = device;
    keeper->device_frames = obtained.samples;
    keeper->status.store(DeviceStatus::ready, std::memory_order_release);

    for (;;) {
        bool park = keeper->park && !keeper->quit;
        if (park != keeper->parked) {
            std::vector<std::int16_t> first = std::move(keeper->first_samples);
            keeper->first_samples.clear();
            lock.unlock();
            SDL_ClearQueuedAudio(device);
            if (!first.empty())
                SDL_QueueAudio(device, first.data(), Uint32(first.size() * sizeof(std::int16_t)));
            set_parked(device, park, park_by_lock);
            lock.lock();
            keeper->parked = park;
            keeper->changed.notify_all();
            continue;
        }
        if (keeper->quit) break;
        keeper->changed.wait(lock);
    }
    lock.unlock();

    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    quit_sdl_if_unused();
    lock.lock();
    keeper->done = true;
    keeper->changed.notify_all();
}

}  // namespace

struct Speaker::State {
    enum class Mode { opening, failed, parked, feeding };

    std::shared_ptr<DeviceKeeper> keeper = std::make_shared<DeviceKeeper>();
    std::thread thread;
    Mode mode = Mode::opening;
    bool paused = false;
    SDL_AudioDeviceID device = 0;
    std::int64_t device_frames = 0;
    ToneStream stream;
    std::vector<std::int16_t> samples;

    void check_device() {
        if (mode != Mode::opening) return;
        DeviceStatus status = keeper->status.load(std::memory_order_acquire);
        if (status == DeviceStatus::failed) {
            mode = Mode::failed;
            stream.pending.clear();
        } else if (status == DeviceStatus::ready) {
            device = keeper->device;
            device_frames = keeper->device_frames;
            mode = Mode::parked;
        }
    }

    // Waits for the keeper: it answers at once.
    void ask_park(bool park, std::vector<std::int16_t> first_samples = {}) {
        std::unique_lock lock(keeper->mutex);
        keeper->park = park;
        keeper->first_samples = std::move(first_samples);
        keeper->changed.notify_all();
        keeper->changed.wait(lock, [&] { return keeper->parked == park; });
    }

    void queue_samples() {
        if (!samples.empty())
            SDL_QueueAudio(device, samples.data(), Uint32(samples.size() * sizeof(std::int16_t)));
        samples.clear();
    }

    void start_feeding(std::int64_t now_us) {
        samples.clear();
        start_tone_stream(stream, now_us, device_frames, samples);
        ask_park(false, std::move(samples));
        samples.clear();
        mode = Mode::feeding;
    }

    void stop_feeding() {
        fold_tone_stream(stream);
        ask_park(true);
        mode = Mode::parked;
    }
};

Speaker::Speaker() : state_(std::make_unique<State>()) {
    // The keeper and the threads SDL starts from it take no signals: they
    // are the program's.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        state_->thread = std::thread(keep_device, state_->keeper);
    } catch (const std::system_error&) {
        state_->mode = State::Mode::failed;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

Speaker::~Speaker() {
    if (!state_->thread.joinable()) return;
    DeviceKeeper& keeper = *state_->keeper;
    std::unique_lock lock(keeper.mutex);
    keeper.quit = true;
    keeper.changed.notify_all();
    bool done = keeper.changed.wait_for(lock, CLOSE_WAIT, [&] { return keeper.done; });
    lock.unlock();
    // A keeper still waiting for a sound server keeps its own share of the
    // keeper and goes down with the process.
    if (done)
        state_->thread.join();
    else
        state_->thread.detach();
}

void Speaker::tone_start(unsigned hz, std::int64_t at_us) {
    State& s = *state_;
    s.check_device();
    if (s.mode == State::Mode::failed) return;
    add_tone_event(s.stream, at_us, hz);
    if (s.mode != State::Mode::feeding) fold_tone_stream(s.stream);
}

void Speaker::tone_stop(std::int64_t at_us) { tone_start(0, at_us); }

void Speaker::service(std::int64_t now_us) {
    State& s = *state_;
    s.check_device();
    if (s.mode == State::Mode::opening || s.mode == State::Mode::failed || s.paused) return;
    if (s.mode == State::Mode::parked) {
        if (s.stream.pending.empty()) return;
        s.start_feeding(now_us);
    }
    std::int64_t level = std::int64_t(SDL_GetQueuedAudioSize(s.device) / sizeof(std::int16_t));
    if (note_queue_level(s.stream, now_us, level)) {
        SDL_ClearQueuedAudio(s.device);
        start_tone_stream(s.stream, now_us, s.device_frames, s.samples);
    }
    render_tone_stream(s.stream, now_us, s.samples);
    s.queue_samples();
    if (tone_stream_idle(s.stream)) s.stop_feeding();
}

std::int64_t Speaker::service_interval_us() const {
    const State& s = *state_;
    switch (s.mode) {
        case State::Mode::failed:
            return -1;
        case State::Mode::opening:
            return !s.paused && tone_stream_hz(s.stream) != 0 ? OPENING_POLL_US : -1;
        case State::Mode::parked:
            return !s.paused && !s.stream.pending.empty() ? 0 : -1;
        case State::Mode::feeding:
            return SERVICE_INTERVAL_US;
    }
    return -1;
}

void Speaker::pause() {
    State& s = *state_;
    s.check_device();
    s.paused = true;
    if (s.mode == State::Mode::feeding) s.stop_feeding();
}

void Speaker::resume(std::int64_t now_us) {
    state_->paused = false;
    service(now_us);
}

bool Speaker::ready() const {
    return state_->keeper->status.load(std::memory_order_acquire) == DeviceStatus::ready &&
           state_->mode != State::Mode::failed;
}

}  // namespace kroupel
