// The game on a web page: the program over the browser device.
#include <emscripten.h>

#include <cstdint>
#include <optional>

#include "console/console.h"
#include "frontends/browser/browser_device.h"
#include "frontends/browser/page_options.h"
#include "frontends/browser/page_replay.h"
#include "frontends/native/language_and_fields.h"
#include "frontends/page_store/page_store.h"
#include "frontends/picture/picture_fit.h"
#include "shell/program.h"
#include "state/run_state.h"
#include "store/kept_data.h"

// The address's search part (?lang=en&random), at most 255 bytes of it.
EM_JS(int, page_address_query, (char* buffer, int capacity), {
    return stringToUTF8(location.search, buffer, capacity);
});

namespace {

kroupel::BrowserDevice* page_device = nullptr;

// What the canvas shows, for the page's tests: 80x25 cells of character and
// attribute, then the cursor's column, row, first and last line, and the
// blink phase (text shown, cursor shown) the picture was drawn in.
std::uint8_t shown_cells[kroupel::SCREEN_COLUMNS * kroupel::SCREEN_ROWS * 2 + 6];

// Where the page's script puts the picture: x, y, width, height in device
// pixels, smoothed (0 or 1), and the whole multiple it is drawn at (shown as
// it is when sharp, smoothed to its place otherwise).
std::int32_t placement[6];

kroupel::LaunchOptions options_from_address() {
    char query[256] = {};
    page_address_query(query, sizeof query);
    return kroupel::page_options(query);
}

}  // namespace

// The picture's place on the page by the rule the window follows too.
extern "C" EMSCRIPTEN_KEEPALIVE const std::int32_t* kroupel_place_picture(int width, int height,
                                                                          int crt_shape) {
    kroupel::PictureFit fit = kroupel::fit_picture(
        width, height, std::nullopt,
        crt_shape ? kroupel::PictureShape::Crt4x3 : kroupel::PictureShape::SquareFilling);
    placement[0] = fit.rect.x;
    placement[1] = fit.rect.y;
    placement[2] = fit.rect.width;
    placement[3] = fit.rect.height;
    placement[4] = fit.smooth;
    placement[5] = fit.prescale;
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
    static kroupel::RunState state;
    static kroupel::PageStore store;
    state.store = &store;
    state.games = &store;
    kroupel::LaunchOptions options = options_from_address();
    kroupel::refuse_daily_and_random(options);
    kroupel::play_replay_from_address(device);
    kroupel::choose_language(state, options.language);
    kroupel::tell_on_page(store, &state.settings.language);
    kroupel::apply_language_and_fields(options, state);
    // The start line in the game's language.
    device.set_language(state.settings.language);
    device.wait_for_start();
    kroupel::Console console(device);
    kroupel::run_program(console, state);
}
