// The PC speaker on the sound card: the program sets it on at a pitch or off
// at time stamps of its clock, and SDL's audio thread makes the square wave
// from those edges by itself, so nothing has to feed it and a stalled
// program leaves the speaker sounding what it was told. Without a sound
// device it is silent and says nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "frontends/host_clock/program_clock.h"

namespace kroupel {

class Speaker {
public:
    // Opening the sound device never delays the caller. The clock must
    // outlive the speaker.
    explicit Speaker(const ProgramClock& clock);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Times are the program's clock in us. Neither call waits for anything;
    // tones asked for while the device still opens are heard, a little late.
    void tone_start(unsigned hz, std::int64_t at_us);
    void tone_stop(std::int64_t at_us);
    // While the program's time stands still (terminal too small, suspended),
    // after the clock has been told.
    void pause();
    void resume();
    // The sound device is open. Nothing needs it; tests and measurements
    // wait for it.
    bool ready() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace kroupel
