/*
 * Captures a game as the keys that arrived at each numbered key call, and repeats it by feeding
 * those keys back at the same calls. GameRecorder copies the console's starting state into a
 * GameRecord, then listens as the console's key tap until finish adds the ending. GamePlayer
 * stands on both sides of the console: as its device it withholds the real keys, as its tap it
 * supplies the recorded ones. play_back restores the starting state, runs the game over that
 * player and compares the outcome with the record.
 */
#include "game/recorded_game.h"

#include <algorithm>
#include <cstdlib>

#include "console/key_codes.h"
#include "game/game_loop.h"
#include "store/game_record_text.h"
#include "state/settings.h"

namespace kroupel {

std::uint32_t daily_seed(std::string_view day) {
    // FNV-1a over the day's text, then mixed, so that two days next to each
    // other give seeds far apart.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (char ch : day) {
        // Without the cast, a byte above 127 could be sign-extended where char is signed and flip
        // the upper bits of the hash as well.
        hash ^= static_cast<unsigned char>(ch);
        hash *= 0x100000001B3ull;
    }
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash >> 32);
}

GameRecord record_fields(const RunState& state) {
    GameRecord record;
    record.language = state.settings.language;
    record.letter_keys = state.settings.letter_keys;
    record.sound_off = state.settings.sound_off;
    // A daily day outranks random_fields; with neither, fields keeps the value a new GameRecord
    // has.
    if (!state.daily_day.empty()) {
        record.fields = FieldSource::daily;
        record.day = state.daily_day;
    } else if (state.random_fields) {
        record.fields = FieldSource::random;
    }
    return record;
}

GameRecorder::GameRecorder(Console& console, GameRecord& record) : console_(console), record_(record) {
    // The starting state is taken before the tap is set, with the codes already waiting in the
    // buffer kept apart as pending. The record is held by reference, so it must outlive the
    // recorder.
    record_.seed = console.random_seed();
    record_.attribute = console.text_attribute();
    record_.cursor_start = console.screen().cursor_start_line;
    record_.cursor_end = console.screen().cursor_end_line;
    record_.pending = console.key_buffer_state();
    record_.keys.clear();
    console_.set_key_tap(this);
}

GameRecorder::~GameRecorder() {
    // When finish was not called, the console would otherwise keep a pointer to a destroyed
    // recorder.
    if (attached_) console_.set_key_tap(nullptr);
}

bool GameRecorder::finish(GameEnding ending, std::uint16_t score) {
    record_.calls = console_.key_calls();
    record_.ending = ending;
    record_.score = score;
    console_.set_key_tap(nullptr);
    attached_ = false;
    if (record_.calls > REPLAY_MAX_CALLS || score > REPLAY_MAX_SCORE) too_long_ = true;
    // Entries are appended as the game goes on, so the last one has the latest time and stands for
    // them all.
    if (!record_.keys.empty() && record_.keys.back().at_ms > REPLAY_MAX_MS) too_long_ = true;
    return !too_long_;
}

void GameRecorder::pump(std::uint64_t call, std::int64_t now_us, std::deque<ArrivedCode>& arrived,
                        KeyBuffer&) {
    // The clock starts at the first call even if no key has arrived. GamePlayer::pump does the
    // same, so both measure from the same point of the game.
    if (start_us_ < 0) start_us_ = now_us;
    if (arrived.empty() || too_long_) return;
    // Codes from several pumps within one call share one entry, which keeps the time of the first.
    // An arrival 1,234,567 microseconds after the start is stored as 1234 ms.
    if (record_.keys.empty() || record_.keys.back().call != call) {
        RecordedKeys keys;
        keys.call = call;
        keys.at_ms = (now_us - start_us_) / 1000;
        record_.keys.push_back(std::move(keys));
    }
    std::vector<ArrivedCode>& codes = record_.keys.back().codes;
    codes.insert(codes.end(), arrived.begin(), arrived.end());
    if (codes.size() > REPLAY_MAX_CODES_PER_CALL) too_long_ = true;
}

GamePlayer::GamePlayer(Device& device, const GameRecord& record, PlaybackPace pace)
    : device_(device), record_(record), pace_(pace) {}

void GamePlayer::end_program(int code) {
    device_.end_program(code);
    std::abort();  // a device never returns from end_program
}

void GamePlayer::mismatch(const char* why) {
    // The first reason is kept, since later ones may only follow from it. After the viewer's ESC
    // none is noted.
    if (mismatch_.empty() && !stopped_by_viewer_) mismatch_ = why;
    stopping_ = true;
}

// The viewer's keys steer the playback and never reach the game.
void GamePlayer::pump_keys(std::deque<ArrivedCode>& queue) {
    if (keys_handed_back_) return device_.pump_keys(queue);
    // At the fast pace the device's keys are not fetched at all.
    if (pace_ == PlaybackPace::live) take_viewer_keys();
}

// A space pauses the playback and the next one lets it go on; ESC stops
// it, paused or not. The time paused is left out of the game's time.
void GamePlayer::take_viewer_keys() {
    bool paused = false;
    std::int64_t paused_at = 0;
    for (;;) {
        for (std::uint8_t code : viewer_presses()) {
            if (stopping_) break;
            if (code == KEY_ESC) {
                stopping_ = true;
                stopped_by_viewer_ = true;
            } else if (code == ' ') {
                // Moving the start forward by the length of the pause delays the remaining keys
                // equally. With a start at 1 s and a pause from 5 s to 8 s, the start becomes 4 s,
                // and a key due 6 s into the game comes at 10 s instead of 7 s. Before the first
                // call there is no start to move.
                if (paused && start_us_ >= 0) start_us_ += device_.now_us() - paused_at;
                if (!paused) paused_at = device_.now_us();
                paused = !paused;
            }
        }
        if (!paused) return;
        if (stopping_) {
            if (start_us_ >= 0) start_us_ += device_.now_us() - paused_at;
            return;
        }
        device_.wait_for_input();
    }
}

const std::vector<std::uint8_t>& GamePlayer::viewer_presses() {
    viewer_keys_.clear();
    device_.pump_keys(viewer_keys_);
    viewer_presses_.clear();
    for (const ArrivedCode& key : viewer_keys_) {
        // The flag is a member because the two codes of an extended key may come in separate
        // looks. The scan code is dropped before it could pass for Space or ESC, and repeats are
        // dropped below so that holding Space does not toggle the pause again and again.
        if (viewer_scan_code_next_) {
            viewer_scan_code_next_ = false;
            continue;
        }
        if (key.code == KEY_EXTENDED) viewer_scan_code_next_ = true;
        if (!key.repeat) viewer_presses_.push_back(key.code);
    }
    viewer_keys_.clear();
    return viewer_presses_;
}

void GamePlayer::hold_until(std::int64_t at_us) {
    constexpr std::int64_t LOOK_EVERY_US = 20'000;
    for (;;) {
        take_viewer_keys();
        std::int64_t now = device_.now_us();
        if (stopping_ || now >= start_us_ + at_us) return;
        // Sleeps last 20 ms at most, so Space and ESC work during a long gap between keys: with 50
        // ms to go they are 20, 20 and 10 ms. The target is worked out afresh each round because a
        // pause moves start_us_.
        device_.sleep_until_us(std::min(start_us_ + at_us, now + LOOK_EVERY_US));
    }
}

void GamePlayer::pump(std::uint64_t call, std::int64_t now_us, std::deque<ArrivedCode>& arrived,
                      KeyBuffer& buffer) {
    if (start_us_ < 0) start_us_ = now_us;
    call_ = call;
    arrived.clear();
    if (!stopping_ && call > record_.calls) mismatch("the game goes on past the end the record names");
    if (!stopping_ && next_ < record_.keys.size() && record_.keys[next_].call == call) {
        const RecordedKeys& keys = record_.keys[next_];
        if (pace_ == PlaybackPace::live) {
            hold_until(keys.at_ms * 1000);
        } else if (now_us < start_us_ + keys.at_ms * 1000) {
            // The virtual clock jumps there: the game's length comes out as played.
            device_.sleep_until_us(start_us_ + keys.at_ms * 1000);
        }
        // hold_until also returns when the viewer stops the playback; the entry is then not given
        // and next_ stays where it is.
        if (!stopping_) {
            arrived.assign(keys.codes.begin(), keys.codes.end());
            ++next_;
        }
    }
    if (stopping_) {
        // An ESC alone in the buffer ends the game at its next pass.
        buffer.clear();
        arrived.clear();
        arrived.push_back(ArrivedCode{KEY_ESC});
    }
}

void GamePlayer::wait_for_input() {
    if (keys_handed_back_) return device_.wait_for_input();
    // No wait is needed here, as pump answers with an ESC from now on.
    if (stopping_) return;
    // A key_pending that found nothing waits once; a read_key waiting again
    // within one call waits for a key that the record does not give.
    if (waited_in_call_ == call_) {
        mismatch("the game waits for a key that the record does not give");
        return;
    }
    waited_in_call_ = call_;
    if (next_ >= record_.keys.size()) mismatch("the keys end before the game does");
}

PlaybackResult play_back(Console& console, GamePlayer& player) {
    const GameRecord& record = player.record();
    RunState state;
    set_language(state.settings, record.language);
    set_letter_keys(state.settings, record.letter_keys);
    set_sound_off(state.settings, record.sound_off);
    // The generator, the console and the pending keys must be as they were before run_game starts,
    // or the same keys would meet a different game.
    console.set_random_seed(record.seed);
    console.set_text_attribute(record.attribute);
    console.set_cursor_lines(record.cursor_start, record.cursor_end);
    console.restore_key_buffer(record.pending);
    console.set_key_tap(&player);
    std::int64_t start_us = player.now_us();
    PlaybackResult result;
    result.ending = run_game(console, state, result.score, {});
    std::uint64_t calls = console.key_calls();
    console.set_key_tap(nullptr);
    result.played_ms = (player.now_us() - start_us) / 1000;
    result.stopped_by_viewer = player.stopped_by_viewer();
    // The tests go from cause to consequence: a stopped or derailed game would usually also differ
    // in calls, ending or score, so the more telling reason is given first.
    if (result.stopped_by_viewer) {
        result.why_not.clear();
    } else if (!player.mismatch().empty()) {
        result.why_not = player.mismatch();
    } else if (!player.all_keys_given()) {
        result.why_not = "keys after the end of the game";
    } else if (calls != record.calls || result.ending != record.ending) {
        result.why_not = "the game ends elsewhere than the record says";
    } else if (result.score != record.score) {
        result.why_not = "the game scores " + std::to_string(result.score) + ", not the " +
                         std::to_string(record.score) + " the record says";
    } else {
        result.as_recorded = true;
    }
    return result;
}

const char* ending_words(GameEnding ending) {
    switch (ending) {
        case GameEnding::wall: return "ran into the wall";
        case GameEnding::poison: return "ate poison";
        case GameEnding::body: return "ran into its own body";
        case GameEnding::esc: return "ended with ESC";
        case GameEnding::field_eaten: return "ate the whole field";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

}  // namespace kroupel
