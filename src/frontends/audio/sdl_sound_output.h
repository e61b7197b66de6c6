// The speaker through SDL's audio: any card SDL can reach, and its disk and
// dummy drivers, which is how sound is tested without a card.
#pragma once

#include <memory>

#include "speaker_shared.h"

namespace kroupel {

// SDL's audio set-up and its end, on the thread that owns SDL (the
// window's main thread, or the terminal's): SDL wants its hints, its log and
// its subsystems changed there, never beside a thread that runs SDL.
bool prepare_sdl_output();
void finish_sdl_output();

// The keeper thread: opens the device, opens it again when it is lost,
// closes it at the end. SDL's own audio thread makes the samples.
void keep_sdl_output(std::shared_ptr<SpeakerShared> shared);

}  // namespace kroupel
