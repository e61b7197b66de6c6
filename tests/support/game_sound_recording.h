// The game's own sound recorded through SDL's disk driver, for the tests of
// the native front ends: where the recording is, how long it has grown, and
// what it must hold once the title's tune has been cut short by a key and a
// game has been steered a few steps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kroupel::testing {

// NAME=value settings that send a program's sound to the file at `path`.
std::vector<std::string> disk_sound_environment(const std::string& path);

// The recording's 16-bit mono samples as far as the program wrote them.
std::vector<std::int16_t> read_sound_recording(const std::string& path);

// Waits until the recording holds ms of sound (the speaker sleeps in
// silence, so this is time that sounded); false after timeout_ms.
bool wait_for_recorded_ms(const std::string& path, int ms, int timeout_ms);

// What a recording lacks of the title's slide, then the tune from its first
// note (at least `least_notes` of it, each as long as held and each gap
// 10 ms, within a millisecond at the driver's own rate), then at least
// `least_clicks` step clicks (400 Hz, 10 ms within a millisecond) and
// nothing else, a line for each fault; empty when it holds all that. A tone
// the end of the recording cuts is left out.
std::string tune_start_and_step_clicks_faults(const std::vector<std::int16_t>& samples, int least_notes,
                                              int least_clicks);

// Runs `record` (a game played and recorded: it fills in the samples) until
// one recording holds all that, and fails with the faults of every run when
// none of a few does: a measurement repeated, so that a run that scheduling
// delay disturbed does not decide it.
void expect_tune_start_and_step_clicks(const std::function<void(std::vector<std::int16_t>&)>& record,
                                       int least_notes, int least_clicks);

}  // namespace kroupel::testing
