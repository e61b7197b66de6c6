#include "frontends/window/window_device.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "frontends/host_clock/host_clock.h"
#include "frontends/window/picture_placement.h"
#include "frontends/window/screenshot_file.h"
#include "frontends/window/window_keys.h"

namespace kroupel {

namespace {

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
    std::fprintf(stderr, "kroupel: cannot open a window (%s): %s\n", what, SDL_GetError());
    std::exit(1);
}

// A cell whose picture differs between the two blink phases.
bool blinks_visibly(const Cell& cell) {
    if (!blinks(cell.attribute) || foreground_of(cell.attribute) == background_of(cell.attribute))
        return false;
    const std::uint8_t* glyph = font_glyph(cell.ch);
    for (int y = 0; y < CELL_HEIGHT; ++y)
        if (glyph[y] != 0) return true;
    return false;
}

}  // namespace

WindowDevice::WindowDevice() {
    // SDL turns SIGINT and SIGTERM into a quit event, which ends the
    // program as closing the window does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("video");

    SDL_Rect usable{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};
    int scale = whole_scale_fitting(usable.w, usable.h);
    window_ = SDL_CreateWindow("Kroupel TOBLI", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               PICTURE_WIDTH * scale, PICTURE_HEIGHT * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) fail("window");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) fail("renderer");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 PICTURE_WIDTH, PICTURE_HEIGHT);
    if (texture_ == nullptr) fail("texture");
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_StartTextInput();

    // Black until the program draws its first screen.
    SDL_UpdateTexture(texture_, nullptr, picture_.pixels.data(), PICTURE_WIDTH * int(sizeof(Pixel)));
    show();
    speaker_ = std::make_unique<Speaker>(clock_);
    pads_ = std::make_unique<WindowPads>();
}

WindowDevice::~WindowDevice() {
    pads_.reset();
    speaker_.reset();
    close_window();
}

void WindowDevice::close_window() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowDevice::present(const Screen& screen) {
    take_events();
    draw(screen);
}

void WindowDevice::draw(const Screen& screen) {
    BlinkPhase phase = blink_phase_at(now_us());
    bool text_turned = phase.text_shown != phase_.text_shown;
    bool cursor_turned =
        phase.cursor_shown != phase_.cursor_shown && screen.cursor_look() != CursorLook::Hidden;
    bool cursor_changed = !has_shown_ || cursor_turned || screen.cursor_column != shown_.cursor_column ||
                          screen.cursor_row != shown_.cursor_row ||
                          screen.cursor_look() != shown_.cursor_look();

    int left = SCREEN_COLUMNS + 1, right = 0, top = SCREEN_ROWS + 1, bottom = 0;
    auto redraw = [&](int column, int row) {
        draw_picture_cell(screen, column, row, phase, picture_);
        left = std::min(left, column);
        right = std::max(right, column);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    };
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell& cell = screen.at(column, row);
            if (!has_shown_ || !(cell == shown_.at(column, row)) ||
                (text_turned && blinks(cell.attribute)))
                redraw(column, row);
        }
    }
    if (cursor_changed) {
        // The cell the cursor left, and the one it is in now.
        if (has_shown_) redraw(shown_.cursor_column, shown_.cursor_row);
        redraw(screen.cursor_column, screen.cursor_row);
    }
    shown_ = screen;
    has_shown_ = true;
    phase_ = phase;
    if (right == 0) return;

    SDL_Rect rect{(left - 1) * CELL_WIDTH, (top - 1) * CELL_HEIGHT, (right - left + 1) * CELL_WIDTH,
                  (bottom - top + 1) * CELL_HEIGHT};
    const Pixel* first = picture_.pixels.data() + std::size_t(rect.y) * PICTURE_WIDTH + rect.x;
    SDL_UpdateTexture(texture_, &rect, first, PICTURE_WIDTH * int(sizeof(Pixel)));
    show();
}

void WindowDevice::show() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    PixelRect place = letterbox(width, height);
    SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

bool WindowDevice::anything_blinks() const {
    if (!has_shown_) return false;
    if (shown_.cursor_look() != CursorLook::Hidden) return true;
    return std::any_of(shown_.cells.begin(), shown_.cells.end(), blinks_visibly);
}

void WindowDevice::take_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
    take_pad_repeats();
}

void WindowDevice::handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: end_program(WINDOW_CLOSED_EXIT_CODE); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                show();
            break;
        case SDL_KEYDOWN: {
            WindowKey key = window_key(event.key.keysym.sym, event.key.keysym.mod);
            switch (key.action) {
                case WindowKey::Action::Codes:
                    keys_.insert(keys_.end(), key.codes, key.codes + key.count);
                    break;
                case WindowKey::Action::ToggleFullscreen:
                    if (!event.key.repeat) toggle_fullscreen();
                    break;
                case WindowKey::Action::SaveScreenshot:
                    if (!event.key.repeat) save_screenshot();
                    break;
                case WindowKey::Action::EndProgram: end_program(WINDOW_CLOSED_EXIT_CODE); break;
                case WindowKey::Action::None: break;
            }
            break;
        }
        case SDL_TEXTINPUT: append_text_keys(event.text.text, keys_); break;
        default: take_pad_event(event); break;
    }
}

bool WindowDevice::take_pad_event(const SDL_Event& event) {
    std::vector<InputKey> keys;
    if (!pads_->handle_event(event, now_us(), keys)) return false;
    for (const InputKey& key : keys) keys_.insert(keys_.end(), key.codes, key.codes + key.count);
    return true;
}

void WindowDevice::take_pad_repeats() {
    std::vector<InputKey> keys;
    pads_->repeat_due(now_us(), keys);
    for (const InputKey& key : keys) keys_.insert(keys_.end(), key.codes, key.codes + key.count);
}

void WindowDevice::toggle_fullscreen() {
    bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    show();
}

void WindowDevice::save_screenshot() {
    // The picture as it shows now, in the current folder; a failure (a
    // read-only folder) costs the player nothing but the file.
    kroupel::save_screenshot(picture_, ".");
}

void WindowDevice::pump_keys(std::deque<std::uint8_t>& queue) {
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
        if (anything_blinks() && blink_phase_at(now) != phase_) {
            draw(shown_);
            continue;
        }
        std::int64_t wake_us = time_us;
        std::int64_t pad_repeat_us = pads_->next_repeat_us();
        if (pad_repeat_us >= 0) wake_us = wake_us < 0 ? pad_repeat_us : std::min(wake_us, pad_repeat_us);
        if (anything_blinks()) {
            std::int64_t blink_us = next_blink_change_us(now);
            wake_us = wake_us < 0 ? blink_us : std::min(wake_us, blink_us);
        }
        SDL_Event event;
        bool got = false;
        if (wake_us < 0) {
            got = SDL_WaitEvent(&event) != 0;
        } else if (wake_us - now >= 1000) {
            std::int64_t ms = std::min<std::int64_t>((wake_us - now) / 1000, INT_MAX);
            got = SDL_WaitEventTimeout(&event, int(ms)) != 0;
        } else {
            sleep_us(wake_us - now);
        }
        if (got) handle_event(event);
    }
}

std::int64_t WindowDevice::now_us() { return clock_.now_us(); }

void WindowDevice::tone_start(unsigned hz, std::int64_t at_us) { speaker_->tone_start(hz, at_us); }

void WindowDevice::tone_stop(std::int64_t at_us) { speaker_->tone_stop(at_us); }

LocalTime WindowDevice::local_time() { return local_time_now(); }

void WindowDevice::end_program(int code) {
    pads_.reset();
    speaker_.reset();
    close_window();
    std::exit(code);
}

}  // namespace kroupel
