// The PC speaker on the sound card: the program sets it on at a pitch or off
// at time stamps of its clock, and the sound output's own thread makes the
// square wave from those edges by itself, so nothing has to feed it and a
// stalled program leaves the speaker sounding what it was told. The output
// is a sound server's stream when one answers, SDL's audio otherwise; a
// device that goes away is opened again when it comes back. Without a sound
// device it is silent and says nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "startup/program_clock.h"

namespace kroupel {

struct SpeakerShared;

class Speaker {
public:
    // Opening the sound device never delays the caller. The clock must
    // outlive the speaker. Made and destroyed on the thread that owns SDL
    // (where SDL's audio is set up and taken down, when it is used).
    explicit Speaker(const ProgramClock& clock);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Times are the program's clock in us. Neither call waits for anything;
    // tones asked for while the device still opens are heard, a little late.
    void tone_start(unsigned hz, std::int64_t at_us);
    void tone_stop(std::int64_t at_us);
    // While the program's time stands still (terminal too small, suspended)
    // the speaker is quiet by the clock's word alone; once the clock goes on,
    // this wakes its output, which may have gone to sleep meanwhile.
    void clock_went_on();
    // The sound device is open. Nothing needs it; tests and measurements
    // wait for it.
    bool ready() const;

    using Shared = SpeakerShared;

private:
    std::shared_ptr<Shared> shared_;
    bool sdl_prepared_ = false;
};

}  // namespace kroupel
