// The game on a web page: the program over the browser device.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>

#include "console/console.h"
#include "frontends/browser/browser_device.h"
#include "shell/program.h"
#include "state/run_state.h"

namespace {

kroupel::BrowserDevice* page_device = nullptr;

// What the canvas shows, for the page's tests: 80x25 cells of character and
// attribute, then the cursor's column, row, first and last line, and the
// blink phase (text shown, cursor shown) the picture was drawn in.
std::uint8_t shown_cells[kroupel::SCREEN_COLUMNS * kroupel::SCREEN_ROWS * 2 + 6];

// Where the page's script puts the picture: x, y, width, height in device
// pixels, smoothed (0 or 1), and the whole-number enlargement it is
// smoothed from in the 4:3 shape.
std::int32_t placement[6];

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const std::int32_t* kroupel_place_picture(int width, int height,
                                                                          int crt_shape) {
    using kroupel::PICTURE_HEIGHT;
    using kroupel::PICTURE_WIDTH;
    int scale = std::min(width / PICTURE_WIDTH, height / PICTURE_HEIGHT);
    int w = PICTURE_WIDTH * scale, h = PICTURE_HEIGHT * scale;
    bool smooth = scale < 1 || crt_shape;
    int prescale = std::max(1, scale);
    if (crt_shape) {
        if (width * 3 <= height * 4) { w = width; h = width * 3 / 4; }
        else { h = height; w = height * 4 / 3; }
        prescale = std::max({1, (w + PICTURE_WIDTH - 1) / PICTURE_WIDTH, (h + PICTURE_HEIGHT - 1) / PICTURE_HEIGHT});
    } else if (scale < 1) {
        if (long(width) * PICTURE_HEIGHT <= long(height) * PICTURE_WIDTH) { w = width; h = width * PICTURE_HEIGHT / PICTURE_WIDTH; }
        else { h = height; w = height * PICTURE_WIDTH / PICTURE_HEIGHT; }
    }
    placement[0] = (width - w) / 2;
    placement[1] = (height - h) / 2;
    placement[2] = w;
    placement[3] = h;
    placement[4] = smooth;
    placement[5] = prescale;
    return placement;
}

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* kroupel_shown_cells() {
    const kroupel::Screen& screen = page_device->shown_screen();
    std::size_t at = 0;
    for (const kroupel::Cell& cell : screen.cells) {
        shown_cells[at++] = cell.ch;
        shown_cells[at++] = cell.attribute;
    }
    shown_cells[at++] = static_cast<std::uint8_t>(screen.cursor_column);
    shown_cells[at++] = static_cast<std::uint8_t>(screen.cursor_row);
    shown_cells[at++] = screen.cursor_start_line;
    shown_cells[at++] = screen.cursor_end_line;
    shown_cells[at++] = page_device->shown_phase().text_shown;
    shown_cells[at++] = page_device->shown_phase().cursor_shown;
    return shown_cells;
}

int main() {
    static kroupel::BrowserDevice device;
    page_device = &device;
    device.wait_for_start();
    kroupel::Console console(device);
    static kroupel::RunState state;
    kroupel::run_program(console, state);
}
