#include "tone_stream.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kroupel {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t frame_at(const ToneStream& stream, std::int64_t time_us) {
    return stream.anchor_frame + floor_div((time_us - stream.anchor_us) * SAMPLE_RATE, 1'000'000);
}

std::int64_t time_at(const ToneStream& stream, std::int64_t frame) {
    return stream.anchor_us + floor_div((frame - stream.anchor_frame) * 1'000'000, SAMPLE_RATE);
}

std::int64_t frames_in(std::int64_t us) { return us * SAMPLE_RATE / 1'000'000; }

void shift_frames(ToneStream& stream, std::int64_t frames) {
    stream.anchor_frame += frames;
    stream.shifted_frames += frames;
}

// Lines the buffer of `frames` asked for at now up with the clock.
void start(ToneStream& stream, std::int64_t now_us, std::int64_t frames) {
    std::int64_t usual_us = now_us - HOLDBACK_US -
                            (frames + LEAD_TARGET_FRAMES) * 1'000'000 / SAMPLE_RATE;
    std::int64_t start_us = usual_us;
    if (stream.made_us > start_us)
        start_us = stream.made_us;  // what was made is not made again
    else if (!stream.pending.empty() && stream.pending.front().at_us < start_us)
        start_us = std::max({stream.pending.front().at_us, now_us - LATEST_START_US, stream.made_us});
    // What was asked before the start sounds from the start; if nothing is
    // heard yet, it starts with the stream, ramped.
    unsigned hz = stream.wave.hz;
    std::deque<ToneEvent> later;
    for (const ToneEvent& event : stream.pending) {
        if (event.at_us <= start_us)
            hz = event.hz;
        else
            later.push_back(event);
    }
    stream.pending = std::move(later);
    if (stream.wave.ramp == 0) stream.wave.hz = 0;
    if (hz != stream.wave.hz) stream.pending.push_front(ToneEvent{start_us, hz});

    stream.anchor_us = start_us;
    stream.anchor_frame = stream.made_frame;
    stream.made_us = start_us;
    if (square_wave_silent(stream.wave)) stream.sound_until_us = start_us;
    // Started late: the latency this gives is taken back in the silences.
    stream.correction_frames = -frames_in(std::max<std::int64_t>(usual_us - start_us, 0));
    stream.leads.clear();
    stream.watch_from_us = now_us + LEAD_WINDOW_US;
    stream.started = true;
}

// Makes as much of the pending correction as may be made now in the buffer
// that ends at end_frame, `lead` frames before what is known.
void apply_correction(ToneStream& stream, std::int64_t end_frame, std::int64_t lead) {
    std::int64_t frames = stream.correction_frames;
    if (frames == 0) return;
    bool silent = square_wave_silent(stream.wave);
    if (!silent && std::abs(frames) > SPREAD_IN_TONE_AT_MOST_FRAMES) return;
    std::int64_t buffer = end_frame - stream.made_frame;
    std::int64_t most = silent ? buffer / 2 : std::max<std::int64_t>(buffer / SPREAD_IN_TONE_ONE_FRAME_IN, 1);
    frames = std::clamp(frames, -most, most);
    if (frames < 0) {
        // Never past what is known, nor past the next edge: that would sound
        // early; and of a silence, at most half.
        std::int64_t room = lead;
        if (!stream.pending.empty()) {
            std::int64_t to_edge =
                frame_at(stream, std::max(stream.pending.front().at_us, stream.made_us)) -
                stream.made_frame;
            room = std::min(room, silent ? to_edge / 2 : to_edge);
        }
        frames = std::max(frames, -std::max<std::int64_t>(room, 0));
        if (frames == 0) return;
    }
    shift_frames(stream, frames);
    stream.correction_frames -= frames;
}

// The lowest lead over the last window says how far the clocks have
// drifted apart. A correction, once begun, follows it to the target.
void note_lead(ToneStream& stream, std::int64_t now_us, std::int64_t lead) {
    stream.leads.push_back({now_us, lead - stream.shifted_frames});
    while (stream.leads.front().at_us < now_us - LEAD_WINDOW_US) stream.leads.pop_front();
    if (now_us < stream.watch_from_us) return;
    std::int64_t lowest = stream.leads.front().frames;
    for (const ToneStream::Lead& seen : stream.leads) lowest = std::min(lowest, seen.frames);
    std::int64_t error = lowest + stream.shifted_frames - LEAD_TARGET_FRAMES;
    if (stream.correction_frames != 0 || std::abs(error) > LEAD_DEAD_BAND_FRAMES)
        stream.correction_frames = -error;
}

}  // namespace

void add_tone_event(ToneStream& stream, std::int64_t at_us, unsigned hz) {
    if (!stream.pending.empty()) at_us = std::max(at_us, stream.pending.back().at_us);
    stream.pending.push_back(ToneEvent{at_us, hz});
}

void restart_tone_stream(ToneStream& stream) { stream.started = false; }

void render_tone_stream(ToneStream& stream, std::int64_t now_us, std::span<std::int16_t> out,
                        bool hushed) {
    auto frames = std::int64_t(out.size());
    if (hushed) {
        // The program's time stands still: so does the stream's, while the
        // frames go on in silence.
        unsigned held = stream.wave.hz;
        stream.wave.hz = 0;
        render_square_wave(stream.wave, {}, stream.made_frame, out);
        stream.wave.hz = held;
        if (held != 0) stream.wave.pitch = held;
        stream.made_frame += frames;
        shift_frames(stream, frames);
        return;
    }
    if (!stream.started) start(stream, now_us, frames);
    std::int64_t end_frame = stream.made_frame + frames;
    std::int64_t lead = frame_at(stream, now_us - HOLDBACK_US) - end_frame;
    if (lead > frames_in(LATEST_START_US)) {
        // The device took no samples for a long while (a sound server that
        // stalled): start again from at most LATEST_START_US back.
        start(stream, now_us, frames);
        lead = frame_at(stream, now_us - HOLDBACK_US) - end_frame;
    }
    if (lead < 0) {
        // Asked for time not known yet: it waits, and what sounds goes on.
        shift_frames(stream, -lead);
        lead = 0;
    }
    note_lead(stream, now_us, lead);
    apply_correction(stream, end_frame, lead);
    std::int64_t target_us = time_at(stream, end_frame);
    std::int64_t lead_left = frame_at(stream, now_us - HOLDBACK_US) - end_frame;

    bool was_silent = square_wave_silent(stream.wave);
    bool sounded = !was_silent;
    std::vector<ToneEdge> edges;
    std::int64_t silence_from = -1;  // where a stop in this buffer left silence
    while (!stream.pending.empty() && stream.pending.front().at_us < target_us) {
        const ToneEvent& event = stream.pending.front();
        // A time stamp older than the samples already made takes effect at once.
        std::int64_t frame = frame_at(stream, std::max(event.at_us, stream.made_us));
        frame = std::max(frame, stream.made_frame);
        if (silence_from >= 0 && event.hz != 0 && stream.correction_frames < 0) {
            // Latency to take out, and a silence to take it from: half of it at most.
            std::int64_t taken = std::min({-stream.correction_frames, (frame - silence_from) / 2, lead_left});
            if (taken > 0) {
                shift_frames(stream, -taken);
                stream.correction_frames += taken;
                lead_left -= taken;
                frame -= taken;
                target_us = time_at(stream, end_frame);
            }
        }
        if (frame >= end_frame) break;
        edges.push_back(ToneEdge{frame, event.hz});
        if (event.hz != 0) sounded = true;
        silence_from = event.hz == 0 ? frame : -1;
        stream.pending.pop_front();
    }
    render_square_wave(stream.wave, edges, stream.made_frame, out);
    if (was_silent && !square_wave_silent(stream.wave)) stream.sound_from_us = stream.made_us;
    if (sounded || !square_wave_silent(stream.wave)) stream.sound_until_us = target_us;
    stream.made_frame = end_frame;
    stream.made_us = std::max(target_us, stream.made_us);
}

bool tone_stream_idle(const ToneStream& stream) {
    return stream.pending.empty() && square_wave_silent(stream.wave) &&
           stream.made_us - stream.sound_until_us >= IDLE_AFTER_US;
}

}  // namespace kroupel
