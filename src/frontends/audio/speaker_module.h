// The speaker as the sound module (kroupel-sound.so) offers it to a front
// end that does not link the sound libraries itself (the terminal): plain
// functions over an opaque speaker.
#pragma once

#include <cstdint>

#include "startup/program_clock.h"

namespace kroupel {

struct SpeakerModule {
    void* (*open)(const ProgramClock& clock);
    void (*close)(void* speaker);
    void (*tone_start)(void* speaker, unsigned hz, std::int64_t at_us);
    void (*tone_stop)(void* speaker, std::int64_t at_us);
    void (*clock_went_on)(void* speaker);
};

}  // namespace kroupel

// The module's one entry.
extern "C" const kroupel::SpeakerModule* kroupel_speaker_module();
