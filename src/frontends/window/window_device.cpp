#include "frontends/window/window_device.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/quoted_text.h"
#include "frontends/host_clock/host_clock.h"
#include "frontends/window/bare_x_server.h"
#include "frontends/window/picture_placement.h"
#include "frontends/window/screenshot_file.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_signals.h"
#include "frontends/window/x_connection.h"

namespace kroupel {

namespace {

constexpr const char* TITLE = "Kroupel TOBLI";
// How long the title tells what a key did, and how long the pointer may
// rest over the window before it hides.
constexpr std::int64_t TITLE_MESSAGE_US = 4'000'000;
constexpr std::int64_t POINTER_REST_US = 1'000'000;
// How long after opening the window a frame the window manager tells is
// still allowed for; later the player may have sized the window already.
constexpr std::int64_t FRAME_WAIT_US = 2'000'000;

// SDL's event wait counts in whole milliseconds; the rest of a deadline is
// slept here, so that a 30 ms step stays 30 ms.
void sleep_us(std::int64_t us) {
    timespec ts{};
    ts.tv_sec = us / 1000000;
    ts.tv_nsec = long(us % 1000000) * 1000;
    while (nanosleep(&ts, &ts) != 0) {
    }
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "kroupel: cannot open a window (%s): %s\n", what, quoted_for_terminal(SDL_GetError()).c_str());
    std::exit(1);
}

bool video_driver_built_in(const char* name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (std::strcmp(SDL_GetVideoDriver(i), name) == 0) return true;
    return false;
}

// Opens SDL's video on a display somebody sees: X11 or Wayland, never SDL's
// offscreen or dummy drivers, which would run the game in a window nobody
// can see, unless SDL_VIDEODRIVER asks for one. When it cannot, the problem
// says what was tried.
bool open_video(std::string& problem) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        problem = std::string("cannot open a window with SDL_VIDEODRIVER=") + asked + ": " + SDL_GetError();
        return false;
    }
    struct Display {
        const char* driver;
        const char* name;
        const char* variable;
    };
    std::string tried;
    for (const Display& display : {Display{"x11", "X11", "DISPLAY"}, Display{"wayland", "Wayland", "WAYLAND_DISPLAY"}}) {
        if (!video_driver_built_in(display.driver)) continue;
        const char* where = SDL_getenv(display.variable);
        if (!tried.empty()) tried += " and ";
        tried += std::string("no ") + display.name + " display";
        // Without a runtime folder the Wayland library has nowhere to look,
        // and says so on stderr in a line of its own.
        bool wayland_lost = std::strcmp(display.driver, "wayland") == 0 && SDL_getenv("XDG_RUNTIME_DIR") == nullptr;
        if (!wayland_lost) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, display.driver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        }
        if (where != nullptr) {
            tried += std::string(" at ") + display.variable + "=" + where;
        } else {
            tried += std::string(" (") + display.variable + " is not set";
            if (wayland_lost) tried += ", nor XDG_RUNTIME_DIR";
            tried += ")";
        }
    }
    if (tried.empty()) tried = "SDL has neither X11 nor Wayland";
    problem = "cannot open a window: " + tried;
    return false;
}

}  // namespace

WindowDevice::WindowDevice(ProgramClock& clock, WindowOpening opening)
    : shape_(opening.shape), clock_(clock), keep_place_(std::move(opening.keep)) {
    // SDL turns SIGINT and SIGTERM into a quit event, which ends the
    // program as closing the window does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    const char* renderer_asked = SDL_getenv("SDL_RENDER_DRIVER");
    const bool gpu = (renderer_asked == nullptr || *renderer_asked == '\0') && gpu_renders(open_video);
    if (std::string problem; !open_video(problem)) {
        std::fprintf(stderr, "kroupel: %s\n", quoted_for_terminal(problem).c_str());
        std::exit(1);
    }

    WindowSize size = opening_size(0, 0);
    SDL_Rect usable{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};
    if (opening.kept && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        kept_size_fits(opening.kept->width, opening.kept->height, usable.w, usable.h))
        size = WindowSize{opening.kept->width, opening.kept->height};
    windowed_size_ = size;
    window_ = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) fail("window");
    SDL_SetWindowMinimumSize(window_, PICTURE_WIDTH, PICTURE_HEIGHT);
    painter_ = make_window_painter(window_, shape_, gpu);
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    opened_at_us_ = monotonic_us();
    pointer_hides_at_us_ = opened_at_us_ + POINTER_REST_US;
    if (opening.kept && opening.kept->fullscreen) set_fullscreen(true);

    // Black until the program draws its first screen.
    painter_->paint_all(picture_);
    speaker_ = std::make_unique<Speaker>(clock_);
    pads_ = std::make_unique<WindowPads>();
    x_ = x_connection_of(window_);
    // On X the window sleeps on its own, and a signal must wake it there.
    if (x_.fd >= 0) catch_window_signals();
}

WindowDevice::~WindowDevice() {
    pads_.reset();
    speaker_.reset();
    close_window();
}

void WindowDevice::close_window() {
    release_window_signals();
    painter_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowDevice::WindowSize WindowDevice::opening_size(int frame_width, int frame_height) const {
    SDL_Rect usable{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};
    int scale = opening_scale(usable.w, usable.h, frame_width, frame_height);
    return WindowSize{PICTURE_WIDTH * scale, PICTURE_HEIGHT * scale};
}

void WindowDevice::allow_for_frame() {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool known = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                 (top != 0 || left != 0 || bottom != 0 || right != 0);
    if (!known) {
        // No window manager, or one that draws no frame.
        if (monotonic_us() - opened_at_us_ > FRAME_WAIT_US) frame_allowed_for_ = true;
        return;
    }
    frame_allowed_for_ = true;
    if (fullscreen()) return;
    WindowSize opened = opening_size(0, 0);
    WindowSize framed = opening_size(left + right, top + bottom);
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width != opened.width || height != opened.height) return;  // sized by the player meanwhile
    if (framed.width == opened.width && framed.height == opened.height) return;
    x_quiet_ = false;
    SDL_SetWindowSize(window_, framed.width, framed.height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool WindowDevice::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void WindowDevice::set_fullscreen(bool on) {
    if (on == fullscreen()) return;
    x_quiet_ = false;
    const bool bare = on_bare_x_server(window_);
    if (on && bare) {
        SDL_GetWindowPosition(window_, &windowed_place_.x, &windowed_place_.y);
        SDL_GetWindowSize(window_, &windowed_place_.w, &windowed_place_.h);
    }
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (bare) {
        // SDL only asks a window manager; with none the window would keep
        // its size while SDL takes it for the screen's.
        SDL_Rect place = windowed_place_;
        if (on && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &place) != 0)
            place = windowed_place_;
        place_x_window(window_, place);
    }
    // Hidden over the fullscreen picture; in a window, until it rests.
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    pointer_hides_at_us_ = on ? -1 : monotonic_us() + POINTER_REST_US;
    // Drawn whole at the new size now: on a bare X server no event says
    // that the size has changed, SDL having taken it for changed already.
    painter_->paint_all(picture_);
}

void WindowDevice::toggle_fullscreen() { set_fullscreen(!fullscreen()); }

void WindowDevice::present(const Screen& screen) {
    take_events();
    draw(screen);
}

void WindowDevice::draw(const Screen& screen) {
    latest_ = screen;
    PictureDamage damage = changes_.draw(screen, blink_phase_at(now_us()), picture_);
    if (damage.empty()) return;
    painter_->paint(picture_, damage);
    x_quiet_ = false;
}

void WindowDevice::take_events() {
    if (window_signal_came()) end_program(WINDOW_CLOSED_EXIT_CODE);
    if (events_may_have_come()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle_event(event);
        pumped_at_us_ = monotonic_us();
        x_quiet_ = false;
    }
    take_pad_repeats();
    if (!frame_allowed_for_) allow_for_frame();
    do_chores();
}

bool WindowDevice::events_may_have_come() {
    if (x_.fd < 0 || pads_->any()) return true;
    if (monotonic_us() - pumped_at_us_ >= PAD_LOOK_US) return true;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    return look_at_x(0);
}

bool WindowDevice::look_at_x(std::int64_t wait_us) {
    bool came = wait_for_x_events(x_, window_signal_fd(), wait_us, x_quiet_);
    x_quiet_ = !came;
    return came;
}

void WindowDevice::handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: end_program(WINDOW_CLOSED_EXIT_CODE); break;
        case SDL_WINDOWEVENT: on_window_event(event.window); break;
        case SDL_KEYDOWN: on_key_down(event.key); break;
        case SDL_TEXTINPUT: on_text_input(event.text); break;
        case SDL_MOUSEMOTION: on_pointer_moved(); break;
        default: take_pad_event(event); break;
    }
}

void WindowDevice::on_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!fullscreen()) windowed_size_ = WindowSize{event.data1, event.data2};
            painter_->paint_all(picture_);
            break;
        case SDL_WINDOWEVENT_EXPOSED: painter_->paint_all(picture_); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            sight_.minimise();
            follow_sight();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            sight_.restore();
            follow_sight();
            painter_->paint_all(picture_);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sight_.focus_gained();
            follow_sight();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            sight_.focus_lost();
            follow_sight();
            break;
        default: break;
    }
}

void WindowDevice::on_key_down(const SDL_KeyboardEvent& event) {
    const bool repeat = event.repeat != 0;
    last_key_repeated_ = repeat;
    WindowKey key = window_key(event.keysym.sym, event.keysym.mod);
    switch (key.action) {
        case WindowKey::Action::Codes:
            for (int i = 0; i < key.count; ++i) keys_.push_back(ArrivedCode{key.codes[i], repeat});
            break;
        case WindowKey::Action::ToggleFullscreen:
            if (!repeat) toggle_fullscreen();
            break;
        case WindowKey::Action::SaveScreenshot:
            if (!repeat) save_screenshot();
            break;
        case WindowKey::Action::EndProgram: end_program(WINDOW_CLOSED_EXIT_CODE); break;
        case WindowKey::Action::None: break;
    }
}

void WindowDevice::on_text_input(const SDL_TextInputEvent& event) {
    // The text of a key comes right after its key event, a repeat with a repeat.
    std::deque<std::uint8_t> codes;
    append_text_keys(event.text, codes);
    for (std::uint8_t code : codes) keys_.push_back(ArrivedCode{code, last_key_repeated_});
    last_key_repeated_ = false;
}

void WindowDevice::on_pointer_moved() {
    if (fullscreen()) return;
    SDL_ShowCursor(SDL_ENABLE);
    pointer_hides_at_us_ = monotonic_us() + POINTER_REST_US;
}

void WindowDevice::follow_sight() {
    bool still = sight_.stands_still();
    if (still == standing_still_) return;
    standing_still_ = still;
    if (still) {
        clock_.stand_still();
    } else {
        clock_.go_on();
        if (speaker_ && !clock_.standing_still()) speaker_->clock_went_on();
    }
}

std::int64_t WindowDevice::next_chore_us() const {
    std::int64_t next = title_back_at_us_;
    if (pointer_hides_at_us_ >= 0 && (next < 0 || pointer_hides_at_us_ < next)) next = pointer_hides_at_us_;
    return next;
}

void WindowDevice::do_chores() {
    std::int64_t now = monotonic_us();
    if (title_back_at_us_ >= 0 && now >= title_back_at_us_) {
        show_title(plain_title());
        title_back_at_us_ = -1;
    }
    if (pointer_hides_at_us_ >= 0 && now >= pointer_hides_at_us_) {
        x_quiet_ = false;
        SDL_ShowCursor(SDL_DISABLE);
        pointer_hides_at_us_ = -1;
    }
}

void WindowDevice::set_title(std::string_view title) {
    title_ = std::string(title);
    if (title_back_at_us_ < 0 && window_ != nullptr) show_title(plain_title());
}

void WindowDevice::show_title(const std::string& title) {
    x_quiet_ = false;
    SDL_SetWindowTitle(window_, title.c_str());
}

std::string WindowDevice::plain_title() const {
    return title_notice_.empty() ? title_ : title_ + " - " + title_notice_;
}

void WindowDevice::show_notice_in_title(const std::string& notice) {
    title_notice_ = title_notice_.empty() ? notice : title_notice_ + " / " + notice;
    if (title_back_at_us_ < 0 && window_ != nullptr) show_title(plain_title());
}

void WindowDevice::tell_in_title(const std::string& message) {
    show_title(title_ + " - " + message);
    title_back_at_us_ = monotonic_us() + TITLE_MESSAGE_US;
}

bool WindowDevice::take_pad_event(const SDL_Event& event) {
    std::vector<InputKey> keys;
    if (!pads_->handle_event(event, now_us(), keys)) return false;
    append_pad_keys(keys);
    return true;
}

void WindowDevice::take_pad_repeats() {
    std::vector<InputKey> keys;
    pads_->repeat_due(now_us(), keys);
    append_pad_keys(keys);
}

void WindowDevice::append_pad_keys(const std::vector<InputKey>& keys) {
    for (const InputKey& pad_key : keys) {
        const InputKey key = answering_key(pad_key, keys_read_);
        for (int i = 0; i < key.count; ++i) keys_.push_back(ArrivedCode{key.codes[i], key.repeat});
    }
}

void WindowDevice::save_screenshot() {
    // The picture as it shows now, in the current folder.
    tell_in_title(screenshot_message(kroupel::save_screenshot(picture_, ".")));
}

void WindowDevice::pump_keys(std::deque<ArrivedCode>& queue) {
    take_events();
    queue.insert(queue.end(), keys_.begin(), keys_.end());
    keys_.clear();
}

void WindowDevice::wait_for_input() { wait(-1, true); }

void WindowDevice::sleep_until_us(std::int64_t time_us) { wait(time_us, false); }

void WindowDevice::wait(std::int64_t time_us, bool until_key) {
    for (;;) {
        take_events();
        if (until_key && !keys_.empty()) return;
        std::int64_t now = now_us();
        if (time_us >= 0 && now >= time_us) return;
        if (changes_.phase_shows(blink_phase_at(now))) {
            draw(latest_);
            continue;
        }
        // While the clock stands still nothing on it comes nearer: only an
        // event (the window back) or a chore wakes the device.
        std::int64_t timeout_us = -1;
        if (!standing_still_) {
            timeout_us = time_us >= 0 ? time_us - now : -1;
            std::int64_t blink_us = changes_.next_change_us(now);
            if (blink_us >= 0 && (timeout_us < 0 || blink_us - now < timeout_us)) timeout_us = blink_us - now;
            // A held pad direction repeats at its own time.
            std::int64_t pad_us = pads_->next_repeat_us();
            if (pad_us >= 0 && (timeout_us < 0 || pad_us - now < timeout_us))
                timeout_us = std::max<std::int64_t>(0, pad_us - now);
        }
        if (std::int64_t chore = next_chore_us(); chore >= 0) {
            std::int64_t until_chore = std::max<std::int64_t>(0, chore - monotonic_us());
            if (timeout_us < 0 || until_chore < timeout_us) timeout_us = until_chore;
        }
        sleep_for_events(timeout_us);
    }
}

void WindowDevice::sleep_for_events(std::int64_t wait_us) {
    if (x_.fd >= 0) {
        // SDL looks for pads plugged in when it pumps its events, and
        // reads the pads that are there.
        std::int64_t look_us = pads_->any() ? PAD_READ_US
                                            : std::max<std::int64_t>(0, pumped_at_us_ + PAD_LOOK_US - monotonic_us());
        if (wait_us < 0 || look_us < wait_us) wait_us = look_us;
        look_at_x(wait_us);
        return;
    }
    SDL_Event event;
    bool got = false;
    if (wait_us < 0) {
        got = SDL_WaitEvent(&event) != 0;
    } else if (wait_us >= 1000) {
        got = SDL_WaitEventTimeout(&event, int(std::min<std::int64_t>(wait_us / 1000, INT_MAX))) != 0;
    } else {
        sleep_us(wait_us);
    }
    if (got) handle_event(event);
}

std::int64_t WindowDevice::now_us() { return clock_.now_us(); }

void WindowDevice::tone_start(unsigned hz, std::int64_t at_us) { speaker_->tone_start(hz, at_us); }

void WindowDevice::tone_stop(std::int64_t at_us) { speaker_->tone_stop(at_us); }

LocalTime WindowDevice::local_time() { return local_time_now(); }

void WindowDevice::end_program(int code) {
    if (keep_place_ && window_ != nullptr)
        keep_place_(WindowPlace{windowed_size_.width, windowed_size_.height, fullscreen()});
    pads_.reset();
    speaker_.reset();
    close_window();
    std::exit(code);
}

}  // namespace kroupel
