// The window's game controllers through SDL's own virtual controller: what
// SDL reports for a real pad (plugged in, buttons, the stick, unplugged)
// becomes the keys of pad_keys.h.
#include "frontends/window/window_pads.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/input_keys.h"

namespace kroupel {
namespace {

using testing::DOWN;
using testing::ENTER;
using testing::ESC;
using testing::LEFT;
using testing::RIGHT;
using testing::UP;

using Keys = std::vector<InputKey>;

// Each test sets the state of a virtual joystick, and keys_at() lets SDL turn that state into
// events and hands them to WindowPads. Time is a plain argument, so repeats are checked without
// waiting. A test calls plug_in() first, then keys_at() once to take in the pad's arrival, and
// only then moves buttons or sticks.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before pads_ is built, as SDL reads the hint when it starts its events; otherwise it
        // would turn SIGINT and SIGTERM into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        pads_.emplace();
    }
    void TearDown() override {
        // Closed while pads_ still exists. After unplug() the pointer is null, so no handle is
        // closed twice.
        if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
        pads_.reset();
    }
    // Plugs in a pad with every button and axis of SDL's controller layout.
    void plug_in() {
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        index_ = index;
        // The virtual setters take an open joystick, not a device index.
        joystick_ = SDL_JoystickOpen(index);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    void unplug() {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }
    void button(SDL_GameControllerButton which, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, which, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis which, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, which, value); }
    // The keys of every event SDL has for the pads now, and of the repeats
    // due at the time.
    Keys keys_at(std::int64_t now_us) {
        Keys keys;
        SDL_Event event;
        while (SDL_PollEvent(&event)) pads_->handle_event(event, now_us, keys);
        // Asked after the events, so a release or an unplugging in the same call stops a repeat
        // before it can come due.
        pads_->repeat_due(now_us, keys);
        return keys;
    }

    // Optional so that SetUp() can set the hint before construction.
    std::optional<WindowPads> pads_;
    SDL_Joystick* joystick_ = nullptr;
    int index_ = -1;
};

TEST_F(VirtualPad, ButtonsAreEnterEscAndTheArrows) {
    plug_in();
    keys_at(0);
    struct Case {
        SDL_GameControllerButton button;
        Keys keys;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, {ENTER}},
        {SDL_CONTROLLER_BUTTON_B, {ESC}},
        {SDL_CONTROLLER_BUTTON_START, {ENTER}},
        {SDL_CONTROLLER_BUTTON_BACK, {ESC}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {UP}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {DOWN}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {LEFT}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {RIGHT}},
        // A pad types no letters and has no other keys.
        {SDL_CONTROLLER_BUTTON_X, {}},
        {SDL_CONTROLLER_BUTTON_Y, {}},
        {SDL_CONTROLLER_BUTTON_GUIDE, {}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, {}},
    };
    for (const Case& c : cases) {
        button(c.button, true);
        EXPECT_EQ(keys_at(0), c.keys) << SDL_GameControllerGetStringForButton(c.button) << " down";
        // The release comes at 1 ms, before a repeat is due, so any key here would come from the
        // release itself.
        button(c.button, false);
        EXPECT_EQ(keys_at(1000), Keys{}) << SDL_GameControllerGetStringForButton(c.button) << " up";
    }
}

TEST_F(VirtualPad, TheLeftStickIsOneKeyPerPushAndRepeatsWhileHeld) {
    plug_in();
    keys_at(0);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(keys_at(0), Keys{RIGHT});
    // Further the same way is still the same push: no second key.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(keys_at(100'000), Keys{});
    InputKey repeat = RIGHT;
    repeat.repeat = true;
    // The delay counts from the push at 0, not from the move seen at 100,000.
    EXPECT_EQ(keys_at(PAD_REPEAT_DELAY_US), Keys{repeat});
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(keys_at(PAD_REPEAT_DELAY_US + 10), Keys{});
    EXPECT_EQ(keys_at(10'000'000), Keys{});
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_EQ(keys_at(10'000'000), Keys{UP});
    // The right stick and the triggers steer nothing.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    // Up's repeat is long overdue by now, but the stick's return to centre is handled first and
    // cancels it.
    EXPECT_EQ(keys_at(20'000'000), Keys{});
}

TEST_F(VirtualPad, APadPluggedInLaterCountsAndOneUnpluggedStopsItsRepeat) {
    EXPECT_EQ(keys_at(0), Keys{});
    // -1 means that no repeat is waiting.
    EXPECT_EQ(pads_->next_repeat_us(), -1);
    plug_in();
    keys_at(0);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(keys_at(0), Keys{DOWN});
    // An absolute time: pressed at 0, plus the delay.
    EXPECT_EQ(pads_->next_repeat_us(), PAD_REPEAT_DELAY_US);
    // The test never lets the button go, so the unplugging has to end the repeat.
    unplug();
    EXPECT_EQ(keys_at(PAD_REPEAT_DELAY_US), Keys{});
    EXPECT_EQ(pads_->next_repeat_us(), -1);
    plug_in();
    keys_at(0);
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(keys_at(0), Keys{ENTER});
}

}  // namespace
}  // namespace kroupel
