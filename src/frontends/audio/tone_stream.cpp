#include "tone_stream.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace kroupel {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t frame_at(const ToneStream& stream, std::int64_t time_us) {
    return stream.anchor_frame + floor_div((time_us - stream.anchor_us) * SAMPLE_RATE, 1'000'000);
}

void set_correction(ToneStream& stream, std::int64_t frames) {
    stream.correction_frames = frames;
    stream.correcting = ToneStream::InTone::no;
}

void restart_window(ToneStream& stream, std::int64_t now_us) {
    stream.window_lowest = std::numeric_limits<std::int64_t>::max();
    stream.window_end_us = now_us + LEVEL_WINDOW_US;
}

// A level this high means the device is not taking samples any more.
std::int64_t run_away_level(const ToneStream& stream) {
    return std::max<std::int64_t>(SAMPLE_RATE / 20, 4 * stream.device_frames);
}

// Moves the frames of the program's time from made_us on by the pending
// correction, or by as much of it as may be done now.
void apply_correction(ToneStream& stream, std::int64_t target_us) {
    using InTone = ToneStream::InTone;
    std::int64_t frames = stream.correction_frames;
    if (frames == 0) return;
    if (square_wave_silent(stream.wave)) {
        stream.correcting = InTone::no;  // silence takes what is left at once
    } else if (stream.correcting == InTone::no) {
        bool long_sound = target_us - stream.sound_from_us >= SPREAD_IN_TONE_AFTER_US;
        if (frames >= ADD_IN_TONE_FRAMES)
            stream.correcting = InTone::at_once;
        else if (long_sound && std::abs(frames) >= SPREAD_IN_TONE_FRAMES)
            stream.correcting = InTone::spread;
        else
            return;
    }
    if (stream.correcting == InTone::spread) {
        std::int64_t span = frame_at(stream, target_us) - stream.made_frame;
        std::int64_t most = std::max<std::int64_t>(span / SPREAD_IN_TONE_ONE_FRAME_IN, 1);
        frames = std::clamp(frames, -most, most);
    }
    if (frames < 0) {
        // Frames can be left out only where no edge is still to come.
        std::int64_t limit_us = target_us;
        if (!stream.pending.empty())
            limit_us = std::min(limit_us, std::max(stream.pending.front().at_us, stream.made_us));
        std::int64_t room = frame_at(stream, limit_us) - stream.made_frame;
        frames = std::max(frames, -std::max<std::int64_t>(room, 0));
        if (frames == 0) return;
    }
    stream.anchor_frame += frames;
    stream.correction_frames -= frames;
    if (stream.correction_frames == 0) stream.correcting = ToneStream::InTone::no;
    restart_window(stream, target_us + HOLDBACK_US);
}

}  // namespace

unsigned tone_stream_hz(const ToneStream& stream) {
    return stream.pending.empty() ? stream.wave.hz : stream.pending.back().hz;
}

void add_tone_event(ToneStream& stream, std::int64_t at_us, unsigned hz) {
    if (!stream.pending.empty()) at_us = std::max(at_us, stream.pending.back().at_us);
    stream.pending.push_back(ToneEvent{at_us, hz});
}

void fold_tone_stream(ToneStream& stream) {
    unsigned hz = tone_stream_hz(stream);
    std::int64_t at_us = std::numeric_limits<std::int64_t>::min();
    if (!stream.pending.empty()) at_us = stream.pending.back().at_us;
    stream.pending.clear();
    stream.wave = SquareWave{};
    if (hz != 0) stream.pending.push_back(ToneEvent{at_us, hz});
}

void start_tone_stream(ToneStream& stream, std::int64_t now_us, std::int64_t device_frames,
                       std::vector<std::int16_t>& out) {
    std::int64_t start_us = now_us - HOLDBACK_US;
    // What was asked before the start sounds from the start.
    unsigned hz = stream.wave.hz;
    std::deque<ToneEvent> later;
    for (const ToneEvent& event : stream.pending) {
        if (event.at_us <= start_us)
            hz = event.hz;
        else
            later.push_back(event);
    }
    stream.pending = std::move(later);
    if (hz != 0) stream.pending.push_front(ToneEvent{start_us, hz});
    stream.wave = SquareWave{};

    // The device takes a whole buffer at once, and the next feeding may come
    // a service interval later: the silence in front covers both.
    stream.device_frames = device_frames;
    std::int64_t warm_up =
        LEVEL_TARGET_FRAMES + device_frames + SERVICE_INTERVAL_US * SAMPLE_RATE / 1'000'000;
    out.insert(out.end(), std::size_t(warm_up), 0);
    stream.made_frame = warm_up;
    stream.made_us = start_us;
    stream.anchor_frame = warm_up;
    stream.anchor_us = start_us;
    stream.sound_until_us = start_us;
    set_correction(stream, 0);
    stream.level_seen_us = now_us;
    restart_window(stream, now_us);
}

void render_tone_stream(ToneStream& stream, std::int64_t now_us, std::vector<std::int16_t>& out) {
    std::int64_t target_us = now_us - HOLDBACK_US;
    if (target_us <= stream.made_us) return;
    apply_correction(stream, target_us);
    std::int64_t end_frame = std::max(frame_at(stream, target_us), stream.made_frame);

    bool was_silent = square_wave_silent(stream.wave);
    bool sounded = !was_silent;
    std::vector<ToneEdge> edges;
    while (!stream.pending.empty() && stream.pending.front().at_us <= target_us) {
        const ToneEvent& event = stream.pending.front();
        // A time stamp older than the samples already made takes effect at once.
        std::int64_t frame = frame_at(stream, std::max(event.at_us, stream.made_us));
        frame = std::max(frame, stream.made_frame);
        if (frame >= end_frame) break;
        edges.push_back(ToneEdge{frame, event.hz});
        if (event.hz != 0) sounded = true;
        stream.pending.pop_front();
    }

    std::size_t old_size = out.size();
    out.resize(old_size + std::size_t(end_frame - stream.made_frame));
    render_square_wave(stream.wave, edges, stream.made_frame,
                       std::span<std::int16_t>(out).subspan(old_size));
    if (was_silent && !square_wave_silent(stream.wave)) stream.sound_from_us = stream.made_us;
    if (sounded || !square_wave_silent(stream.wave)) stream.sound_until_us = target_us;
    stream.made_frame = end_frame;
    stream.made_us = target_us;
}

bool note_queue_level(ToneStream& stream, std::int64_t now_us, std::int64_t level_frames) {
    bool late = now_us - stream.level_seen_us > SERVICE_INTERVAL_US * 3 / 2;
    stream.level_seen_us = now_us;
    if (level_frames > run_away_level(stream)) return true;
    if (late) return false;
    if (level_frames < LEVEL_FLOOR_FRAMES) {
        set_correction(stream, LEVEL_TARGET_FRAMES - level_frames);
        restart_window(stream, now_us);
        return false;
    }
    stream.window_lowest = std::min(stream.window_lowest, level_frames);
    if (now_us >= stream.window_end_us) {
        std::int64_t error = stream.window_lowest - LEVEL_TARGET_FRAMES;
        bool off = error > LEVEL_DEAD_BAND_FRAMES || -error > LEVEL_DEAD_BAND_FRAMES;
        set_correction(stream, off ? -error : 0);
        restart_window(stream, now_us);
    }
    return false;
}

bool tone_stream_idle(const ToneStream& stream) {
    return stream.pending.empty() && square_wave_silent(stream.wave) &&
           stream.made_us - stream.sound_until_us >= IDLE_AFTER_US;
}

}  // namespace kroupel
