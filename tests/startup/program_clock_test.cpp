// The program's clock over a machine's clock the test sets: stands nest, the
// time stood still is never counted, and a reading never jumps, even when a
// stand begins or ends while it reads.
#include "startup/program_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace kroupel {
namespace {

class TestClock : public ProgramClock {
public:
    TestClock() : ProgramClock(Unstarted{}) { start(); }
    std::int64_t machine = 1'000'000;
    // Runs once, the next time the clock reads the machine's time.
    mutable std::function<void()> while_reading;

protected:
    std::int64_t machine_us() const override {
        if (auto hook = std::exchange(while_reading, nullptr)) hook();
        return machine;
    }
};

TEST(ProgramClock, StandsNestAndOnlyTheOutermostGoOnLetsTheTimeRun) {
    // A terminal too small, and Ctrl-Z while it is: two stands over each
    // other, ended in either order.
    TestClock clock;
    clock.machine += 100;
    EXPECT_EQ(clock.now_us(), 100);
    clock.stand_still();  // too small
    clock.machine += 1'000;
    clock.stand_still();  // suspended
    clock.machine += 5'000;
    EXPECT_EQ(clock.now_us(), 100);
    clock.go_on();  // continued, still too small
    EXPECT_TRUE(clock.standing_still());
    EXPECT_TRUE(clock.read().still);
    clock.machine += 2'000;
    EXPECT_EQ(clock.now_us(), 100);
    clock.go_on();  // large enough again
    EXPECT_FALSE(clock.standing_still());
    EXPECT_EQ(clock.read().now_us, 100);
    EXPECT_FALSE(clock.read().still);
    clock.machine += 50;
    EXPECT_EQ(clock.now_us(), 150);
    // A go_on without its stand changes nothing.
    clock.go_on();
    clock.stand_still();
    clock.machine += 10;
    EXPECT_TRUE(clock.standing_still());
    clock.go_on();
    clock.machine += 10;
    EXPECT_EQ(clock.now_us(), 160);
}

TEST(ProgramClock, AReadingWhileAStandBeginsOrEndsNeverCountsTheStand) {
    struct Case {
        const char* what;
        // What happens on the other thread between the reader's look at the
        // offset and its look at the machine's clock.
        void (*meanwhile)(TestClock&);
        std::int64_t at_most;
    };
    const Case cases[] = {
        {"a whole stand of a second",
         [](TestClock& c) {
             c.stand_still();
             c.machine += 1'000'000;
             c.go_on();
         },
         1'000},
        {"a stand begun and a second passed",
         [](TestClock& c) {
             c.stand_still();
             c.machine += 1'000'000;
         },
         1'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestClock clock;
        clock.machine += 1'000;
        clock.while_reading = [&] { c.meanwhile(clock); };
        const std::int64_t read = clock.now_us();
        EXPECT_LE(read, c.at_most);
        EXPECT_GE(read, 1'000);
        clock.machine += 1;
        EXPECT_GE(clock.now_us(), read);
    }
}

TEST(ProgramClock, OnTheMachinesClockItStartsAtZeroAndRuns) {
    ProgramClock clock;
    const std::int64_t first = clock.now_us();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1'000'000);
    EXPECT_GE(clock.now_us(), first);
}

}  // namespace
}  // namespace kroupel
