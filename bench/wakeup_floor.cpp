// What waking up costs on this machine, with nothing else done: a thread
// sleeps 10 ms and 270 ms in turn (the two waits of a game step) for three
// seconds and reports its own CPU time per wakeup, from the kernel's count
// (/proc/thread-self/schedstat). The benchmarks print it beside their own
// figures: no program that wakes as often can cost less here.
#include <poll.h>

#include <cstdio>
#include <ctime>
#include <fstream>

namespace {

long long cpu_ns() {
    std::ifstream file("/proc/thread-self/schedstat");
    long long run = 0;
    file >> run;
    return run;
}

}  // namespace

int main() {
    const timespec waits[2] = {{0, 10'000'000}, {0, 270'000'000}};
    constexpr int WAKEUPS = 22;  // about three seconds
    long long before = cpu_ns();
    for (int i = 0; i < WAKEUPS; ++i) ppoll(nullptr, 0, &waits[i % 2], nullptr);
    long long after = cpu_ns();
    std::printf("%.1f\n", double(after - before) / 1000.0 / WAKEUPS);
    return 0;
}
