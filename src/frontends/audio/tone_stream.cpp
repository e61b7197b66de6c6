#include "tone_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kroupel {

namespace {

std::int64_t frame_at(const ToneStream& stream, std::int64_t time_us) {
    return stream.anchor_frame +
           std::int64_t(std::floor(double(time_us - stream.anchor_us) * stream.rate / 1e6));
}

std::int64_t time_at(const ToneStream& stream, std::int64_t frame) {
    return stream.anchor_us +
           std::int64_t(std::floor(double(frame - stream.anchor_frame) * 1e6 / stream.rate));
}

std::int64_t us_of(double frames, double rate) { return std::int64_t(frames * 1e6 / rate); }

bool has_pending(const ToneStream& stream) { return stream.pending_count > 0; }

ToneEvent& front(ToneStream& stream) { return stream.pending[stream.pending_first]; }

void pop_front(ToneStream& stream) {
    stream.pending_first = (stream.pending_first + 1) % PENDING_CAPACITY;
    --stream.pending_count;
}

void push_front(ToneStream& stream, ToneEvent event) {
    if (stream.pending_count == PENDING_CAPACITY) return;
    stream.pending_first = (stream.pending_first + PENDING_CAPACITY - 1) % PENDING_CAPACITY;
    stream.pending[stream.pending_first] = event;
    ++stream.pending_count;
}

void shift_frames(ToneStream& stream, std::int64_t frames) {
    stream.anchor_frame += frames;
    stream.shifted_frames += frames;
}

// The frames from here on are made at `rate`, continuing where they are.
void set_rate(ToneStream& stream, double rate) {
    stream.anchor_us = stream.made_us;
    stream.anchor_frame = stream.made_frame;
    stream.rate = rate;
}

void forget_leads(ToneStream& stream, std::int64_t now_us) {
    stream.window_open = false;
    stream.have_previous = false;
    stream.pulling = false;
    // The first buffers after a start come in a rush on many devices.
    stream.follow_from_us = now_us + 100'000;
}

// Lines the buffer of `frames` asked for at now up with the clock.
void start(ToneStream& stream, std::int64_t now_us, std::int64_t frames) {
    std::int64_t start_us =
        now_us - HOLDBACK_US - us_of(double(frames + LEAD_TARGET_FRAMES), stream.rate);
    // What was heard is not made again. (After a loss the device dropped
    // what it held unheard: it is made anew.)
    bool stalled = stream.stalled;
    if (!stalled) start_us = std::max(start_us, stream.made_us);
    // What was asked before the start has been and gone; only the tone due
    // at the start sounds, from there.
    while (has_pending(stream) && front(stream).at_us <= start_us) {
        stream.sounding = front(stream);
        pop_front(stream);
    }
    if (stalled || stream.wave.ramp == 0) {
        // Nothing is heard at this moment: the tone due now begins from
        // silence, ramped, at the phase it would have reached by then.
        stream.wave = SquareWave{};
        if (stream.sounding.hz != 0) {
            // After a stall, from a little after now: a program that stood
            // still too and ends the tone as it goes on is not heard late.
            std::int64_t from_us = stalled ? now_us + STALL_SETTLE_US : start_us;
            double periods = double(from_us - stream.sounding.at_us) * stream.sounding.hz / 1e6;
            stream.start_phase = periods - std::floor(periods);
            if (stalled) {
                stream.resume_due = true;
                stream.resume = ToneEvent{from_us, stream.sounding.hz};
            } else {
                push_front(stream, ToneEvent{from_us, stream.sounding.hz});
            }
        }
    } else if (stream.sounding.hz != stream.wave.hz) {
        push_front(stream, ToneEvent{start_us, stream.sounding.hz});
    }
    stream.anchor_us = start_us;
    stream.anchor_frame = stream.made_frame;
    stream.made_us = start_us;
    if (square_wave_silent(stream.wave)) stream.sound_until_us = start_us;
    stream.started = true;
    stream.stalled = false;
    if (!stalled) stream.resume_due = false;
    forget_leads(stream, now_us);
}

// The lowest lead of each window says how fast the card takes frames; the
// stream makes them at that rate, and pulls a lead off by more than the
// dead band back gently.
void note_lead(ToneStream& stream, std::int64_t now_us, std::int64_t lead) {
    if (now_us < stream.follow_from_us) return;
    std::int64_t kept = lead - stream.shifted_frames;
    if (!stream.window_open) {
        stream.window_open = true;
        stream.window_end_us = now_us + FOLLOW_WINDOW_US;
        stream.window_lowest = kept;
        stream.window_first = kept;
        stream.window_second_seen = false;
        stream.window_from_us = now_us;
        return;
    }
    // The lowest of each half: window_first, window_lowest.
    bool first_half = now_us < stream.window_from_us + FOLLOW_WINDOW_US / 2;
    if (first_half) {
        stream.window_first = std::min(stream.window_first, kept);
        stream.window_lowest = stream.window_first;
        stream.window_second_seen = false;
    } else {
        stream.window_lowest = stream.window_second_seen ? std::min(stream.window_lowest, kept) : kept;
        stream.window_second_seen = true;
    }
    if (now_us < stream.window_end_us) return;
    stream.window_open = false;
    std::int64_t second_lowest = stream.window_lowest;
    std::int64_t lowest = std::min(stream.window_first, second_lowest);
    // The lead grows by (rate - card's rate) frames a second.
    auto card_rate = [&](std::int64_t from, std::int64_t to, std::int64_t from_us) {
        double seconds = double(now_us - from_us) / 1e6;
        double card = stream.rate - double(to - from) / seconds;
        return std::clamp(card, SAMPLE_RATE * (1 - RATE_AT_MOST_OFF), SAMPLE_RATE * (1 + RATE_AT_MOST_OFF));
    };
    if (stream.have_previous) {
        double card = card_rate(stream.previous_lowest, lowest, stream.previous_at_us);
        stream.card_rate = stream.card_rate_known ? (stream.card_rate + card) / 2 : card;
        stream.card_rate_known = true;
    } else if (!stream.card_rate_known) {
        // A first guess from one window, taken only when the card is far
        // off (the lead moved by more than callbacks' unevenness can make
        // it), so that the first seconds follow it too.
        double card = card_rate(stream.window_first, second_lowest,
                                stream.window_from_us + FOLLOW_WINDOW_US / 2);
        if (std::abs(card / SAMPLE_RATE - 1) > COARSE_RATE_OFF) stream.card_rate = card;
    }
    stream.have_previous = true;
    stream.previous_lowest = lowest;
    stream.previous_at_us = now_us;

    auto error = double(lowest + stream.shifted_frames - LEAD_TARGET_FRAMES);
    if (std::abs(error) > double(FOLLOW_DEAD_BAND_FRAMES))
        stream.pulling = true;
    else if (std::abs(error) < double(FOLLOW_DEAD_BAND_FRAMES) / 3)
        stream.pulling = false;
    double pull = 0;
    if (stream.pulling) {
        double most = stream.card_rate * PULL_AT_MOST;
        pull = std::clamp(-error * 1e6 / double(PULL_US), -most, most);
    }
    set_rate(stream, stream.card_rate + pull);
}

}  // namespace

void add_tone_event(ToneStream& stream, std::int64_t at_us, unsigned hz) {
    stream.resume_due = false;  // the program has spoken since the stall
    if (stream.pending_count == PENDING_CAPACITY) pop_front(stream);
    if (has_pending(stream)) {
        std::size_t last = (stream.pending_first + stream.pending_count - 1) % PENDING_CAPACITY;
        at_us = std::max(at_us, stream.pending[last].at_us);
    }
    stream.pending[(stream.pending_first + stream.pending_count) % PENDING_CAPACITY] = ToneEvent{at_us, hz};
    ++stream.pending_count;
}

void restart_tone_stream(ToneStream& stream) { stream.started = false; }

void restart_tone_stream_after_loss(ToneStream& stream) {
    stream.started = false;
    stream.stalled = true;
}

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
        stream.anchor_frame += frames;
        forget_leads(stream, now_us);
        return;
    }
    if (!stream.started) start(stream, now_us, frames);
    std::int64_t end_frame = stream.made_frame + frames;
    std::int64_t lead = frame_at(stream, now_us - HOLDBACK_US) - end_frame;
    if (lead > std::int64_t(double(STALL_LEAD_US) * stream.rate / 1e6)) {
        stream.stalled = true;
        start(stream, now_us, frames);
        lead = frame_at(stream, now_us - HOLDBACK_US) - end_frame;
    }
    note_lead(stream, now_us, lead);
    if (lead < 0) {
        // Asked for time not known yet: it waits, and what sounds goes on.
        shift_frames(stream, -lead);
    }
    std::int64_t target_us = time_at(stream, end_frame);
    if (stream.resume_due && stream.resume.at_us < target_us) {
        stream.resume_due = false;
        push_front(stream, stream.resume);
    }

    bool sounded = !square_wave_silent(stream.wave);
    std::int64_t frame = stream.made_frame;  // made up to here
    ToneEdge edge{};
    bool have_edge = false;
    while (has_pending(stream) && front(stream).at_us < target_us) {
        ToneEvent event = front(stream);
        // A time stamp older than the samples already made takes effect at once.
        event.at_us = std::max(event.at_us, stream.made_us);
        std::int64_t at = std::clamp(frame_at(stream, event.at_us), frame, end_frame);
        if (at >= end_frame) break;
        // Up to the edge with the one before it.
        std::span<std::int16_t> part = out.subspan(std::size_t(frame - stream.made_frame),
                                                   std::size_t(at - frame));
        render_square_wave(stream.wave, have_edge ? std::span(&edge, 1) : std::span<ToneEdge>(),
                           frame, part);
        frame = at;
        edge = ToneEdge{at, event.hz, square_wave_silent(stream.wave) ? stream.start_phase : 0};
        have_edge = true;
        stream.start_phase = 0;
        if (event.hz != 0) sounded = true;
        stream.sounding = event;
        pop_front(stream);
    }
    render_square_wave(stream.wave, have_edge ? std::span(&edge, 1) : std::span<ToneEdge>(), frame,
                       out.subspan(std::size_t(frame - stream.made_frame)));
    if (sounded || !square_wave_silent(stream.wave)) stream.sound_until_us = target_us;
    stream.made_frame = end_frame;
    stream.made_us = std::max(target_us, stream.made_us);
}

bool tone_stream_idle(const ToneStream& stream, std::int64_t silence_us) {
    return !has_pending(stream) && square_wave_silent(stream.wave) &&
           stream.made_us - stream.sound_until_us >= silence_us;
}

bool tone_stream_idle_at(const ToneStream& stream, std::int64_t now_us, std::int64_t silence_us) {
    return !has_pending(stream) && square_wave_silent(stream.wave) &&
           now_us - HOLDBACK_US - stream.sound_until_us >= silence_us;
}

}  // namespace kroupel
