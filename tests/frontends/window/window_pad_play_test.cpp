// The window's device with a game controller, on an X server of the test's
// own: SDL's virtual controller stands in for a pad. A button wakes a
// program that waits for a key, and a direction held repeats in real time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "console/console.h"
#include "console/key_codes.h"
#include "frontends/input/pad_keys.h"
#include "frontends/window/window_device.h"
#include "support/x_display.h"

namespace kroupel {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The window's device, opened in the tests' own process. What SDL's video
// and the system's libraries under it keep until the process ends (a D-Bus
// connection, buffers of their own) is theirs, not a leak of the device's:
// the sanitizer build does not count what they allocate while it opens.
std::unique_ptr<WindowDevice> open_window_device() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler system_libraries;
#endif
    return std::make_unique<WindowDevice>();
}

TEST(WindowPad, APadsButtonsAndHeldDirectionReachTheProgramAsKeys) {
    testing::XDisplay x(800, 500);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    setenv("DISPLAY", x.name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::unique_ptr<WindowDevice> device = open_window_device();
    Console console(*device);

    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();

    // The pad is plugged in while the program runs; once the window has
    // seen it come, its first button counts.
    EXPECT_FALSE(console.key_pending());
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    auto start = Clock::now();
    EXPECT_EQ(console.read_key(), KEY_ENTER);
    EXPECT_LT(seconds_since(start), 0.5);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    EXPECT_EQ(console.read_key(), KEY_ESC);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);

    // Held: one key at once, then, with the program waiting for the next,
    // its repeat after the keyboard's delay; let go, nothing more.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    EXPECT_EQ(console.read_key(), KEY_EXTENDED);
    EXPECT_EQ(console.read_key(), SCAN_RIGHT);
    auto pressed = Clock::now();
    EXPECT_EQ(console.read_key(), KEY_EXTENDED);
    EXPECT_EQ(console.read_key(), SCAN_RIGHT);
    double delay = seconds_since(pressed);
    EXPECT_GT(delay, PAD_REPEAT_DELAY_US / 1e6 - 0.05);
    EXPECT_LT(delay, PAD_REPEAT_DELAY_US / 1e6 + 0.2);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    console.delay_ms(800);
    EXPECT_FALSE(console.key_pending());

    // The left stick pushed down past its dead zone is Down.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(console.read_key(), KEY_EXTENDED);
    EXPECT_EQ(console.read_key(), SCAN_DOWN);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);

    // Where the screen asks a question (the quit box reads its two letters
    // only), A answers yes and B no; elsewhere they are Enter and ESC again.
    console.reads_keys({KeysRead::ANSWER, {'A', 'N'}});
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(console.read_key(), 'A');
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    EXPECT_EQ(console.read_key(), 'N');
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);
    console.delay_ms(100);  // the let-go read before the next press
    console.reads_keys({KeysRead::LEFT_RIGHT | KeysRead::ENTER | KeysRead::ESC});
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    EXPECT_EQ(console.read_key(), KEY_ESC);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);

    // With a pad plugged in the window waits on its own, reading the pads
    // between times: the keyboard still reaches the program.
    unsigned long window = x.find_window("Kroupel TOBLI", 5000);
    ASSERT_NE(window, 0u);
    console.delay_ms(100);
    x.press(window, "Return");
    start = Clock::now();
    EXPECT_EQ(console.read_key(), KEY_ENTER);
    EXPECT_LT(seconds_since(start), 0.5);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace kroupel
