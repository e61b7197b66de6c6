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
#include <cmath>
#include <climits>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/key_codes.h"
#include "frontends/picture/picture.h"
#include "frontends/picture/png_file.h"
#include "frontends/terminal/pty_child.h"
#include "frontends/picture/picture_fit.h"
#include "frontends/replay/replay_runs.h"
#include "game/game_loop.h"
#include "store/game_record_text.h"
#include "game/recorded_game.h"
#include "support/game_sound_recording.h"
#include "support/greedy_steering.h"
#include "support/recording_device.h"
#include "support/program_run.h"
#include "support/x_display.h"
#include "store/store_notice.h"

extern char** environ;

namespace kroupel {
namespace {

using Clock = std::chrono::steady_clock;
using testing::XDisplay;

// 1600x900 holds two whole pictures' widths and heights: the window opens
// at 1440x800.
constexpr int SCREEN_WIDTH = 1600;
constexpr int SCREEN_HEIGHT = 900;

// kroupel --window on the display, in a folder of its own; SDL's own
// variables from the test's environment left out, extra ones added
// ("NAME=value", or "NAME" alone to leave it unset); its stderr, when
// asked for, into a file.
class WindowGame {
public:
    WindowGame(const std::string& display, const std::string& folder, const std::vector<std::string>& extra = {},
               const std::vector<std::string>& arguments = {}, const std::string& stderr_file = "") {
        std::vector<std::string> strings;
        for (char** e = environ; *e != nullptr; ++e) {
            std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("SDL_", 0) == 0 ||
                entry.rfind("LSAN_OPTIONS=", 0) == 0)
                continue;
            strings.push_back(entry);
        }
        if (!display.empty()) strings.push_back("DISPLAY=" + display);
        strings.push_back("SDL_AUDIODRIVER=dummy");
        // Settings of its own: the window's size and fullscreen state are
        // kept there, and must not reach the next test's window.
        std::erase_if(strings, [](const std::string& s) { return s.rfind("XDG_CONFIG_HOME=", 0) == 0; });
        strings.push_back("XDG_CONFIG_HOME=" + folder + "/config");
        // (Read only by the sanitizer build; the list of suppressions used
        // would follow the program's own lines on stderr.)
        strings.push_back(std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + KROUPEL_LEAK_SUPPRESSIONS);
        for (const std::string& entry : extra) {
            std::string name = entry.substr(0, entry.find('='));
            std::erase_if(strings, [&](const std::string& s) { return s.rfind(name + "=", 0) == 0; });
            if (entry.find('=') != std::string::npos) strings.push_back(entry);
        }
        std::vector<char*> env;
        for (std::string& s : strings) env.push_back(s.data());
        env.push_back(nullptr);
        std::vector<std::string> words = {KROUPEL_BINARY, "--window"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (!stderr_file.empty())
            posix_spawn_file_actions_addopen(&actions, 2, stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(posix_spawn(&pid_, KROUPEL_BINARY, &actions, nullptr, argv.data(), env.data()), 0);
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

    pid_t pid() const { return pid_; }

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

// The screen the program shows once the keys have come, on the virtual
// device, and its picture.
Screen expected_screen(const std::vector<std::vector<std::uint8_t>>& menu_keys) {
    testing::ProgramRun run;
    std::int64_t at = testing::ProgramRun::MENU_KEYS_MS;
    for (const auto& key : menu_keys) {
        for (std::uint8_t code : key) run.vc.device.key_at(at, code);
        at += 1000;
    }
    run.run();
    return run.vc.console.screen();
}
Picture expected_picture(const std::vector<std::vector<std::uint8_t>>& menu_keys) {
    Picture picture;
    draw_picture(expected_screen(menu_keys), blink_phase_at(0), picture);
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

// The cells the window shows exactly as the picture has them, each VGA
// pixel the same whole number of window pixels, at the place fit_picture
// gives; out of 2000.
int cells_right(const XDisplay::Image& image, const Picture& picture) {
    PictureFit fit = fit_picture(image.width, image.height, std::nullopt, PictureShape::SquarePixels);
    if (fit.smooth || image.width == 0) return 0;
    int right = 0;
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            bool same = true;
            for (int y = 0; y < CELL_HEIGHT * fit.prescale && same; ++y)
                for (int x = 0; x < CELL_WIDTH * fit.prescale && same; ++x)
                    same = image.at(fit.rect.x + column * CELL_WIDTH * fit.prescale + x,
                                    fit.rect.y + row * CELL_HEIGHT * fit.prescale + y) ==
                           picture.at(column * CELL_WIDTH + x / fit.prescale, row * CELL_HEIGHT + y / fit.prescale);
            right += same;
        }
    }
    return right;
}

// Where the cell that looks as the picture's cell (column, row) does is on
// the window; {0, 0} when nowhere.
struct CellPlace {
    int column = 0, row = 0;
};
CellPlace find_cell(const XDisplay::Image& image, const Picture& picture, int column, int row) {
    PictureFit fit = fit_picture(image.width, image.height, std::nullopt, PictureShape::SquarePixels);
    if (image.width == 0) return {};
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            bool same = true;
            for (int y = 0; y < CELL_HEIGHT && same; ++y)
                for (int x = 0; x < CELL_WIDTH && same; ++x)
                    same = image.at(fit.rect.x + (c * CELL_WIDTH + x) * fit.prescale,
                                    fit.rect.y + (r * CELL_HEIGHT + y) * fit.prescale) ==
                           picture.at((column - 1) * CELL_WIDTH + x, (row - 1) * CELL_HEIGHT + y);
            if (same) return {c + 1, r + 1};
        }
    }
    return {};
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
    EXPECT_EQ(x.title(window), "Kroupel TOBLI - saved kroupel-0002.png") << "told in the title";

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

// What could not be kept shows in the title while the window is open; at
// the end it goes to standard error and, as that is no terminal here (a
// desktop's menu started the window), into a message box too.
TEST(Window, TellsInItsTitleAndAtItsEndWhatCouldNotBeKept) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    TempFolder folder;
    const std::string table = folder.path + "/data/kroupel/best-players.txt";
    std::filesystem::create_directories(table);  // a folder where the table goes: left as it is
    const std::string told = folder.path + "/stderr.txt";
    WindowGame game(x.name(), folder.path, {"XDG_DATA_HOME=" + folder.path + "/data"}, {}, told);
    const StoreNotice notice{StoreNotice::Kind::left_as_is, KeptWhat::best_players, {table, true},
                             "it is not a plain file", "", ""};
    unsigned long window = x.find_window("Kroupel TOBLI - " + notice_text(notice, Language::czech), 10000);
    ASSERT_NE(window, 0u) << "no window with the notice in its title";
    x.close(window);
    const std::string title = "Kroupel TOBLI - " + notice_text(notice, Language::czech);
    for (auto until = Clock::now() + std::chrono::seconds(3); x.find_window(title, 0) != 0 && Clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    unsigned long box = x.find_window("Kroupel TOBLI", 5000);
    ASSERT_NE(box, 0u) << "no message box at the end";
    EXPECT_FALSE(game.wait_exit(300)) << "ended before the box was answered";
    x.press(box, "Return");
    std::optional<int> status = game.wait_exit(3000);
    ASSERT_TRUE(status) << "still running after the box was answered";
    std::ifstream in(told);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "kroupel: " + notice_text(notice, Language::english));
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

// SIGINT and SIGTERM end the program as closing the window does, at once,
// whether it sleeps waiting for a key at the menu or between two steps.
TEST(Window, ASignalEndsItAtOnceAsClosingTheWindowDoes) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    struct Case {
        int signal_number;
        bool in_play;
    };
    for (const Case& c : {Case{SIGTERM, false}, Case{SIGINT, false}, Case{SIGTERM, true}}) {
        SCOPED_TRACE(std::string(strsignal(c.signal_number)) + (c.in_play ? " in play" : " at the menu"));
        TempFolder folder;
        WindowGame game(x.name(), folder.path, {}, {"--no-save"});
        unsigned long window = x.find_window("Kroupel TOBLI", 5000);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(wait_until_shown(x, window, expected_picture({}), 15000, "space"));
        if (c.in_play) {
            x.press(window, "Return");
            x.press(window, "Left");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ASSERT_EQ(kill(game.pid(), c.signal_number), 0);
        std::optional<int> status = game.wait_exit(500);
        ASSERT_TRUE(status) << "still running 500 ms after the signal";
        EXPECT_EQ(testing::describe_status(*status), "exit 130");
    }
}

TEST(Window, PlaysTheTunesFirstNotesAndTheStepClicksExactlyThroughSdlsDiskDriver) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    auto record = [&](std::vector<std::int16_t>& samples) {
        TempFolder folder;
        std::string recording = folder.path + "/sound.raw";
        WindowGame game(x.name(), folder.path, testing::disk_sound_environment(recording));
        unsigned long window = x.find_window("Kroupel TOBLI", 5000);
        ASSERT_NE(window, 0u);
        // The slide, and the tune into its fifth note; a key ends it after that.
        ASSERT_TRUE(testing::wait_for_recorded_ms(recording, 2400 + 1100, 10000));
        x.press(window, "space");
        const Picture menu = expected_picture({});
        ASSERT_TRUE(wait_until_shown(x, window, menu, 3000)) << shows(x.grab(window), menu);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // HRA, the first item, then the creature steered right: a click a step.
        x.press(window, "Return");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x.press(window, "Right");
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // Closed, the window ends the program, which lets the device play out.
        x.close(window);
        ASSERT_TRUE(game.wait_exit(3000));
        samples = testing::read_sound_recording(recording);
    };
    testing::expect_tune_start_and_step_clicks(record, 4, 4);
}

// The window on the display, at the menu.
struct AtTheMenu {
    XDisplay& x;
    TempFolder folder;
    WindowGame game;
    unsigned long window = 0;
    const Picture menu = expected_picture({});

    explicit AtTheMenu(XDisplay& display, const std::vector<std::string>& extra = {},
                       const std::vector<std::string>& arguments = {})
        : x(display), game(display.name(), folder.path, extra, arguments) {
        window = x.find_window("Kroupel TOBLI", 5000);
        EXPECT_NE(window, 0u) << "no window titled Kroupel TOBLI";
        if (window != 0) {
            EXPECT_TRUE(wait_until_shown(x, window, menu, 15000, "space"));
        }
    }
};

TEST(Window, EveryRendererShowsThePictureAtTheWholeMultiple) {
    // The program's own choice (on Xvfb, with no GPU: the window's surface),
    // and SDL's renderers when asked for by name.
    for (const char* driver : {"", "software", "opengl"}) {
        SCOPED_TRACE(*driver ? driver : "the program's own choice");
        XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
        std::vector<std::string> extra;
        if (*driver) extra.push_back(std::string("SDL_RENDER_DRIVER=") + driver);
        AtTheMenu at(x, extra);
        ASSERT_NE(at.window, 0u);
        XDisplay::Image image = x.grab(at.window);
        EXPECT_EQ(image.width, 2 * PICTURE_WIDTH);
        EXPECT_EQ(image.height, 2 * PICTURE_HEIGHT);
        EXPECT_EQ(cells_right(image, at.menu), SCREEN_COLUMNS * SCREEN_ROWS);
    }
}

// The window's size once it has settled (the window manager may size it
// again after it has framed it): the first that holds for 300 ms.
XDisplay::Image settled_grab(XDisplay& x, unsigned long window, int width, int height) {
    XDisplay::Image image;
    auto deadline = Clock::now() + std::chrono::seconds(3);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        image = x.grab(window);
    } while ((image.width != width || image.height != height) && Clock::now() < deadline);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return x.grab(window);
}

TEST(Window, TheFirstSizeAllowsForTheFrameAndTheSmallestIsOneMultiple) {
    struct Case {
        bool window_manager;
        int screen_width, screen_height;
        int scale;  // the multiple the window opens at
    };
    // openbox's frame takes 25 rows: 2x (800 rows) and the frame do not fit
    // 820, where without a frame they do.
    const Case cases[] = {{false, 1600, 820, 2}, {true, 1600, 820, 1}, {true, 1600, 900, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.window_manager ? "openbox" : "no window manager") << ", "
                                          << c.screen_width << "x" << c.screen_height);
        XDisplay x(c.screen_width, c.screen_height);
        if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
        if (c.window_manager && !x.start_window_manager()) GTEST_SKIP() << x.problem();
        AtTheMenu at(x);
        ASSERT_NE(at.window, 0u);
        XDisplay::Image image = settled_grab(x, at.window, c.scale * PICTURE_WIDTH, c.scale * PICTURE_HEIGHT);
        EXPECT_EQ(image.width, c.scale * PICTURE_WIDTH);
        EXPECT_EQ(image.height, c.scale * PICTURE_HEIGHT);
        EXPECT_EQ(cells_right(image, at.menu), SCREEN_COLUMNS * SCREEN_ROWS);
        XDisplay::Size smallest = x.minimum_size(at.window);
        EXPECT_EQ(smallest.width, PICTURE_WIDTH);
        EXPECT_EQ(smallest.height, PICTURE_HEIGHT);
    }
}

// The smallest rectangle that holds every pixel that is not black.
struct Extent {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
};
template <typename At>
Extent lit_extent(int width, int height, At at) {
    Extent e;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((at(x, y) & 0xFFFFFFu) != 0) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

TEST(Window, AtTheCrtShapeThePictureFillsFourToThreeInWindowAndFullscreen) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    TempFolder folder;
    WindowGame game(x.name(), folder.path, {}, {"--aspect=4:3"});
    unsigned long window = x.find_window("Kroupel TOBLI", 5000);
    ASSERT_NE(window, 0u) << "no window titled Kroupel TOBLI";
    const Picture menu = expected_picture({});
    const Extent drawn = lit_extent(PICTURE_WIDTH, PICTURE_HEIGHT, [&](int px, int py) { return menu.at(px, py); });
    // The menu's lit pixels where the picture stretched to 4:3 puts them, to
    // a pixel or two of smoothing; black all round.
    auto placed_right = [&](const XDisplay::Image& image) {
        PictureFit fit = fit_picture(image.width, image.height, std::nullopt, PictureShape::Crt4x3);
        const Extent shown = lit_extent(image.width, image.height, [&](int px, int py) { return image.at(px, py); });
        const double sx = double(fit.rect.width) / PICTURE_WIDTH, sy = double(fit.rect.height) / PICTURE_HEIGHT;
        return std::abs(shown.left - (fit.rect.x + drawn.left * sx)) <= 2 &&
               std::abs(shown.right - (fit.rect.x + (drawn.right + 1) * sx - 1)) <= 2 &&
               std::abs(shown.top - (fit.rect.y + drawn.top * sy)) <= 2 &&
               std::abs(shown.bottom - (fit.rect.y + (drawn.bottom + 1) * sy - 1)) <= 2;
    };
    for (bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen ? "fullscreen" : "window");
        if (fullscreen) x.press(window, "F11");
        const int width = fullscreen ? SCREEN_WIDTH : 2 * PICTURE_WIDTH;
        const int height = fullscreen ? SCREEN_HEIGHT : 2 * PICTURE_HEIGHT;
        XDisplay::Image image;
        bool right = false;
        // A space ends the title, pressed again until the menu shows.
        auto deadline = Clock::now() + std::chrono::seconds(15);
        for (auto next_press = Clock::now(); !right && Clock::now() < deadline;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            image = x.grab(window);
            right = image.width == width && image.height == height && placed_right(image);
            if (!fullscreen && Clock::now() >= next_press) {
                x.press(window, "space");
                next_press = Clock::now() + std::chrono::milliseconds(500);
            }
        }
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_TRUE(right) << "the picture is not where 4:3 puts it";
        PictureFit fit = fit_picture(width, height, std::nullopt, PictureShape::Crt4x3);
        EXPECT_EQ(fit.rect.height, height) << "4:3 fills the height here";
    }
}

// Whether the window shows the picture filled as sharp-bilinear fills it:
// black round the place fit_picture gives; in it, every window pixel whose
// square lies within one VGA pixel that pixel's colour, and every pixel
// across an edge between VGA pixels a mix of those it covers (each channel
// within theirs), so that no edge blurs wider than one window pixel.
::testing::AssertionResult fills_sharply(const XDisplay::Image& image, const Picture& picture) {
    if (image.width == 0) return ::testing::AssertionFailure() << "no image of the window";
    const PixelRect place = fit_picture(image.width, image.height, std::nullopt, PictureShape::SquareFilling).rect;
    const double across = double(PICTURE_WIDTH) / place.width, down = double(PICTURE_HEIGHT) / place.height;
    constexpr int SLACK = 2;  // the rounding of the smoothing's weights
    int wrong = 0;
    std::string first;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Pixel got = image.at(x, y);
            bool right = true;
            if (x < place.x || x >= place.x + place.width || y < place.y || y >= place.y + place.height) {
                right = (got & 0xFFFFFFu) == 0;
            } else {
                // The VGA pixels the window pixel's square covers.
                const int x0 = int((x - place.x) * across), y0 = int((y - place.y) * down);
                const int x1 = std::min(PICTURE_WIDTH - 1, int(std::ceil((x - place.x + 1) * across)) - 1);
                const int y1 = std::min(PICTURE_HEIGHT - 1, int(std::ceil((y - place.y + 1) * down)) - 1);
                for (int shift : {0, 8, 16}) {
                    int low = 255, high = 0;
                    for (int py = y0; py <= y1; ++py)
                        for (int px = x0; px <= x1; ++px) {
                            int v = int((picture.at(px, py) >> shift) & 0xFFu);
                            low = std::min(low, v), high = std::max(high, v);
                        }
                    const int v = int((got >> shift) & 0xFFu);
                    const bool inside_one = x0 == x1 && y0 == y1;
                    if (inside_one ? v != low : v < low - SLACK || v > high + SLACK) right = false;
                }
            }
            if (right) continue;
            if (wrong++ == 0) {
                char text[64];
                std::snprintf(text, sizeof text, "(%d,%d) is %08X", x, y, got);
                first = text;
            }
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels wrong, the first at " << first;
}

TEST(Window, SharpBilinearFillsASmallWindowAndKeepsAWholeMultipleThatFillsWell) {
    struct Case {
        int width, height;
        bool smoothed;  // 1000x600: 1x would leave 28 % of the width black
    };
    for (const Case& c : {Case{800, 450, false}, Case{1000, 600, true}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
        TempFolder folder;
        std::filesystem::create_directories(folder.path + "/config/kroupel");
        std::ofstream(folder.path + "/config/kroupel/settings.txt")
            << "kroupel settings, version 1\nwindow " << c.width << "x" << c.height << "\nend\n";
        WindowGame game(x.name(), folder.path, {}, {"--sharp-bilinear"});
        unsigned long window = x.find_window("Kroupel TOBLI", 5000);
        ASSERT_NE(window, 0u) << "no window titled Kroupel TOBLI";
        const Picture menu = expected_picture({});
        PictureFit fit = fit_picture(c.width, c.height, std::nullopt, PictureShape::SquareFilling);
        EXPECT_EQ(fit.smooth, c.smoothed);
        ::testing::AssertionResult filled = ::testing::AssertionFailure() << "never grabbed";
        XDisplay::Image image;
        auto deadline = Clock::now() + std::chrono::seconds(15);
        for (auto next_press = Clock::now(); Clock::now() < deadline;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            image = x.grab(window);
            if (image.width == c.width && image.height == c.height && (filled = fills_sharply(image, menu))) break;
            if (Clock::now() >= next_press) {
                x.press(window, "space");
                next_press = Clock::now() + std::chrono::milliseconds(500);
            }
        }
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_TRUE(filled);
        if (!c.smoothed) {
            EXPECT_EQ(cells_right(image, menu), SCREEN_COLUMNS * SCREEN_ROWS);
        }
    }
}

TEST(Window, FullscreenWithAndWithoutAWindowManagerShowsEveryCellAndComesBack) {
    for (bool window_manager : {false, true}) {
        SCOPED_TRACE(window_manager ? "openbox" : "no window manager");
        XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
        if (window_manager && !x.start_window_manager()) GTEST_SKIP() << x.problem();
        AtTheMenu at(x);
        ASSERT_NE(at.window, 0u);
        settled_grab(x, at.window, 2 * PICTURE_WIDTH, 2 * PICTURE_HEIGHT);
        struct Key {
            std::string key;
            std::vector<std::string> held;
        };
        for (const Key& key : {Key{"F11", {}}, Key{"Return", {"Alt_L"}}}) {
            SCOPED_TRACE(key.key);
            for (bool fullscreen : {true, false}) {
                x.press(at.window, key.key, key.held);
                int width = fullscreen ? SCREEN_WIDTH : 2 * PICTURE_WIDTH;
                int height = fullscreen ? SCREEN_HEIGHT : 2 * PICTURE_HEIGHT;
                XDisplay::Image image;
                int right = 0;
                auto deadline = Clock::now() + std::chrono::seconds(3);
                do {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    image = x.grab(at.window);
                    right = image.width == width && image.height == height ? cells_right(image, at.menu) : 0;
                } while (right != SCREEN_COLUMNS * SCREEN_ROWS && Clock::now() < deadline);
                EXPECT_EQ(image.width, width) << "fullscreen " << fullscreen;
                EXPECT_EQ(image.height, height) << "fullscreen " << fullscreen;
                EXPECT_EQ(right, SCREEN_COLUMNS * SCREEN_ROWS) << "fullscreen " << fullscreen;
                // Black round the picture: 2x, centred.
                EXPECT_EQ(image.at(0, 0), 0xFF000000u);
            }
        }
    }
}

// Whether the pointer shows within timeout_ms (or, with shows false, has
// hidden), asked every 20 ms.
bool pointer_becomes(XDisplay& x, bool shows, int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    do {
        if (x.pointer_shows() == shows) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return false;
}

TEST(Window, ThePointerHidesAfterASecondAtRestAndOverTheFullscreenPicture) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    AtTheMenu at(x);
    ASSERT_NE(at.window, 0u);
    x.move_pointer(at.window, 300, 300);
    EXPECT_TRUE(pointer_becomes(x, true, 500)) << "moved: shown";
    const auto moved = Clock::now();
    EXPECT_TRUE(pointer_becomes(x, false, 2000)) << "at rest: hidden";
    EXPECT_GE(Clock::now() - moved, std::chrono::milliseconds(800)) << "not before a second";

    x.press(at.window, "F11");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 5; ++i) {
        x.move_pointer(at.window, 400 + 40 * i, 400);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_FALSE(x.pointer_shows()) << "over the fullscreen picture, moving";
    }
    x.press(at.window, "F11");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.move_pointer(at.window, 200, 200);
    EXPECT_TRUE(pointer_becomes(x, true, 500)) << "in a window again, moved: shown";
}

TEST(Window, AHeldKeyThenATurnThatActsAtTheNextStep) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    AtTheMenu at(x);
    ASSERT_NE(at.window, 0u);
    // HRA: the field, the creature's head at (40, 13), waiting for a key.
    const Screen field = expected_screen({{KEY_ENTER}});
    for (int column = 28; column < 40; ++column) ASSERT_EQ(field.at(column, 13).ch, ' ') << "a clear way left";
    x.press(at.window, "Return");
    Picture field_picture;
    draw_picture(field, blink_phase_at(0), field_picture);
    ASSERT_TRUE(wait_until_shown(x, at.window, field_picture, 3000));

    // Left held for 1.5 s: the desktop's repeats after its delay (660 ms,
    // 25 a second here) on top of the creature's one step each 280 ms.
    x.key_down(at.window, "Left");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    x.key_up("Left");
    x.press(at.window, "Up");
    const auto up_pressed = Clock::now();
    CellPlace before = find_cell(x.grab(at.window), field_picture, 40, 13);
    ASSERT_NE(before.column, 0) << "the head is on the window";
    EXPECT_LT(before.column, 40) << "Left moved it";
    ASSERT_GE(before.column, 28) << "too many steps left for the clear way";
    EXPECT_EQ(before.row, 13);

    // Up acts at the next step, 280 ms later at most, and no Left that
    // was repeated before it comes after.
    std::optional<double> turned_after_ms;
    for (auto deadline = up_pressed + std::chrono::milliseconds(1200); Clock::now() < deadline;) {
        CellPlace head = find_cell(x.grab(at.window), field_picture, 40, 13);
        if (head.column == 0) continue;
        EXPECT_EQ(head.column, before.column) << "a Left after the turn";
        if (head.row < 13 && !turned_after_ms)
            turned_after_ms = std::chrono::duration<double, std::milli>(Clock::now() - up_pressed).count();
    }
    ASSERT_TRUE(turned_after_ms) << "the turn never came";
    // 280 ms and the time a grab of the window takes, with room for a busy machine.
    EXPECT_LE(*turned_after_ms, 280 + 250);
}

// How much of the instructions' cyan text shows: it only grows while the
// page types, whatever the blinking title row and cursor do.
int typed_pixels(const XDisplay::Image& image) {
    return int(std::count(image.pixels.begin(), image.pixels.end(), 0xFF000000u | VGA_PALETTE[3]));
}

TEST(Window, OutOfSightTheProgramStandsStillAndGoesOnWhenItIsBack) {
    enum class Away { focus_gone, minimised, unmapped };
    struct Case {
        const char* what;
        bool window_manager;
        Away away;
        // Given the focus once it is back; with no window manager nothing
        // may give it.
        bool focus_back;
    };
    const Case cases[] = {{"the focus gone", false, Away::focus_gone, true},
                          {"minimised", true, Away::minimised, true},
                          {"unmapped and mapped again, with no window manager", false, Away::unmapped, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
        if (c.window_manager && !x.start_window_manager()) GTEST_SKIP() << x.problem();
        AtTheMenu at(x);
        ASSERT_NE(at.window, 0u);
        // INSTRUKCE, the fourth item, types its page for half a minute.
        std::vector<std::vector<std::uint8_t>> keys;
        for (int i = 0; i < 3; ++i) {
            x.press(at.window, "Right");
            keys.push_back({KEY_EXTENDED, SCAN_RIGHT});
            ASSERT_TRUE(wait_until_shown(x, at.window, expected_picture(keys), 3000)) << "item " << i + 2;
        }
        x.press(at.window, "Return");
        // The yellow title line first, then the cyan text.
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (typed_pixels(x.grab(at.window)) == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_GT(typed_pixels(x.grab(at.window)), 0) << "the page types";

        // 1.5 s out of sight, then 1.5 s in sight: the page types in the
        // second and stands still in the first, but for the moments the
        // desktop takes to tell and the 200 ms before the window is read.
        // The window has had the focus (given by hand where nothing else does).
        if (!c.window_manager) {
            x.focus(at.window);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const int before = typed_pixels(x.grab(at.window));
        switch (c.away) {
            case Away::focus_gone: x.focus(0); break;
            case Away::minimised: x.minimise(at.window); break;
            case Away::unmapped: x.unmap(at.window); break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        if (c.away != Away::focus_gone) x.restore(at.window);
        if (c.focus_back) x.focus(at.window);
        // Shown again: a window mapped anew is drawn again when exposed.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int back = typed_pixels(x.grab(at.window));
        EXPECT_GE(back, before) << "shown again";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const int later = typed_pixels(x.grab(at.window));
        EXPECT_GT(later - back, 0) << "the typing did not go on";
        EXPECT_LT(3 * (back - before), later - back) << "the typing went on out of sight";
    }
}

TEST(Window, OpensAtTheSizeAndFullscreenStateTheLastRunLeftAndKeepsThem) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    TempFolder folder;
    const std::string settings = folder.path + "/config/kroupel/settings.txt";
    std::filesystem::create_directories(folder.path + "/config/kroupel");
    std::ofstream(settings) << "kroupel settings, version 1\nwindow 1000x600\nsound off\nend\n";
    auto kept = [&] {
        std::ifstream file(settings);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    {
        // The size kept; F11, then closed: fullscreen is kept with the size
        // it had as a window, and the rest of the settings stay.
        WindowGame game(x.name(), folder.path);
        unsigned long window = x.find_window("Kroupel TOBLI", 5000);
        ASSERT_NE(window, 0u);
        XDisplay::Image first = x.grab(window);
        EXPECT_EQ(first.width, 1000);
        EXPECT_EQ(first.height, 600);
        x.press(window, "F11");
        auto deadline = Clock::now() + std::chrono::seconds(3);
        while (x.grab(window).width != SCREEN_WIDTH && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(x.grab(window).width, SCREEN_WIDTH);
        x.close(window);
        ASSERT_TRUE(game.wait_exit(3000));
        const std::string text = kept();
        EXPECT_NE(text.find("window 1000x600\n"), std::string::npos) << text;
        EXPECT_NE(text.find("fullscreen yes\n"), std::string::npos) << text;
        EXPECT_NE(text.find("sound off\n"), std::string::npos) << text;
    }
    {
        // Opened fullscreen, as it was left.
        WindowGame game(x.name(), folder.path);
        unsigned long window = x.find_window("Kroupel TOBLI", 5000);
        ASSERT_NE(window, 0u);
        auto deadline = Clock::now() + std::chrono::seconds(3);
        while (x.grab(window).width != SCREEN_WIDTH && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        XDisplay::Image image = x.grab(window);
        EXPECT_EQ(image.width, SCREEN_WIDTH);
        EXPECT_EQ(image.height, SCREEN_HEIGHT);
        x.close(window);
        ASSERT_TRUE(game.wait_exit(3000));
    }
    {
        // --no-save: neither read nor written.
        WindowGame game(x.name(), folder.path, {}, {"--no-save"});
        unsigned long window = x.find_window("Kroupel TOBLI", 5000);
        ASSERT_NE(window, 0u);
        XDisplay::Image image = x.grab(window);
        EXPECT_EQ(image.width, 2 * PICTURE_WIDTH);
        EXPECT_EQ(image.height, 2 * PICTURE_HEIGHT);
        const std::string before = kept();
        x.press(window, "F11");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        x.press(window, "F11");
        x.close(window);
        ASSERT_TRUE(game.wait_exit(3000));
        EXPECT_EQ(kept(), before);
    }
}

TEST(Window, AScreenshotThatCannotBeWrittenIsToldInTheTitle) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    AtTheMenu at(x);
    ASSERT_NE(at.window, 0u);
    // The folder the program runs in is gone: nothing can be written there.
    std::filesystem::remove_all(at.folder.path);
    x.press(at.window, "F5", {"Control_L"});
    std::string title;
    for (auto deadline = Clock::now() + std::chrono::seconds(2); Clock::now() < deadline;) {
        title = x.title(at.window);
        if (title != "Kroupel TOBLI") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(title, "Kroupel TOBLI - kroupel-0001.png not saved: No such file or directory");
    // After a few seconds the plain title again.
    for (auto deadline = Clock::now() + std::chrono::seconds(6); Clock::now() < deadline;) {
        title = x.title(at.window);
        if (title == "Kroupel TOBLI") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(title, "Kroupel TOBLI");
}

TEST(Window, WithoutADisplayOneLineSaysWhatWasTriedAndTheExitIsOne) {
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        std::string line;
    };
    const Case cases[] = {
        {"nothing set", {"DISPLAY", "WAYLAND_DISPLAY"},
         "kroupel: cannot open a window: no X11 display (DISPLAY is not set) and no Wayland display "
         "(WAYLAND_DISPLAY is not set)\n"},
        {"an X server that is not there", {"DISPLAY=:4099", "WAYLAND_DISPLAY=kroupel-none"},
         "kroupel: cannot open a window: no X11 display at DISPLAY=:4099 and no Wayland display at "
         "WAYLAND_DISPLAY=kroupel-none\n"},
        {"no runtime folder either", {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"},
         "kroupel: cannot open a window: no X11 display (DISPLAY is not set) and no Wayland display "
         "(WAYLAND_DISPLAY is not set, nor XDG_RUNTIME_DIR)\n"},
        {"a driver asked for by name", {"DISPLAY", "SDL_VIDEODRIVER=kroupel-none"},
         "kroupel: cannot open a window with SDL_VIDEODRIVER=kroupel-none: kroupel-none not available\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        std::vector<std::string> environment = c.environment;
        // A runtime folder with no Wayland server in it.
        if (std::find(environment.begin(), environment.end(), "XDG_RUNTIME_DIR") == environment.end())
            environment.push_back("XDG_RUNTIME_DIR=" + folder.path);
        const std::string errors = folder.path + "/stderr";
        WindowGame game("", folder.path, environment, {}, errors);
        std::optional<int> status = game.wait_exit(5000);
        ASSERT_TRUE(status) << "still running without a display";
        EXPECT_EQ(testing::describe_status(*status), "exit 1");
        std::ifstream file(errors);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, c.line);
    }
}

// A game recorded on the virtual device, played back in the window: the
// title says it is a replay, it ends on the game's last screen with the
// replay's line on row 24, and a key ends the program.
TEST(Window, AReplayPlaysToTheGamesLastScreenUnderATitleThatSaysSo) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    TempFolder folder;
    std::string text;
    {
        VirtualDevice device;
        Console console(device);
        console.set_text_attribute(2);
        console.set_cursor_lines(32, 13);
        RunState state;
        set_language(state.settings, Language::english);
        GameRecord record = record_fields(state);
        GameRecorder recorder(console, record);
        std::uint16_t score = 0;
        GameEnding ending = run_game(console, state, score, testing::greedy_steering(device, console, 25));
        ASSERT_TRUE(recorder.finish(ending, score));
        text = replay_text(record);
    }
    const GameRecord record = *read_replay(text).record;
    Screen last;
    {
        testing::RecordingDevice device;
        device.keys_from_elsewhere();
        GamePlayer player(device, record, PlaybackPace::fast);
        Console console(player);
        ASSERT_TRUE(play_back(console, player).as_recorded);
        last = device.shown().back().screen;
    }
    const std::string line = "The replay has ended. Press any key.";
    for (std::size_t i = 0; i < line.size(); ++i)
        last.at(int(41 - line.size() / 2 + i), 24) = Cell{std::uint8_t(line[i]), 15};
    Picture picture;
    draw_picture(last, blink_phase_at(0), picture);

    std::string file = folder.path + "/game.txt";
    std::ofstream(file) << text;
    WindowGame game(x.name(), folder.path, {}, {"--no-save", "--replay", file});
    unsigned long window = x.find_window("Kroupel TOBLI - replay", 5000);
    ASSERT_NE(window, 0u) << "no window titled as a replay";
    bool shown = false;
    for (int tries = 0; tries < 400 && !shown; ++tries) {
        shown = shows(x.grab(window), picture);
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(shown) << shows(x.grab(window), picture);
    x.press(window, "space");
    std::optional<int> status = game.wait_exit(3000);
    ASSERT_TRUE(status);
    EXPECT_EQ(testing::describe_status(*status), "exit 0");
}

// A game played on the real binary in a terminal (a pty), with a burst of
// turns and a full buffer, replayed in the window to the same last screen.
TEST(Window, AGamePlayedInTheTerminalReplaysInTheWindow) {
    XDisplay x(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!x.started()) GTEST_SKIP() << "no X server for the window: " << x.problem();
    TempFolder folder;
    const std::string data = "XDG_DATA_HOME=" + folder.path + "/data";
    {
        testing::PtyOptions options;
        options.environment = {"SDL_AUDIODRIVER=dummy", data, "XDG_CONFIG_HOME=" + folder.path + "/config"};
        testing::PtyChild child({KROUPEL_BINARY}, options);
        ASSERT_TRUE(child.press_space_until("(c) MELDANIX 1992", 20));
        child.pass_time(100);
        std::size_t mark = child.mark();
        child.send("\r");
        ASSERT_TRUE(child.wait_for_output("SKORE", mark));
        child.pass_time(200);
        child.send("\x1b[B");
        child.pass_time(430);
        std::string burst;
        for (int i = 0; i < 9; ++i) burst += "\x1b[D\x1b[C";
        child.send(burst);
        child.pass_time(900);
        child.send("\x1b");
        // The results screen: the initials asked for, or the table at once.
        bool results = false;
        for (int tries = 0; tries < 150 && !results; ++tries) {
            child.pass_time(100);
            std::string since = child.output().substr(mark);
            results = since.find("Tvoje inicialy") != std::string::npos ||
                      since.find("návrat") != std::string::npos;
        }
        ASSERT_TRUE(results);
    }
    std::ifstream in(folder.path + "/data/kroupel/games/last-game.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReplayReading reading = read_replay(text);
    ASSERT_TRUE(reading.record) << reading.why_not << text;
    Screen last;
    {
        testing::RecordingDevice device;
        device.keys_from_elsewhere();
        GamePlayer player(device, *reading.record, PlaybackPace::fast);
        Console console(player);
        PlaybackResult result = play_back(console, player);
        ASSERT_TRUE(result.as_recorded) << result.why_not;
        last = device.shown().back().screen;
    }
    const std::string line = "Záznam hry skoncil. Stiskni cokoli.";
    const std::string cp437 = std::string("Z") + char(0xA0) + "znam hry skoncil. Stiskni cokoli.";
    for (std::size_t i = 0; i < cp437.size(); ++i)
        last.at(int(41 - cp437.size() / 2 + i), 24) = Cell{std::uint8_t(cp437[i]), 15};
    Picture picture;
    draw_picture(last, blink_phase_at(0), picture);
    WindowGame game(x.name(), folder.path, {data}, {"--replay", "last"});
    unsigned long window = x.find_window("Kroupel TOBLI - záznam hry", 5000);
    ASSERT_NE(window, 0u) << "no window titled as a replay";
    bool shown = false;
    for (int tries = 0; tries < 400 && !shown; ++tries) {
        shown = shows(x.grab(window), picture);
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(shown) << line << ": " << shows(x.grab(window), picture);
    x.press(window, "Escape");
    std::optional<int> status = game.wait_exit(3000);
    ASSERT_TRUE(status);
    EXPECT_EQ(testing::describe_status(*status), "exit 0");
}

}  // namespace
}  // namespace kroupel
