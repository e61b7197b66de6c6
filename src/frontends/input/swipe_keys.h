// What a swipe on the picture means to the program: one arrow key, the
// direction the finger moved most, as the arrow keys steer.
#pragma once

#include "frontends/input/input_key.h"

namespace kroupel {

// Shorter than this (in CSS pixels) a touch is a tap, not a swipe.
inline constexpr double SWIPE_MIN_DISTANCE = 24.0;

// The arrow key of a finger's move from where it touched to where it left
// (dy grows downwards, as on the screen); no key for a tap or a move whose
// two directions are too alike to tell apart.
InputKey swipe_key(double dx, double dy);

}  // namespace kroupel
