#include "sdl_sound_output.h"

#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace kroupel {

namespace {

// 21 ms buffers: what sound servers hold without breaking up.
constexpr Uint16 DEVICE_FRAMES = 1024;
// What the device and a sound server still hold when the program ends.
constexpr auto FADE_BEFORE_CLOSE = std::chrono::milliseconds(80);
// How often the keeper looks whether the device is still there, and how
// long it waits before opening a lost one again, at first and at most.
// Where SDL's thread calls the callback, it goes on calling it after the
// device is lost: the callback tells the keeper at once, and the keeper
// looks by itself only seldom (while the callback is parked nothing can be
// lost that SDL would notice).
constexpr int LOOK_EVERY_MS = 1000;
constexpr int LOOK_SELDOM_MS = 4000;
constexpr int REOPEN_FIRST_MS = 100;
constexpr int REOPEN_AT_MOST_MS = 4000;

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

// The keeper's and SDL's audio thread's.
struct SdlOutput {
    SpeakerShared& s;
    // Most drivers run SDL's audio thread at the buffer period even while
    // the device is paused: that thread parks in the callback instead,
    // until there is something to play. Drivers that feed from a thread of
    // their own (PipeWire, JACK) must not be blocked, and are paused by the
    // keeper.
    bool park_in_callback = true;
    bool idle = false;                    // the audio thread's
    std::atomic<SDL_AudioDeviceID> device{0};
    std::atomic<bool> told_lost{false};  // the callback has told the keeper
    std::atomic<bool> want_pause{false};  // for the keeper to pause
    std::atomic<bool> restart{false};     // after a pause by the keeper
    std::atomic<bool> closing{false};
};

// Waits in the callback until something is to be played.
void park(SdlOutput& o) {
    SpeakerShared& s = o.s;
    bool hushed = s.hushed();
    for (;;) {
        std::uint32_t seen = s.wakes.load();
        s.asleep.store(true);
        if (s.quit.load() || o.closing.load() || s.edges_waiting() ||
            (hushed && !s.hushed()))
            break;
        s.wakes.wait(seen);
    }
    s.asleep.store(false);
}

// SDL's audio thread asks for the next buffer.
void fill_buffer(void* userdata, Uint8* bytes, int length) {
    auto& o = *static_cast<SdlOutput*>(userdata);
    SpeakerShared& s = o.s;
    if (o.park_in_callback && !o.told_lost.load() && !o.closing.load() &&
        SDL_GetAudioDeviceStatus(o.device.load()) == SDL_AUDIO_STOPPED) {
        o.told_lost.store(true);
        s.nudge(true);
    }
    // Parked before the buffer that would be the first of nothing but
    // silence, rather than after it: one wakeup fewer for each tone.
    if (o.park_in_callback && (o.idle || speaker_idle_before_buffer(s))) {
        park(o);
        restart_tone_stream(s.stream);
    }
    if (o.restart.exchange(false)) restart_tone_stream(s.stream);
    std::span<std::int16_t> samples(reinterpret_cast<std::int16_t*>(bytes),
                                    std::size_t(length) / sizeof(std::int16_t));
    o.idle = render_speaker(s, samples, IDLE_AFTER_US);
    if (!o.park_in_callback && o.idle && !o.want_pause.load()) {
        o.want_pause.store(true);
        s.nudge(true);
    }
}

SDL_AudioDeviceID open_device(SdlOutput& o) {
    SDL_AudioSpec wanted{};
    wanted.freq = SAMPLE_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = DEVICE_FRAMES;
    wanted.callback = fill_buffer;
    wanted.userdata = &o;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to what the card takes, and a
    // recording by the disk driver is in exactly this format.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

void close_device(SdlOutput& o, SDL_AudioDeviceID device) {
    SpeakerShared& s = o.s;
    // A callback parked in SDL's thread holds the device's lock: let it go.
    o.closing.store(true);
    s.wakes.fetch_add(1);
    s.wakes.notify_all();
    SDL_CloseAudioDevice(device);
    o.closing.store(false);
}

// Waits for the keeper's eventfd up to timeout_ms; true when it was written.
bool wait_keeper(SpeakerShared& s, int timeout_ms) {
    pollfd p{s.wake_fd, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    std::uint64_t count = 0;
    (void)!read(s.wake_fd, &count, sizeof count);
    return true;
}

}  // namespace

bool prepare_sdl_output() {
    SDL_LogSetOutputFunction(quiet_sdl_log, nullptr);
    // Signals belong to the program; a window that runs SDL already has
    // its own say.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Kroupel TOBLI");
    silence_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    quit_sdl_if_unused();
    return false;
}

void finish_sdl_output() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    quit_sdl_if_unused();
}

void keep_sdl_output(std::shared_ptr<SpeakerShared> shared) {
    SpeakerShared& s = *shared;
    SdlOutput o{s};
    // SDL's dummy driver plays into nothing: a device of it would only wake
    // a thread each buffer to make sound nobody hears.
    const char* chosen = SDL_GetCurrentAudioDriver();
    if (chosen != nullptr && std::strcmp(chosen, "dummy") == 0) {
        s.unheard.store(true);
        s.status.store(DeviceStatus::ready, std::memory_order_release);
        s.finish();
        return;
    }
    SDL_AudioDeviceID device = s.quit.load() ? 0 : open_device(o);
    if (device == 0) {
        s.status.store(DeviceStatus::failed, std::memory_order_release);
        {
            std::lock_guard lock(s.edges_mutex);
            s.edges_count = 0;
        }
    } else {
        const char* driver = SDL_GetCurrentAudioDriver();
        o.park_in_callback = driver == nullptr || (std::strcmp(driver, "pipewire") != 0 &&
                                                   std::strcmp(driver, "jack") != 0);
        s.keeper_wakes.store(!o.park_in_callback);
        s.status.store(DeviceStatus::ready, std::memory_order_release);
        o.device.store(device);
        SDL_PauseAudioDevice(device, 0);
    }

    bool paused = false;
    int reopen_ms = REOPEN_FIRST_MS;
    while (device != 0 && !s.quit.load()) {
        wait_keeper(s, o.park_in_callback ? LOOK_SELDOM_MS : LOOK_EVERY_MS);
        if (s.quit.load()) break;
        if (SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED) {
            // The device went away (a card unplugged, a server gone): open
            // it again, waiting longer after each failure; the program goes
            // on meanwhile, and its tones wait in the ring.
            close_device(o, device);
            device = 0;
            s.status.store(DeviceStatus::opening);
            while (device == 0 && !s.quit.load()) {
                wait_keeper(s, reopen_ms);
                if (s.quit.load()) break;
                device = open_device(o);
                reopen_ms = std::min(reopen_ms * 2, REOPEN_AT_MOST_MS);
            }
            if (device == 0) break;
            reopen_ms = REOPEN_FIRST_MS;
            o.idle = false;
            restart_tone_stream_after_loss(s.stream);
            paused = false;
            s.status.store(DeviceStatus::ready);
            o.device.store(device);
            o.told_lost.store(false);
            SDL_PauseAudioDevice(device, 0);
            continue;
        }
        if (o.park_in_callback) continue;
        // Pausing for the drivers whose threads must not be held.
        bool wake = s.edges_waiting() || (!s.hushed() && s.asleep.load());
        if (!paused && o.want_pause.load() && !s.edges_waiting()) {
            SDL_PauseAudioDevice(device, 1);
            paused = true;
            s.asleep.store(true);
            if (!s.edges_waiting()) continue;
            wake = true;
        }
        if (paused && wake) {
            s.asleep.store(false);
            o.want_pause.store(false);
            o.restart.store(true);
            SDL_PauseAudioDevice(device, 0);
            paused = false;
        }
    }
    if (device != 0) {
        if (!paused && !o.idle) {
            // Something may still sound: fade it out and let the device play
            // the fade, rather than break the sound off.
            s.fading_out.store(true);
            std::this_thread::sleep_for(FADE_BEFORE_CLOSE);
        }
        close_device(o, device);
    }
    s.finish();
}

}  // namespace kroupel
