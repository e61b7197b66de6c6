// The real window: kroupel --window on an X server of the test's own, with
// keys pressed through XTest as a keyboard presses them and the window's
// pixels read back from the server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/key_codes.h"
#include "frontends/picture/picture.h"
#include "frontends/picture/png_file.h"
#include "frontends/terminal/pty_child.h"
#include "frontends/picture/picture_fit.h"
#include "support/program_run.h"
#include "support/x_display.h"

extern char** environ;

namespace kroupel {
namespace {

using Clock = std::chrono::steady_clock;
using testing::XDisplay;

// 1600x900 holds two whole pictures' widths and heights: the window opens
// at 1440x800.
constexpr int SCREEN_WIDTH = 1600;
constexpr int SCREEN_HEIGHT = 900;

// kroupel --window on the display, in a folder of its own.
class WindowGame {
public:
    WindowGame(const std::string& display, const std::string& folder) {
        std::vector<std::string> strings;
        for (char** e = environ; *e != nullptr; ++e) {
            std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("SDL_", 0) == 0 ||
                entry.rfind("LSAN_OPTIONS=", 0) == 0)
                continue;
            strings.push_back(entry);
        }
        strings.push_back("DISPLAY=" + display);
        strings.push_back("SDL_AUDIODRIVER=dummy");
        // SDL's software renderer straight into the X window.
        strings.push_back("SDL_RENDER_DRIVER=software");
        strings.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
        // (Read only by the sanitizer build.)
        strings.push_back(std::string("LSAN_OPTIONS=suppressions=") + KROUPEL_LEAK_SUPPRESSIONS);
        std::vector<char*> env;
        for (std::string& s : strings) env.push_back(s.data());
        env.push_back(nullptr);
        std::string binary = KROUPEL_BINARY, option = "--window";
        char* argv[] = {binary.data(), option.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        EXPECT_EQ(posix_spawn(&pid_, KROUPEL_BINARY, &actions, nullptr, argv, env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~WindowGame() {
        if (pid_ > 0 && !wait_exit(0)) {
            kill(pid_, SIGKILL);
            wait_exit(1000);
        }
    }
    // The exit status once the program has ended within timeout_ms.
    std::optional<int> wait_exit(int timeout_ms) {
        auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            if (Clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    pid_t pid_ = -1;
};

// A folder of the test's own, removed afterwards.
struct TempFolder {
    std::string path;
    TempFolder() {
        char name[] = "/tmp/kroupel-window-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// The picture of the screen the program shows once the keys have come, on
// the virtual device.
Picture expected_picture(const std::vector<std::vector<std::uint8_t>>& menu_keys) {
    testing::ProgramRun run;
    std::int64_t at = testing::ProgramRun::MENU_KEYS_MS;
    for (const auto& key : menu_keys) {
        for (std::uint8_t code : key) run.vc.device.key_at(at, code);
        at += 1000;
    }
    run.run();
    Picture picture;
    draw_picture(run.vc.console.screen(), blink_phase_at(0), picture);
    return picture;
}

// Whether the window shows the picture scaled into its letterbox, the rest black.
::testing::AssertionResult shows(const XDisplay::Image& image, const Picture& picture) {
    if (image.width == 0) return ::testing::AssertionFailure() << "no image of the window";
    PixelRect place = fit_picture(image.width, image.height, std::nullopt, PictureShape::SquarePixels).rect;
    int wrong = 0;
    std::string first;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            bool inside = x >= place.x && x < place.x + place.width && y >= place.y &&
                          y < place.y + place.height;
            Pixel want = inside ? picture.at((x - place.x) * PICTURE_WIDTH / place.width,
                                             (y - place.y) * PICTURE_HEIGHT / place.height)
                                : 0xFF000000u;
            if (image.at(x, y) == want) continue;
            if (wrong++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d,%d) is %08X, not %08X", x, y, image.at(x, y), want);
                first = text;
            }
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, the first at " << first;
}

// Grabs the window until it shows the picture or timeout_ms has passed;
// every repeat_ms the key is pressed again (empty: none).
bool wait_until_shown(XDisplay& x, unsigned long& window, const Picture& picture, int timeout_ms,
                      const std::string& key = "", int repeat_ms = 500) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    auto next_press = Clock::now();
    while (Clock::now() < deadline) {
        // Looked up again each time: the window may be made anew while the
        // renderer starts.
        if (unsigned long now = x.find_window("Kroupel TOBLI", 0); now != 0) window = now;
        if (shows(x.grab(window), picture)) return true;
        if (!key.empty() && Clock::now() >= next_press) {
            x.press(window, key);
            next_press = Clock::now() + std::chrono::milliseconds(repeat_ms);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(Window, ReachesTheMenuByKeysAndShowsThePictureSavesItAndCloses) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    TempFolder folder;
    WindowGame game(x.name(), folder.path);

    unsigned long window = x.find_window("Kroupel TOBLI", 5000);
    ASSERT_NE(window, 0u) << "no window titled Kroupel TOBLI";
    XDisplay::Image first = x.grab(window);
    EXPECT_EQ(first.width, 2 * PICTURE_WIDTH);  // the largest whole multiple that fits
    EXPECT_EQ(first.height, 2 * PICTURE_HEIGHT);

    // A space ends the title (pressed again until the menu shows, since a
    // key during the slide does not count).
    const Picture menu = expected_picture({});
    ASSERT_TRUE(wait_until_shown(x, window, menu, 15000, "space")) << shows(x.grab(window), menu);

    // An extended key from a real key event: Right moves the highlight.
    x.press(window, "Right");
    const Picture second_item = expected_picture({{KEY_EXTENDED, SCAN_RIGHT}});
    ASSERT_TRUE(wait_until_shown(x, window, second_item, 3000)) << shows(x.grab(window), second_item);

    // Ctrl+F5 saves the picture as it shows, at its own size, under the
    // next free name.
    // (A release and a press at the same moment would read as auto-repeat,
    // which saves nothing.)
    x.press(window, "F5", {"Control_L"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    x.press(window, "F5", {"Control_L"});
    PngImage saved;
    for (const char* name : {"/kroupel-0001.png", "/kroupel-0002.png"}) {
        // The name is taken before the file is written: read until whole.
        auto deadline = Clock::now() + std::chrono::seconds(3);
        while (!read_png(folder.path + name, saved) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(read_png(folder.path + name, saved)) << name;
        EXPECT_EQ(saved.width, PICTURE_WIDTH) << name;
        EXPECT_EQ(saved.height, PICTURE_HEIGHT) << name;
        EXPECT_TRUE(saved.pixels == second_item.pixels) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/kroupel-0003.png"));

    // Enter from the keyboard runs KONEC's box; a typed n goes back.
    x.press(window, "End");
    x.press(window, "Return");
    const Picture quit_box =
        expected_picture({{KEY_EXTENDED, SCAN_RIGHT}, {KEY_EXTENDED, SCAN_END}, {KEY_ENTER}});
    ASSERT_TRUE(wait_until_shown(x, window, quit_box, 3000)) << shows(x.grab(window), quit_box);

    // Closing the window ends the program at once.
    x.close(window);
    std::optional<int> status = game.wait_exit(2000);
    ASSERT_TRUE(status) << "still running after the window was closed";
    EXPECT_EQ(testing::describe_status(*status), "exit 130");
}

TEST(Window, TypedLettersReachTheProgram) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    TempFolder folder;
    WindowGame game(x.name(), folder.path);
    unsigned long window = x.find_window("Kroupel TOBLI", 5000);
    ASSERT_NE(window, 0u);
    const Picture menu = expected_picture({});
    ASSERT_TRUE(wait_until_shown(x, window, menu, 15000, "space"));
    // KONEC from the keypad's Enter, then a typed a (once the box shows:
    // it forgets keys typed before): the program ends as from the terminal.
    x.press(window, "End");
    x.press(window, "KP_Enter");
    const Picture quit_box = expected_picture({{KEY_EXTENDED, SCAN_END}, {KEY_ENTER}});
    ASSERT_TRUE(wait_until_shown(x, window, quit_box, 3000)) << shows(x.grab(window), quit_box);
    x.press(window, "a");
    std::optional<int> status = game.wait_exit(3000);
    ASSERT_TRUE(status);
    EXPECT_EQ(testing::describe_status(*status), "exit 0");
}

}  // namespace
}  // namespace kroupel
