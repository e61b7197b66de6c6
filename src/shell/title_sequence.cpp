#include "shell/title_sequence.h"

#include <cstdint>

#include "console/cp437.h"
#include "console/cursor_shapes.h"
#include "console/shared_routines.h"
#include "shell/title_banner.h"

namespace kroupel {

namespace {

constexpr int SLIDE_STEPS = 80;
constexpr std::uint16_t SLIDE_FIRST_HZ = 400;
constexpr std::uint16_t SLIDE_HZ_RISE = 3;
constexpr unsigned SLIDE_STEP_MS = 30;

// One step of the slide: k cells of every banner row on screen. Odd rows come
// out of the left edge (their last k cells), even rows out of the right edge
// (their first k cells); each write covers the shorter one before it.
void draw_slide_step(Console& console, int k) {
    const auto count = static_cast<std::size_t>(k);
    for (int p = 1; p <= 4; ++p) {
        std::string_view odd = TITLE_BANNER[static_cast<std::size_t>(2 * p - 1)].view();
        console.move_cursor(1, 8 + 2 * p);
        console.write_text(odd.substr(odd.size() - count));
        std::string_view even = TITLE_BANNER[static_cast<std::size_t>(2 * p)].view();
        console.move_cursor(81 - k, 9 + 2 * p);
        console.write_text(even.substr(0, count));
    }
}

}  // namespace

void title_sequence(Console& console, const Texts& texts) {
    console.clear_screen();
    console.set_text_attribute(GREEN_ON_BLACK);
    set_cursor_shape(console, CURSOR_HIDDEN);
    console.set_text_color(15);
    console.move_cursor(32, 6);
    console.write_text(texts.presenter);
    console.set_text_color(10);
    console.move_cursor(32, 5);
    console.write_text("*******************"_cp);
    console.move_cursor(32, 7);
    console.write_text("*******************"_cp);

    // The settings are not set yet: the slide always sounds.
    std::uint16_t tone = SLIDE_FIRST_HZ;
    console.set_text_color(14);
    for (int k = 1; k <= SLIDE_STEPS; ++k) {
        draw_slide_step(console, k);
        console.tone_start(tone);
        console.delay_ms(SLIDE_STEP_MS);
        console.tone_stop();
        tone = static_cast<std::uint16_t>(tone + SLIDE_HZ_RISE);
    }

    console.move_cursor(37, 19);
    console.write_text(texts.version);
    console.set_text_color(143);
    console.move_cursor(30, 25);
    console.write_text(texts.title_prompt);
    console.set_text_color(10);
    play_melody_until_key(console);
}

}  // namespace kroupel
