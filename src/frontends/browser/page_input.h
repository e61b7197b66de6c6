// Touch and gamepads on the page. The page's script hands swipes and the
// pads' state to the program's exports below (kroupel_swipe, kroupel_pad,
// kroupel_pad_gone), which map them as swipe_keys.h and pad_keys.h say;
// the device takes the keys with those of the keyboard.
#pragma once

#include <cstdint>
#include <deque>

#include "console/device.h"
#include "console/keys_read.h"
#include "console/screen.h"

namespace kroupel {

// Appends the codes of the keys that swipes and pads have given since the
// last call, the repeats of a direction held marked.
void take_page_input(std::deque<ArrivedCode>& queue);

// The keys the screen now reads: a pad answers the quit box by them.
void tell_page_keys_read(const KeysRead& keys);

// Tells the page whether the program waits for typed text: it waits for a
// key with the cursor showing (only the line editor does). On a touch
// screen the page then opens the phone's own keyboard, and closes it after.
void tell_page_taking_text(bool taking);

// While the program takes text, once it has read every key: the text it
// has taken, as it shows it left of the cursor from where the cursor stood
// when the page began to take text. The page's field then shows that, so a
// character the program refused (one it has no use for, one past its
// length) neither stays in the field nor makes a later Backspace take away
// another one.
void tell_page_text_taken(const Screen& screen);

}  // namespace kroupel
