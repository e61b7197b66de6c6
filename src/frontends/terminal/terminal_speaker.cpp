#include "frontends/terminal/terminal_speaker.h"

#include <string>

#include "frontends/audio/speaker_module.h"
#include "frontends/modules/module_file.h"

// Defined where the speaker is linked into the program; the game itself
// loads it from the sound module.
extern "C" const kroupel::SpeakerModule* kroupel_speaker_module() __attribute__((weak));

namespace kroupel {

namespace {

const SpeakerModule* find_module() {
    if (kroupel_speaker_module) return kroupel_speaker_module();
    std::string problem;
    // No sound module: the game is silent and says nothing, as without a
    // sound card.
    auto entry = reinterpret_cast<const SpeakerModule* (*)()>(
        module_symbol("kroupel-sound.so", "kroupel_speaker_module", problem));
    return entry ? entry() : nullptr;
}

}  // namespace

TerminalSpeaker::TerminalSpeaker(const ProgramClock& clock) : module_(find_module()) {
    if (module_) speaker_ = module_->open(clock);
}

TerminalSpeaker::~TerminalSpeaker() {
    if (speaker_) module_->close(speaker_);
}

void TerminalSpeaker::tone_start(unsigned hz, std::int64_t at_us) {
    if (speaker_) module_->tone_start(speaker_, hz, at_us);
}

void TerminalSpeaker::tone_stop(std::int64_t at_us) {
    if (speaker_) module_->tone_stop(speaker_, at_us);
}

void TerminalSpeaker::clock_went_on() {
    if (speaker_) module_->clock_went_on(speaker_);
}

}  // namespace kroupel
