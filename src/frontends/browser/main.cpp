// The game on a web page: the program over the browser device.
#include <emscripten.h>

#include <cstdint>
#include <optional>

#include "console/console.h"
#include "frontends/browser/browser_device.h"
#include "frontends/browser/page_replay.h"
#include "frontends/page_store/page_store.h"
#include "frontends/picture/picture_fit.h"
#include "startup/page_address.h"
#include "startup/start_up.h"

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

kroupel::PageAddress read_address() {
    char query[256] = {};
    page_address_query(query, sizeof query);
    return kroupel::read_page_address(query);
}

// The run, made before the device (whose clock is the run's).
kroupel::Run run;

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

// The page's script tells what it sees; the answer is whether the program's
// time stands still now.
extern "C" EMSCRIPTEN_KEEPALIVE int kroupel_sight(int sight) {
    return page_device && page_device->sight_changed(static_cast<kroupel::PageSight>(sight)) ? 1 : 0;
}

// The page holds the program's time still while a question of its own
// blocks its thread (1), and lets it go on after (0); the answer is whether
// it stands still now.
extern "C" EMSCRIPTEN_KEEPALIVE int kroupel_hold_still(int on) {
    if (on)
        run.clock.stand_still();
    else
        run.clock.go_on();
    return run.clock.standing_still() ? 1 : 0;
}

// The program's clock, for the page's own timers and its gamepads.
extern "C" EMSCRIPTEN_KEEPALIVE double kroupel_program_now_ms() {
    return double(run.clock.now_us()) / 1000.0;
}

int main() {
    static kroupel::BrowserDevice device(run.clock);
    page_device = &device;
    device.watch_sight();
    const kroupel::PageAddress address = read_address();
    device.show_notice(address.notice);
    kroupel::refuse_daily_and_random(address.options);
    kroupel::play_replay_from_address(device);
    static kroupel::PageStore store;
    kroupel::prepare_run(run, address.options, &store);
    run.state.games = &store;
    // What could not be kept, below the picture in the game's language.
    kroupel::tell_on_page(store, &run.state.settings.language);
    // The start line in the game's language.
    device.set_language(run.state.settings.language);
    device.wait_for_start();
    kroupel::play_run(run, device);
}
