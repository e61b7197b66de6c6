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

void keep_first_keys(std::deque<std::uint8_t>& codes, std::size_t keys) {
    std::size_t end = 0;
    for (std::size_t kept = 0; kept < keys && end < codes.size(); ++kept)
        end += codes[end] == KEY_EXTENDED ? 2 : 1;
    if (end < codes.size()) codes.erase(codes.begin() + std::ptrdiff_t(end), codes.end());
}

}  // namespace kroupel
