// A game as it can be played again: what shapes it (the settings, the
// generator's state, the console as the game found it) and each key with
// the keyboard call at which the game took it. The program does nothing
// but what the keys and the generator tell it, so these give the same
// screens, tones and score on any device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/key_buffer.h"
#include "state/settings.h"

namespace kroupel {

enum class GameEnding : std::uint8_t { wall, poison, body, esc, field_eaten };

// Where the fields of the run came from: the original's fixed seed, the
// clock (--random), or the date (--daily: the same for everyone that day).
enum class FieldSource : std::uint8_t { classic, random, daily };

// The keys that entered the buffer during one keyboard call.
struct RecordedKeys {
    std::uint64_t call = 0;  // 1 for the game's first key_pending or read_key
    std::int64_t at_ms = 0;  // the program's time since the game started, for playing at the same pace
    std::vector<ArrivedCode> codes;
    friend bool operator==(const RecordedKeys&, const RecordedKeys&) = default;
};

struct GameRecord {
    Language language = Language::czech;
    bool letter_keys = false;
    bool sound_off = false;
    FieldSource fields = FieldSource::classic;
    std::string day;  // YYYY-MM-DD (UTC) of a daily game, else empty
    std::uint32_t seed = 0;  // the generator's state as the game started
    std::uint8_t attribute = 0;  // the console's current attribute then
    std::uint8_t cursor_start = 32, cursor_end = 13;
    KeyBufferState pending;  // the keys already waiting then
    std::vector<RecordedKeys> keys;  // in the order of their calls
    // The end: the keyboard calls the game made, how it ended, its score.
    std::uint64_t calls = 0;
    GameEnding ending = GameEnding::esc;
    std::uint16_t score = 0;
    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

}  // namespace kroupel
