// The program's tune: 82 notes, played over and over while a screen waits.
#pragma once

#include <array>
#include <cstdint>

namespace kroupel {

inline constexpr int MELODY_LENGTH = 82;
inline constexpr int MELODY_GAP_MS = 10;  // silence after every note

// Index 0 is unused: notes are numbered 1..82 as the tune is played.
inline constexpr std::array<std::uint16_t, MELODY_LENGTH + 1> MELODY_FREQUENCIES = {
    0,
    349, 392, 440, 523, 523, 587, 523, 440, 349, 392, 440, 392, 349, 349, 392, 440, 523,
    587, 523, 466, 440, 392, 392, 440, 466, 587, 523, 440, 392, 349, 440, 392, 349, 392,
    440, 523, 523, 587, 523, 440, 349, 392, 440, 466, 523, 587, 523, 440, 392, 440, 466,
    523, 466, 440, 392, 349, 392, 440, 587, 523, 466, 440, 523, 587, 523, 440, 392, 440,
    466, 440, 392, 523, 587, 523, 466, 440, 392, 440, 392, 349, 392, 349,
};

inline constexpr std::array<std::uint16_t, MELODY_LENGTH + 1> MELODY_DURATIONS = {
    0,
    100, 100, 300, 300, 500, 100, 300, 300, 500, 100, 300, 300, 600, 100, 100, 300, 300,
    500, 100, 300, 300, 600, 100, 100, 300, 300, 500, 100, 300, 300, 400, 700, 100, 100,
    300, 300, 500, 100, 300, 300, 500, 100, 300, 300, 400, 100, 300, 300, 600, 100, 100,
    300, 300, 400, 100, 300, 300, 500, 500, 600, 500, 500, 300, 500, 600, 500, 300, 500,
    700, 700, 500, 100, 300, 300, 300, 300, 400, 100, 300, 300, 600, 700,
};

}  // namespace kroupel
