// The PC speaker on the sound card: a square wave whose edges are placed by
// the time stamps of the program's clock. Without a sound device it is
// silent and says nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace kroupel {

class Speaker {
public:
    Speaker();  // opening the sound device never delays the caller
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Speaker on at hz (or off) from the given time of the program's clock (us).
    void tone_start(unsigned hz, std::int64_t at_us);
    void tone_stop(std::int64_t at_us);
    // Keeps the sound card fed up to a little ahead of now; the device calls
    // it on every tone call and every few ms while the program sleeps.
    void service(std::int64_t now_us);
    // How long the caller may sleep before the next service call, in us;
    // -1 when nothing needs feeding (silent and idle).
    std::int64_t service_interval_us() const;
    // While the program's time stands still (terminal too small, suspended).
    void pause();
    void resume(std::int64_t now_us);
    // The sound device is open and warmed up: tones from now on are heard.
    // Nothing needs it; tests and measurements wait for it.
    bool ready() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kroupel
