// The speaker as a stream of a sound server of the desktop's own protocol
// (a PulseAudio server, or PipeWire's layer that speaks the same), through
// its asynchronous client library: the server asks for samples as it needs
// them, about every 20 ms, and the stream is corked while nothing sounds.
#pragma once

#include <memory>

#include "speaker_shared.h"

namespace kroupel {

// A server is there to ask (its address is set, or its socket exists) and
// SDL has not been told which driver to use.
bool pulse_server_present();

// The keeper thread: runs the client library's main loop, which asks for
// the samples; connects again, after a while, when the server goes away.
void keep_pulse_output(std::shared_ptr<SpeakerShared> shared);

}  // namespace kroupel
