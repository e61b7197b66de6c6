// The terminal's speaker: the one of the sound module, loaded when the
// speaker is first made (after the first screen), or the one linked into
// the program where it is (the tests' programs). Silent without either.
#pragma once

#include <cstdint>

#include "startup/program_clock.h"

namespace kroupel {

struct SpeakerModule;

class TerminalSpeaker {
public:
    explicit TerminalSpeaker(const ProgramClock& clock);
    ~TerminalSpeaker();
    TerminalSpeaker(const TerminalSpeaker&) = delete;
    TerminalSpeaker& operator=(const TerminalSpeaker&) = delete;

    void tone_start(unsigned hz, std::int64_t at_us);
    void tone_stop(std::int64_t at_us);
    void clock_went_on();

private:
    const SpeakerModule* module_ = nullptr;
    void* speaker_ = nullptr;
};

}  // namespace kroupel
