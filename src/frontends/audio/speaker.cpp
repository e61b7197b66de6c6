// Silent stand-in
// Until the sound card speaker is merged in, the speaker is silent and asks
// for no service.
#include "frontends/audio/speaker.h"

namespace kroupel {

struct Speaker::State {};

Speaker::Speaker() = default;
Speaker::~Speaker() = default;
void Speaker::tone_start(unsigned, std::int64_t) {}
void Speaker::tone_stop(std::int64_t) {}
void Speaker::service(std::int64_t) {}
std::int64_t Speaker::service_interval_us() const { return -1; }
void Speaker::pause() {}
void Speaker::resume(std::int64_t) {}

}  // namespace kroupel
