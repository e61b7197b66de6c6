// Plays a short tone right as the speaker is made (while the device still
// opens), the settings box's click and the death tune, the way the program
// does: a tone call at a time stamp, then a sleep. It says what it asked for
// and when SDL's disk driver wrote each buffer to its file (watched every
// millisecond), so that bench_sound.py can find the tones in the recording
// and tell their lengths and latency.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "frontends/audio/speaker.h"

namespace {

using kroupel::Speaker;

// The program's clock, as the native front ends hand it to the speaker.
const kroupel::ProgramClock program_clock;

std::int64_t clock_us() { return program_clock.now_us(); }

// The growth of the disk driver's file: when each buffer was written.
struct FileWatch {
    const char* path = std::getenv("SDL_DISKAUDIOFILE");
    std::int64_t last_size = -1;

    void look() {
        std::error_code error;
        if (path == nullptr) return;
        auto size = std::int64_t(std::filesystem::file_size(path, error));
        if (error || size == last_size) return;
        std::printf("grew %lld %lld\n", static_cast<long long>(clock_us()),
                    static_cast<long long>(size));
        last_size = size;
    }
};

FileWatch file_watch;

void sleep_until_us(std::int64_t until_us) {
    for (;;) {
        file_watch.look();
        std::int64_t now = clock_us();
        if (now >= until_us) return;
        std::this_thread::sleep_for(std::chrono::microseconds(std::min<std::int64_t>(1000, until_us - now)));
    }
}

}  // namespace

int main() {
    std::int64_t created = clock_us();
    Speaker speaker(program_clock);
    std::printf("constructor_us %lld\n", static_cast<long long>(clock_us() - created));

    // The program's calls, as the console makes them: a call less than 5 ms
    // after the end of a delay carries the end of the delay as its time
    // stamp, and the next delay counts from there.
    std::int64_t delay_end = clock_us();
    auto stamp = [&] {
        std::int64_t now = clock_us();
        return now - delay_end < 5000 ? delay_end : now;
    };
    auto delay_ms = [&](std::int64_t ms) {
        std::int64_t end = stamp() + ms * 1000;
        sleep_until_us(end);
        delay_end = end;
    };
    auto tone = [&](unsigned hz, std::int64_t ms) {
        std::int64_t at = stamp();
        speaker.tone_start(hz, at);
        std::printf("asked %lld %lld %u\n", static_cast<long long>(at), static_cast<long long>(ms), hz);
        delay_ms(ms);
    };
    auto stop = [&] { speaker.tone_stop(stamp()); };

    tone(400, 30);  // the slide's first step
    stop();
    delay_ms(20);
    if (!speaker.ready()) std::printf("opening_after_50ms\n");
    tone(200, 10);  // the settings box's click
    stop();
    delay_ms(290);
    for (unsigned hz : {500u, 400u, 300u, 200u}) tone(hz, 500);  // the death tune
    stop();
    delay_ms(300);
    std::printf("ready %d\n", speaker.ready() ? 1 : 0);
    return 0;
}
