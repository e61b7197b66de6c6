/*
 * Turns gamepad buttons and stick positions into keyboard codes. A change is first recorded in
 * PadState; follow_held then compares the direction now held with the one last reported and
 * appends an arrow key only when the two differ. It also sets the deadline repeat_due works from,
 * so a held direction repeats only while repeat_due keeps being called.
 */
#include "frontends/input/pad_keys.h"

#include <cmath>

#include "console/key_codes.h"

namespace kroupel {

namespace {

std::uint32_t bit(PadButton button) { return 1u << static_cast<unsigned>(button); }

PadDirection direction_of(PadButton button) {
    switch (button) {
        case PadButton::Up: return PadDirection::Up;
        case PadButton::Down: return PadDirection::Down;
        case PadButton::Left: return PadDirection::Left;
        case PadButton::Right: return PadDirection::Right;
        default: return PadDirection::None;
    }
}

// The order matters to take_button: of several buttons still down, the last in this list steers.
constexpr PadButton DPAD_BUTTONS[] = {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right};

}  // namespace

PadButton standard_pad_button(int index) {
    switch (index) {
        case 0: return PadButton::A;
        case 1: return PadButton::B;
        case 8: return PadButton::Back;
        case 9: return PadButton::Start;
        case 12: return PadButton::Up;
        case 13: return PadButton::Down;
        case 14: return PadButton::Left;
        case 15: return PadButton::Right;
        default: return PadButton::Other;
    }
}

InputKey pad_button_key(PadButton button) {
    switch (button) {
        case PadButton::A:
        case PadButton::Start: return plain_key(KEY_ENTER);
        case PadButton::B:
        case PadButton::Back: return plain_key(KEY_ESC);
        case PadButton::Other: return {};
        // Only the four d-pad buttons get here, so direction_of does not give None.
        default: return direction_key(direction_of(button));
    }
}

InputKey direction_key(PadDirection direction) {
    switch (direction) {
        case PadDirection::Up: return extended_key(SCAN_UP);
        case PadDirection::Down: return extended_key(SCAN_DOWN);
        case PadDirection::Left: return extended_key(SCAN_LEFT);
        case PadDirection::Right: return extended_key(SCAN_RIGHT);
        case PadDirection::None: break;
    }
    return {};
}

PadDirection stick_direction(double x, double y, PadDirection before) {
    // NaN fails every comparison below and would come out as Up.
    if (!std::isfinite(x) || !std::isfinite(y)) return PadDirection::None;
    double across = std::fabs(x), along = std::fabs(y);
    if (across < STICK_PUSH && along < STICK_PUSH) {
        // Between the two thresholds the earlier direction stands: after a push to the right, x =
        // 0.4 still gives Right and x = 0.2 gives None.
        bool let_go = across < STICK_RELEASE && along < STICK_RELEASE;
        return let_go ? PadDirection::None : before;
    }
    // A tie goes to the vertical axis: x = 0.7, y = 0.7 gives Down.
    if (across > along) return x > 0 ? PadDirection::Right : PadDirection::Left;
    return y > 0 ? PadDirection::Down : PadDirection::Up;
}

InputKey answering_key(const InputKey& key, const KeysRead& keys) {
    // An extended key has a count of 2 and passes unchanged; so does any key when either answer
    // letter is missing.
    if (!keys.reads(KeysRead::ANSWER) || key.count != 1 || keys.letters[0] == 0 || keys.letters[1] == 0) return key;
    if (key.codes[0] == KEY_ENTER) return plain_key(static_cast<std::uint8_t>(keys.letters[0]));
    if (key.codes[0] == KEY_ESC) return plain_key(static_cast<std::uint8_t>(keys.letters[1]));
    return key;
}

void PadState::button(PadButton button, bool down, std::int64_t now_us, std::vector<InputKey>& keys) {
    take_button(button, down, keys);
    follow_held(now_us, keys);
}

void PadState::frame(std::uint32_t standard_buttons, double x, double y, std::int64_t now_us,
                     std::vector<InputKey>& keys) {
    // Indices without a meaning here map to Other, which take_button drops.
    for (int index = 0; index < 32; ++index)
        take_button(standard_pad_button(index), ((standard_buttons >> index) & 1u) != 0, keys);
    stick_ = stick_direction(x, y, stick_);
    follow_held(now_us, keys);
}

void PadState::take_button(PadButton button, bool down, std::vector<InputKey>& keys) {
    if (button == PadButton::Other) return;
    // A frame reports unchanged buttons too; they stop here, and the toggle below relies on the
    // state really differing.
    if (((buttons_down_ & bit(button)) != 0) == down) return;
    buttons_down_ ^= bit(button);
    PadDirection direction = direction_of(button);
    if (direction == PadDirection::None) {
        if (down) keys.push_back(pad_button_key(button));
        return;
    }
    if (down) {
        dpad_latest_ = direction;
    } else if (dpad_latest_ == direction) {
        // Another d-pad button still down steers on.
        dpad_latest_ = PadDirection::None;
        // With Up and Right both still down Right wins, whichever was pressed later.
        for (PadButton other : DPAD_BUTTONS)
            if (buttons_down_ & bit(other)) dpad_latest_ = direction_of(other);
    }
}

void PadState::stick(double x, double y, std::int64_t now_us, std::vector<InputKey>& keys) {
    stick_ = stick_direction(x, y, stick_);
    follow_held(now_us, keys);
}

PadDirection PadState::held_direction() const {
    return dpad_latest_ != PadDirection::None ? dpad_latest_ : stick_;
}

void PadState::follow_held(std::int64_t now_us, std::vector<InputKey>& keys) {
    PadDirection held = held_direction();
    // Moving the same direction from the d-pad to the stick gives no second key and leaves the
    // repeat running.
    if (held == held_) return;
    held_ = held;
    if (held == PadDirection::None) return;
    keys.push_back(direction_key(held));
    next_repeat_us_ = now_us + PAD_REPEAT_DELAY_US;
}

void PadState::repeat_due(std::int64_t now_us, std::vector<InputKey>& keys) {
    if (held_ == PadDirection::None || now_us < next_repeat_us_) return;
    InputKey key = direction_key(held_);
    key.repeat = true;
    keys.push_back(key);
    // Counted from now, not from the missed deadline: due at 500000 but called at 900000, it gives
    // one key and the next is due at 992000.
    next_repeat_us_ = now_us + PAD_REPEAT_PERIOD_US;
}

void PadState::release_all() { *this = PadState(); }

}  // namespace kroupel
