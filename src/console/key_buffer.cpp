#include "key_buffer.h"

#include "key_codes.h"

namespace kroupel {

void KeyBuffer::take(std::deque<ArrivedCode>& arrived) {
    for (const ArrivedCode& arrival : arrived) {
        std::uint8_t code = arrival.code;
        if (scan_code_to_come_) {
            // A device delivers both codes together; should the scan code
            // come later all the same, it still belongs to its 0.
            if (keeping_scan_code_) codes_.push_back(code);
            scan_code_to_come_ = false;
            continue;
        }
        if (!arrival.repeat && repeat_waiting_) {
            // A press goes before the repeat that nobody has read yet.
            codes_.clear();
            keys_ = 0;
            repeat_waiting_ = false;
        }
        bool room = arrival.repeat ? codes_.empty() : keys_ < KEY_BUFFER_KEYS;
        if (room) {
            codes_.push_back(code);
            ++keys_;
            repeat_waiting_ = arrival.repeat;
        }
        if (code == KEY_EXTENDED) {
            scan_code_to_come_ = true;
            keeping_scan_code_ = room;
        }
    }
    arrived.clear();
}

std::uint8_t KeyBuffer::read() {
    repeat_waiting_ = false;
    std::uint8_t code = codes_.front();
    codes_.pop_front();
    if (scan_code_first_) {
        scan_code_first_ = false;
        return code;
    }
    --keys_;
    // The scan code of an extended key stays behind without a place of its own.
    if (code == KEY_EXTENDED) scan_code_first_ = true;
    return code;
}

KeyBufferState KeyBuffer::state() const {
    KeyBufferState state;
    state.codes.assign(codes_.begin(), codes_.end());
    state.scan_code_first = scan_code_first_;
    state.repeat_waiting = repeat_waiting_;
    state.scan_code_to_come = scan_code_to_come_;
    // Whether the last 0 found room means something only while its scan code is to come.
    state.keeping_scan_code = scan_code_to_come_ && keeping_scan_code_;
    return state;
}

bool KeyBuffer::restore(const KeyBufferState& state) {
    const std::vector<std::uint8_t>& codes = state.codes;
    std::size_t at = 0;
    if (state.scan_code_first) {
        if (codes.empty()) return false;
        at = 1;
    }
    std::size_t keys = 0;
    bool ends_in_lone_zero = false;
    while (at < codes.size()) {
        ++keys;
        if (codes[at] == KEY_EXTENDED) {
            if (at + 1 == codes.size()) {
                ends_in_lone_zero = true;
                ++at;
            } else {
                at += 2;
            }
        } else {
            ++at;
        }
    }
    if (keys > KEY_BUFFER_KEYS) return false;
    // A lone 0 at the end is a key whose scan code is still to come, and
    // such a key is either in the buffer or was dropped from a full one.
    if (ends_in_lone_zero != (state.scan_code_to_come && state.keeping_scan_code)) return false;
    if (!state.scan_code_to_come && state.keeping_scan_code) return false;
    if (state.scan_code_to_come && !state.keeping_scan_code && keys == 0) return false;
    if (state.repeat_waiting && (keys != 1 || state.scan_code_first)) return false;
    codes_.assign(codes.begin(), codes.end());
    keys_ = keys;
    scan_code_first_ = state.scan_code_first;
    repeat_waiting_ = state.repeat_waiting;
    scan_code_to_come_ = state.scan_code_to_come;
    keeping_scan_code_ = state.keeping_scan_code;
    return true;
}

void KeyBuffer::clear() {
    codes_.clear();
    keys_ = 0;
    scan_code_first_ = repeat_waiting_ = scan_code_to_come_ = keeping_scan_code_ = false;
}

void keep_first_keys(std::deque<std::uint8_t>& codes, std::size_t keys) {
    std::size_t end = 0;
    for (std::size_t kept = 0; kept < keys && end < codes.size(); ++kept)
        end += codes[end] == KEY_EXTENDED ? 2 : 1;
    if (end < codes.size()) codes.erase(codes.begin() + std::ptrdiff_t(end), codes.end());
}

}  // namespace kroupel
