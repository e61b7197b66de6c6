// What the sound output's thread runs allocates nothing: an allocation there
// can wait on the allocator's lock held by the program's thread, and a late
// buffer is a break in the sound. Every allocation of this test binary is
// counted while a thread says it renders.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <new>

#include "console/melody.h"
#include "frontends/audio/speaker_shared.h"
#include "frontends/audio/tone_stream.h"

namespace {

thread_local bool counting = false;
thread_local int allocations = 0;

void* allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace kroupel {
namespace {

// Counts the allocations made by `work` on this thread.
template <typename Work>
int allocations_in(Work work) {
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations;
}

constexpr std::size_t BUFFER_FRAMES = 1024;
constexpr std::int64_t BUFFER_US = 1'000'000 * std::int64_t(BUFFER_FRAMES) / SAMPLE_RATE;

TEST(AudioThread, RenderingTheTuneAStallALossAndAPauseAllocatesNothing) {
    // Buffers of the tune, with everything that makes the stream start over
    // between them: a sleep, a stall, a loss, the program's time standing
    // still, and far more edges than the ring holds.
    ToneStream stream;
    std::array<std::int16_t, BUFFER_FRAMES> buffer{};
    std::int64_t now = 0, t = 0;
    int made = allocations_in([&] {
        for (int note = 1; note <= MELODY_LENGTH; ++note) {
            add_tone_event(stream, t, MELODY_FREQUENCIES[note]);
            t += MELODY_DURATIONS[note] * 1000;
            add_tone_event(stream, t, 0);
            t += MELODY_GAP_MS * 1000;
            while (now < t - 50'000) render_tone_stream(stream, now += BUFFER_US, buffer);
            if (note == 10) restart_tone_stream(stream);
            if (note == 20) now += 1'500'000;  // the device stood still
            if (note == 30) restart_tone_stream_after_loss(stream);
            if (note == 40) render_tone_stream(stream, now, buffer, true);
        }
        for (std::size_t i = 0; i < 2 * PENDING_CAPACITY; ++i) add_tone_event(stream, t, 400);
        render_tone_stream(stream, now += BUFFER_US, buffer);
        (void)tone_stream_idle(stream);
    });
    EXPECT_EQ(made, 0);
}

TEST(AudioThread, TakingThePushedEdgesAndRenderingThemAllocatesNothing) {
    ProgramClock clock;
    SpeakerShared shared;
    shared.clock = &clock;
    std::array<std::int16_t, BUFFER_FRAMES> buffer{};
    std::int64_t t = clock.now_us();
    int made = allocations_in([&] {
        for (int round = 0; round < 3; ++round) {
            for (std::size_t i = 0; i < PENDING_CAPACITY + 10; ++i) {
                shared.push(ToneEvent{t, 440});
                shared.push(ToneEvent{t + 10'000, 0});
                t += 20'000;
            }
            (void)speaker_idle_before_buffer(shared);
            (void)render_speaker(shared, buffer, IDLE_AFTER_US);
            (void)speaker_idle_before_buffer(shared);
            clock.stand_still();
            (void)render_speaker(shared, buffer, IDLE_AFTER_US);
            clock.go_on();
        }
    });
    EXPECT_EQ(made, 0);
}

}  // namespace
}  // namespace kroupel
