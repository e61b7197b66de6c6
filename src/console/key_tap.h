// A look at the keyboard from outside the program: each time the console
// takes what the device delivered into its buffer, a tap may see it (to
// record a game) or replace it (to play one back). Calls are counted from
// the moment the tap is set: every key_pending and every read_key is one
// call, whatever it waits for inside, so a key is placed by the call at
// which the program took it, not by the time it happened to arrive.
#pragma once

#include <cstdint>
#include <deque>

#include "device.h"
#include "key_buffer.h"

namespace kroupel {

class KeyTap {
public:
    virtual ~KeyTap() = default;
    // During keyboard call `call` (1 for the first), at program time now_us,
    // what arrived is about to enter buffer.
    virtual void pump(std::uint64_t call, std::int64_t now_us, std::deque<ArrivedCode>& arrived,
                      KeyBuffer& buffer) = 0;
};

}  // namespace kroupel
