#include "browser_device.h"

#include <emscripten.h>

#include <cmath>
#include <string>

#include "browser_keys.h"
#include "page_input.h"
#include "console/cp437.h"
#include "console/text_attribute.h"
#include "frontends/input/pad_keys.h"
#include "frontends/host_clock/host_clock.h"

// The page's side of the device lives in index.html (window.kroupelPage):
// the canvas, the key queue, the audio context, the program's clock (which
// stands still while the page is out of sight) and the start key.

// The oldest key's `key` value into buffer, and whether it is a repeat of a
// held key; -1 when there is none.
EM_JS(int, page_take_key, (char* buffer, int capacity, int* repeat), {
    const key = kroupelPage.takeKey();
    if (key === null) return -1;
    HEAP32[repeat >> 2] = key.repeat ? 1 : 0;
    return stringToUTF8(key.key, buffer, capacity);
});

EM_ASYNC_JS(void, page_wait_for_key, (double timeout_ms), {
    await kroupelPage.waitForKey(timeout_ms);
});

EM_JS(double, page_now_ms, (), {
    return kroupelPage.programNowMs();
});

EM_ASYNC_JS(void, page_sleep, (double ms), {
    await kroupelPage.sleep(ms);
});

EM_JS(void, page_take_key_names, (const char* names), {
    kroupelPage.takeKeyNames(UTF8ToString(names));
});

EM_JS(void, page_place_picture, (), {
    kroupelPage.placePicture();
});

EM_ASYNC_JS(void, page_wait_for_start, (), {
    await kroupelPage.waitForStart();
});

EM_ASYNC_JS(void, page_halt, (), {
    await new Promise(() => {});
});

EM_JS(void, page_put_picture, (const void* rgba, int x, int y, int width, int height), {
    kroupelPage.putPicture(HEAPU8, rgba, x, y, width, height);
});

EM_JS(void, page_tone_start, (unsigned hz, double at_ms), {
    kroupelPage.toneStart(hz, at_ms);
});

EM_JS(void, page_tone_stop, (double at_ms), {
    kroupelPage.toneStop(at_ms);
});

EM_JS(void, page_ended, (int code), {
    kroupelPage.ended(code);
});

EM_JS(void, page_keys_read, (const char* names), {
    kroupelTouch.keysRead(UTF8ToString(names));
});

EM_JS(void, page_screen_text, (const char* text), {
    kroupelPage.screenText(UTF8ToString(text));
});

EM_JS(void, page_language, (const char* code), {
    kroupelPage.setLanguage(UTF8ToString(code));
});

EM_JS(void, page_repeat_rule, (double delay_ms, double period_ms), {
    kroupelTouch.repeatRule(delay_ms, period_ms);
});

namespace kroupel {

namespace {

// The canvas takes bytes R, G, B, A; a Pixel is 0xAARRGGBB.
std::uint32_t canvas_pixel(Pixel pixel) {
    return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

double us_to_ms(std::int64_t time_us) { return double(time_us) / 1000.0; }

// The page's own lines, in its two languages (code page 437).
struct PageLines {
    std::string_view start, ended;
};
constexpr auto CZECH_START = "Stiskni klávesu nebo klepni na obrazovku"_cp;
constexpr auto CZECH_ENDED = "Konec hry. Novou hru spustí obnovení stránky."_cp;
constexpr auto ENGLISH_START = "Press any key or tap the screen to start"_cp;
constexpr auto ENGLISH_ENDED = "The game has ended. Reload the page to play it again."_cp;
const PageLines CZECH_LINES{CZECH_START.view(), CZECH_ENDED.view()};
const PageLines ENGLISH_LINES{ENGLISH_START.view(), ENGLISH_ENDED.view()};
const PageLines& page_lines(Language language) {
    return language == Language::english ? ENGLISH_LINES : CZECH_LINES;
}

// The keys the screen reads by the names the page's keys have, a space
// between them: "any" where any key will do, "text" for typed text, "play"
// in play.
std::string key_names(const KeysRead& keys) {
    std::string names;
    auto add = [&](std::string_view name) {
        if (!names.empty()) names += ' ';
        names += name;
    };
    if (keys.reads(KeysRead::ANY_KEY)) add("any");
    if (keys.reads(KeysRead::TEXT)) add("text");
    if (keys.reads(KeysRead::PLAYING)) add("play");
    if (keys.reads(KeysRead::LEFT_RIGHT)) add("ArrowLeft"), add("ArrowRight");
    if (keys.reads(KeysRead::UP_DOWN)) add("ArrowUp"), add("ArrowDown");
    if (keys.reads(KeysRead::ENTER)) add("Enter");
    if (keys.reads(KeysRead::ESC)) add("Escape");
    for (char letter : keys.letter_list()) add(std::string_view(&letter, 1));
    return names;
}

}  // namespace

BrowserDevice::BrowserDevice() : rgba_(std::size_t(PICTURE_WIDTH) * PICTURE_HEIGHT) {
    page_take_key_names(page_key_names().c_str());
    page_repeat_rule(double(PAD_REPEAT_DELAY_US) / 1000.0, double(PAD_REPEAT_PERIOD_US) / 1000.0);
    page_place_picture();
}

void BrowserDevice::draw(const Screen& screen, BlinkPhase phase) {
    PictureDamage damage = changes_.draw(screen, phase, picture_);
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        // Each row's changed cells go to the canvas as one span, from the
        // first to the last of them.
        const RowSpan& span = damage.rows[std::size_t(row - 1)];
        if (span.empty()) continue;
        int left = (span.first_column - 1) * CELL_WIDTH, top = (row - 1) * CELL_HEIGHT;
        int width = (span.last_column - span.first_column + 1) * CELL_WIDTH;
        for (int y = top; y < top + CELL_HEIGHT; ++y) {
            std::size_t at = std::size_t(y) * PICTURE_WIDTH + std::size_t(left);
            for (int x = 0; x < width; ++x, ++at) rgba_[at] = canvas_pixel(picture_.pixels[at]);
        }
        page_put_picture(rgba_.data(), left, top, width, CELL_HEIGHT);
    }
}

// The cells are drawn only when the thread is about to go back to the
// browser, which shows the canvas only then anyway: the time the drawing
// takes falls into the sleep, so the delay that the program began before it
// keeps its length, and with it a tone.
void BrowserDevice::present(const Screen& screen) {
    pending_ = screen;
    drawing_pending_ = true;
}

void BrowserDevice::draw_pending() {
    if (!drawing_pending_) return;
    drawing_pending_ = false;
    draw(pending_, blink_phase_at(now_us()));
}

void BrowserDevice::follow_blink() {
    BlinkPhase phase = blink_phase_at(now_us());
    if (!changes_.phase_shows(phase)) return;
    Screen screen = changes_.shown();
    draw(screen, phase);
}

void BrowserDevice::pump_keys(std::deque<ArrivedCode>& queue) {
    char key[32];
    int repeat = 0;
    while (page_take_key(key, sizeof key, &repeat) >= 0)
        for (std::uint8_t code : dos_codes_for_key(key)) queue.emplace_back(code, repeat != 0);
    take_page_input(queue);  // swipes and gamepads
}

void BrowserDevice::keys_read(const KeysRead& keys) {
    keys_read_ = keys;
    tell_page_keys_read(keys);
    page_keys_read(key_names(keys).c_str());
}

void BrowserDevice::set_language(Language language) {
    language_ = language;
    page_language(language == Language::english ? "en" : "cs");
}

void BrowserDevice::tell_reading(bool waiting) {
    if (std::optional<std::string> text = reading_.follow(changes_.shown(), keys_read_, waiting, now_us()))
        page_screen_text(text->c_str());
}

void BrowserDevice::wait_for_input() {
    draw_pending();
    tell_reading(true);
    tell_page_taking_text(changes_.shown().cursor_look() != CursorLook::Hidden);
    tell_page_text_taken(changes_.shown());
    std::int64_t now = now_us();
    std::int64_t change = changes_.next_change_us(now);
    // Woken for the next blink too, to draw it; the console then looks for
    // keys and waits again.
    page_wait_for_key(change < 0 ? -1.0 : std::ceil(us_to_ms(change - now)));
    follow_blink();
}

std::int64_t BrowserDevice::now_us() { return std::int64_t(page_now_ms() * 1000.0); }

void BrowserDevice::sleep_until_us(std::int64_t time_us) {
    draw_pending();
    tell_reading(false);
    tell_page_taking_text(false);
    for (;;) {
        std::int64_t now = now_us();
        if (now >= time_us) return;
        std::int64_t until = time_us;
        std::int64_t change = changes_.next_change_us(now);
        if (change >= 0 && change < until) until = change;
        // Whole milliseconds, rounded up: a delay never ends early. Out of
        // sight the sleep lasts until the page shows again.
        page_sleep(double((until - now + 999) / 1000));
        follow_blink();
    }
}

void BrowserDevice::tone_start(unsigned hz, std::int64_t at_us) { page_tone_start(hz, us_to_ms(at_us)); }

void BrowserDevice::tone_stop(std::int64_t at_us) { page_tone_stop(us_to_ms(at_us)); }

// Read as the native front ends read it; the browser's C library takes the
// time zone from the page's.
LocalTime BrowserDevice::local_time() { return local_time_now(); }

EM_JS(void, page_set_title, (const char* title), { document.title = UTF8ToString(title); });

void BrowserDevice::set_title(std::string_view title) { page_set_title(std::string(title).c_str()); }

void BrowserDevice::show_line(std::string_view text) {
    Screen screen;
    screen.cursor_start_line = 0x20;  // hidden
    int column = (SCREEN_COLUMNS - int(text.size())) / 2 + 1;
    for (char ch : text) screen.at(column++, 13).ch = static_cast<std::uint8_t>(ch);
    present(screen);
    draw_pending();
    tell_reading(true);
}

void BrowserDevice::wait_for_start() {
    show_line(page_lines(language_).start);
    page_wait_for_start();
}

void BrowserDevice::end_program(int code) {
    page_tone_stop(us_to_ms(now_us()));
    show_line(page_lines(language_).ended);
    page_ended(code);
    // Nothing runs any more; the page stays as it is.
    for (;;) page_halt();
}

}  // namespace kroupel
