// Plays the settings box's click and the death tune through the speaker on
// the real clock, the way the terminal device drives it, and says what it
// asked for; bench_sound.py records it with SDL's disk driver and measures.
// Then it waits in silence and reports the process's CPU use while the
// speaker is parked.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frontends/audio/speaker.h"

namespace {

using kroupel::Speaker;

std::int64_t clock_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleep_until_us(std::int64_t time_us) {
    std::int64_t now = clock_us();
    if (time_us > now) std::this_thread::sleep_for(std::chrono::microseconds(time_us - now));
}

// How fast SDL's disk driver really takes samples: it writes the file in
// blocks, so the rate is taken between the first and the last time the
// file was seen to grow.
struct DiskRate {
    const char* path = std::getenv("SDL_DISKAUDIOFILE");
    std::int64_t last_size = -1;
    std::int64_t first_us = 0, first_size = 0, latest_us = 0, latest_size = 0;

    void look() {
        std::error_code error;
        if (path == nullptr) return;
        auto size = std::int64_t(std::filesystem::file_size(path, error));
        if (error || size == last_size) return;
        if (last_size >= 0 && first_us == 0) first_us = clock_us(), first_size = size;
        latest_us = clock_us(), latest_size = size;
        last_size = size;
    }
    double frames_per_s() const {
        if (first_us == 0 || latest_us <= first_us) return 0;
        return double(latest_size - first_size) / 2 / (double(latest_us - first_us) / 1e6);
    }
};

DiskRate disk_rate;

// A delay of the program: the speaker is serviced as often as it asks.
void delay_until(Speaker& speaker, std::int64_t until_us) {
    for (;;) {
        std::int64_t now = clock_us();
        if (now >= until_us) return;
        std::int64_t interval = speaker.service_interval_us();
        sleep_until_us(interval < 0 ? until_us : std::min(until_us, now + interval));
        speaker.service(clock_us());
        disk_rate.look();
    }
}

struct ProcessUse {
    std::int64_t cpu_ns = 0;  // of every thread of the process
    std::int64_t wakeups = 0;  // times a thread was switched to
};

ProcessUse process_use() {
    ProcessUse use;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream schedstat(task.path() / "schedstat");
        std::int64_t ns = 0, wait_ns = 0, slices = 0;
        if (schedstat >> ns >> wait_ns >> slices) {
            use.cpu_ns += ns;
            use.wakeups += slices;
        }
    }
    return use;
}

}  // namespace

int main() {
    std::int64_t created = clock_us();
    Speaker speaker;
    std::printf("constructor_us %lld\n", static_cast<long long>(clock_us() - created));
    while (!speaker.ready() && clock_us() - created < 5'000'000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!speaker.ready()) {
        std::printf("no_device\n");
        return 1;
    }
    std::printf("ready_after_ms %.1f\n", double(clock_us() - created) / 1000);

    // The program's calls, as the console makes them: a call less than 5 ms
    // after the end of a delay carries the end of the delay as its time
    // stamp, and the next delay counts from there.
    std::int64_t delay_end = clock_us();
    std::int64_t first_stamp = -1, latest_call_us = 0;
    auto stamp = [&] {
        std::int64_t now = clock_us();
        if (now - delay_end < 5000) {
            latest_call_us = std::max(latest_call_us, now - delay_end);
            return delay_end;
        }
        return now;
    };
    auto delay_ms = [&](std::int64_t ms) {
        std::int64_t end = stamp() + ms * 1000;
        delay_until(speaker, end);
        delay_end = end;
    };
    auto tone = [&](unsigned hz, std::int64_t ms) {
        std::int64_t at = stamp();
        if (first_stamp < 0) first_stamp = at;
        speaker.tone_start(hz, at);
        speaker.service(clock_us());
        std::printf("asked %.3f %lld %u\n", double(at - first_stamp) / 1000,
                    static_cast<long long>(ms), hz);
        delay_ms(ms);
    };
    auto stop = [&] {
        speaker.tone_stop(stamp());
        speaker.service(clock_us());
    };

    delay_ms(20);
    tone(200, 10);  // the settings box's click
    stop();
    delay_ms(290);
    for (unsigned hz : {500u, 400u, 300u, 200u}) tone(hz, 500);  // the death tune
    stop();
    std::printf("latest_call_us %lld\n", static_cast<long long>(latest_call_us));
    std::int64_t tune_end = delay_end;

    // Silence: the speaker parks the device after a second of it.
    std::int64_t parked_at = clock_us() + 3'000'000;
    while (speaker.service_interval_us() >= 0 && clock_us() < parked_at)
        delay_until(speaker, clock_us() + 10'000);
    std::printf("parked_after_ms %.0f\n", double(clock_us() - tune_end) / 1000);
    std::printf("disk_frames_per_s %.1f\n", disk_rate.frames_per_s());
    ProcessUse before = process_use();
    std::int64_t wall_before = clock_us();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ProcessUse after = process_use();
    double wall_s = double(clock_us() - wall_before) / 1e6;
    double cpu_s = double(after.cpu_ns - before.cpu_ns) / 1e9;
    std::printf("parked_cpu_percent %.4f\n", 100.0 * cpu_s / wall_s);
    std::printf("parked_wakeups_per_s %.1f\n", double(after.wakeups - before.wakeups) / wall_s);
    return 0;
}
