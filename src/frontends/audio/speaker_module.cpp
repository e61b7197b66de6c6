/*
 * Forwards plain calls on an opaque pointer to a heap-allocated Speaker, which the caller owns
 * from open until close.
 */
#include "frontends/audio/speaker_module.h"

#include "frontends/audio/speaker.h"

namespace kroupel {

namespace {

Speaker& as_speaker(void* speaker) { return *static_cast<Speaker*>(speaker); }

// Filled by position: close and clock_went_on share a type, so swapping them would still compile.
constexpr SpeakerModule MODULE = {
    [](const ProgramClock& clock) -> void* { return new Speaker(clock); },
    [](void* speaker) { delete static_cast<Speaker*>(speaker); },
    [](void* speaker, unsigned hz, std::int64_t at_us) { as_speaker(speaker).tone_start(hz, at_us); },
    [](void* speaker, std::int64_t at_us) { as_speaker(speaker).tone_stop(at_us); },
    [](void* speaker) { as_speaker(speaker).clock_went_on(); },
};

}  // namespace

}  // namespace kroupel

// Points at static data, valid while the module stays loaded.
extern "C" const kroupel::SpeakerModule* kroupel_speaker_module() { return &kroupel::MODULE; }
