// The keyboard buffer of the PC: 15 keys, an extended key (0 and its scan
// code) taking one place. A key typed while it is full is lost, so keys held
// down or pasted cost the program at most 15 reads, and an ESC typed behind
// them is not kept waiting for the whole backlog.
//
// A key marked as the keyboard's own repeat of a held key enters only an
// empty buffer, and a fresh press drops a repeat still waiting there: a held
// key repeats as fast as the program reads it, and the key pressed after it
// waits behind nothing but keys really pressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "device.h"

namespace kroupel {

inline constexpr std::size_t KEY_BUFFER_KEYS = 15;

// Everything the buffer holds, to start a game played back from the same
// keyboard as the game recorded.
struct KeyBufferState {
    std::vector<std::uint8_t> codes;
    bool scan_code_first = false;    // codes starts with a scan code whose 0 was read
    bool repeat_waiting = false;     // the buffer holds one repeat, none of it read
    bool scan_code_to_come = false;  // the last code taken was a 0 whose scan code is still to come
    bool keeping_scan_code = false;  // and that 0 found room
    friend bool operator==(const KeyBufferState&, const KeyBufferState&) = default;
};

class KeyBuffer {
public:
    // Takes the codes that arrived, oldest first, and empties arrived. A key
    // that finds the buffer full is dropped with both its codes.
    void take(std::deque<ArrivedCode>& arrived);
    bool empty() const { return codes_.empty(); }
    // The oldest code; reading the 0 of an extended key frees its place, and
    // its scan code comes with the next read.
    std::uint8_t read();
    // Keys holding a place.
    std::size_t keys() const { return keys_; }

    KeyBufferState state() const;
    // False, and the buffer as it was, when the state is not one the buffer
    // can be in (more than 15 keys, a 0 without its scan code, ...).
    bool restore(const KeyBufferState& state);
    void clear();

private:
    std::deque<std::uint8_t> codes_;
    std::size_t keys_ = 0;
    bool scan_code_first_ = false;   // codes_ starts with a scan code whose 0 was read
    bool scan_code_to_come_ = false;  // the last code taken was the 0 of an extended key
    bool keeping_scan_code_ = false;  // and that key found room
    bool repeat_waiting_ = false;     // the buffer holds one repeat, none of it read
};

// Keeps only the first `keys` keys of codes (an extended key counting once).
// A device that holds decoded keys between two pumps uses it with
// KEY_BUFFER_KEYS: more could never find room in the console's buffer.
void keep_first_keys(std::deque<std::uint8_t>& codes, std::size_t keys);

}  // namespace kroupel
