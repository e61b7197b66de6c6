// The keys that touch and pads give, by name, for the tests of their tables
// and of the window's controllers.
#pragma once

#include "console/key_codes.h"
#include "frontends/input/input_key.h"

namespace kroupel::testing {

inline const InputKey ENTER = plain_key(KEY_ENTER);
inline const InputKey ESC = plain_key(KEY_ESC);
inline const InputKey UP = extended_key(SCAN_UP);
inline const InputKey DOWN = extended_key(SCAN_DOWN);
inline const InputKey LEFT = extended_key(SCAN_LEFT);
inline const InputKey RIGHT = extended_key(SCAN_RIGHT);

}  // namespace kroupel::testing
