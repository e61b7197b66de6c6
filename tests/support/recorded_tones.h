// Finds the tones in a recording of the speaker's square wave, the way one
// would by eye: sound is where the wave reaches half its peak (half-way
// through the ramp that follows an edge, so the edge itself is half a ramp
// earlier), the pitch is read from the zero crossings, and a run of sound is
// split where the pitch changes, at the point where the phase shows the new
// pitch took over.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kroupel::testing {

struct RecordedTone {
    double start_frame;  // the frames of the edges
    double end_frame;
    double hz;
    double length_frames() const { return end_frame - start_frame; }
};

std::vector<RecordedTone> find_recorded_tones(std::span<const std::int16_t> samples,
                                              int sample_rate);

}  // namespace kroupel::testing
