#include "shell/instructions_screen.h"

#include <array>

#include "console/cursor_shapes.h"
#include "console/shared_routines.h"
#include "texts/texts.h"

namespace kroupel {

namespace {

// Where and in which colour each line of the page is typed, in this order.
// The menu names are padded to 13 cells in the texts.
struct LinePlace {
    int color;
    std::int16_t column;
    std::int16_t row;
};

constexpr std::array<LinePlace, INSTRUCTION_LINE_COUNT> INSTRUCTION_PLACES = {{
    {14, 28, 1},
    {3, 1, 3}, {3, 1, 4}, {3, 1, 5}, {3, 1, 6}, {3, 1, 7}, {3, 1, 8},
    {14, 28, 11},
    {12, 1, 13}, {3, 24, 13},
    {12, 1, 14}, {3, 24, 14}, {3, 24, 15},
    {12, 1, 16}, {3, 24, 16},
    {12, 1, 17}, {3, 24, 17},
    {12, 1, 18}, {3, 24, 18}, {3, 24, 19},
    {14, 28, 22},
    {10, 5, 23},
}};

// Types the whole page; false when ESC cut it short.
bool type_page(Console& console, RunState& state, const Texts& texts) {
    for (std::size_t i = 0; i < INSTRUCTION_PLACES.size(); ++i) {
        const LinePlace& place = INSTRUCTION_PLACES[i];
        console.set_text_color(place.color);
        state.typewriter = {texts.instruction_lines[i], place.column, place.row, true};
        type_text(console, state.settings.sound_off, state.typewriter);
        if (state.typewriter.type_skip) return false;
    }
    return true;
}

}  // namespace

void instructions_screen(Console& console, RunState& state) {
    const Texts& texts = texts_for(state.settings.language);
    console.clear_screen();
    set_cursor_shape(console, CURSOR_BLOCK);
    console.set_text_color(143);
    console.move_cursor(1, 1);
    console.write_text(texts.instructions_back);

    if (type_page(console, state, texts)) {
        set_cursor_shape(console, CURSOR_HIDDEN);
        console.set_text_color(143);
        console.move_cursor(25, 25);
        console.write_text(texts.back_to_menu_prompt);
        // The key that ends the wait stays pending for the main loop.
        wait_for_key(console, state.settings.sound_off);
    }

    state.typewriter.type_skip = false;
    set_cursor_shape(console, CURSOR_HIDDEN);
    console.tone_stop();
}

}  // namespace kroupel
