// What a gamepad means to the program: the d-pad and the left stick are the
// arrow keys, A (cross) and Start are Enter, B (circle) and Back (Select)
// are ESC. A pad types no letters: the initials take Enter and ESC from it
// as they stand, and in the quit box, which reads only its two letters,
// A and Start answer yes, B and Back no (answering_key).
//
// A direction held (a d-pad button down, the stick pushed past its dead
// zone) is one key at once and then repeats as a held key of the keyboard
// does; the repeats are marked, so that the keyboard buffer takes one only
// when it is empty.
#pragma once

#include <cstdint>
#include <vector>

#include "console/keys_read.h"
#include "frontends/input/input_key.h"

namespace kroupel {

enum class PadButton { A, B, Back, Start, Up, Down, Left, Right, Other };
enum class PadDirection { None, Up, Down, Left, Right };

// A held key repeats first after this long, then at this period (the PC
// keyboard's own: half a second, about eleven a second).
inline constexpr std::int64_t PAD_REPEAT_DELAY_US = 500'000;
inline constexpr std::int64_t PAD_REPEAT_PERIOD_US = 92'000;
// The stick counts as pushed beyond this (of its full travel, 1.0) and as
// let go only back within the smaller one, so that a stick resting near
// the edge gives one key, not a burst.
inline constexpr double STICK_PUSH = 0.5;
inline constexpr double STICK_RELEASE = 0.3;

// The button of the Gamepad API's standard layout at that index.
PadButton standard_pad_button(int index);

// The key of a button: Enter, ESC or an arrow; none for the rest.
InputKey pad_button_key(PadButton button);

// The arrow key of a direction; none for None.
InputKey direction_key(PadDirection direction);

// A pad's key for a screen that reads keys: in a question (the quit box)
// its Enter is the letter that answers yes and its ESC the one that
// answers no; any other key, or another screen, as it is.
InputKey answering_key(const InputKey& key, const KeysRead& keys);

// Where the stick points now (x to the right, y downwards, each -1..1),
// given where it pointed before: the axis pushed the most, past STICK_PUSH;
// it stays pushed until both axes are back within STICK_RELEASE.
PadDirection stick_direction(double x, double y, PadDirection before);

// One pad's buttons and stick, and the repeat of the direction held. The
// times are the program's clock; every call appends the keys it gives.
class PadState {
public:
    // A button went down or up; the same state twice changes nothing.
    void button(PadButton button, bool down, std::int64_t now_us, std::vector<InputKey>& keys);
    // The stick's position.
    void stick(double x, double y, std::int64_t now_us, std::vector<InputKey>& keys);
    // A whole frame of the pad, as the Gamepad API reads it: a bit per
    // button of the standard layout that is down, and the stick. Held
    // directions are settled once the frame is taken whole, so that letting
    // go of the d-pad and the stick in one frame gives no key.
    void frame(std::uint32_t standard_buttons, double x, double y, std::int64_t now_us,
               std::vector<InputKey>& keys);
    // The repeat of the direction held, when it is due: one, however long
    // the program took to come back for it.
    void repeat_due(std::int64_t now_us, std::vector<InputKey>& keys);
    // When the next repeat is due, or -1 while no direction is held.
    std::int64_t next_repeat_us() const { return held_ == PadDirection::None ? -1 : next_repeat_us_; }
    // The pad has gone: whatever it held is let go, without a key.
    void release_all();

private:
    // The direction held now: the d-pad's latest, else the stick's.
    PadDirection held_direction() const;
    // A button's change, held directions not followed yet.
    void take_button(PadButton button, bool down, std::vector<InputKey>& keys);
    void follow_held(std::int64_t now_us, std::vector<InputKey>& keys);

    std::uint32_t buttons_down_ = 0;  // a bit per PadButton
    PadDirection dpad_latest_ = PadDirection::None;
    PadDirection stick_ = PadDirection::None;
    PadDirection held_ = PadDirection::None;
    std::int64_t next_repeat_us_ = 0;
};

}  // namespace kroupel
