#include "frontends/browser/page_input.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "console/cp437.h"
#include "frontends/input/input_key.h"
#include "frontends/input/pad_keys.h"
#include "frontends/input/swipe_keys.h"

EM_JS(void, page_taking_text, (int taking), {
    kroupelTouch.takingText(taking !== 0);
});

EM_JS(void, page_text_taken, (const char32_t* characters, int count), {
    kroupelTouch.textTaken(String.fromCodePoint(...HEAPU32.subarray(characters >> 2, (characters >> 2) + count)));
});

namespace kroupel {

namespace {

// The Gamepad API's pads by their index; a few at most.
constexpr int PAGE_PADS = 8;
PadState pads[PAGE_PADS];
std::deque<InputKey> arrived;
bool taking_text = false;
// Where the cursor stood when the page began to take text; row 0: not yet seen.
int text_row = 0;
int text_column = 0;
KeysRead screen_reads;

int queue(const std::vector<InputKey>& keys) {
    arrived.insert(arrived.end(), keys.begin(), keys.end());
    return int(keys.size());
}

}  // namespace

void take_page_input(std::deque<ArrivedCode>& queue) {
    for (const InputKey& key : arrived)
        for (int i = 0; i < key.count; ++i) queue.push_back(ArrivedCode{key.codes[i], key.repeat});
    arrived.clear();
}

void tell_page_keys_read(const KeysRead& keys) { screen_reads = keys; }

void tell_page_taking_text(bool taking) {
    if (taking == taking_text) return;
    taking_text = taking;
    text_row = 0;
    page_taking_text(taking ? 1 : 0);
}

void tell_page_text_taken(const Screen& screen) {
    if (!taking_text) return;
    if (text_row == 0) {
        text_row = screen.cursor_row;
        text_column = screen.cursor_column;
    }
    // The cursor gone to another row or left of the start: the field stays.
    if (screen.cursor_row != text_row || screen.cursor_column < text_column) return;
    char32_t taken[SCREEN_COLUMNS];
    int count = 0;
    for (int column = text_column; column < screen.cursor_column; ++column)
        taken[count++] = CP437_TO_UNICODE[screen.at(column, text_row).ch];
    page_text_taken(taken, count);
}

}  // namespace kroupel

// A finger moved by dx, dy CSS pixels on the picture: the number of keys
// it gave (0 or 1).
extern "C" EMSCRIPTEN_KEEPALIVE int kroupel_swipe(double dx, double dy) {
    kroupel::InputKey key = kroupel::swipe_key(dx, dy);
    if (key.count == 0) return 0;
    return kroupel::queue({key});
}

// A pad's state as the Gamepad API reads it in one frame: a bit per button
// of the standard layout that is down, the left stick, and the program's
// clock. Gives the number of keys it made, the due repeats included.
extern "C" EMSCRIPTEN_KEEPALIVE int kroupel_pad(int pad, std::uint32_t buttons, double x, double y,
                                                double now_ms) {
    if (pad < 0 || pad >= kroupel::PAGE_PADS) return 0;
    kroupel::PadState& state = kroupel::pads[pad];
    auto now_us = std::int64_t(now_ms * 1000.0);
    std::vector<kroupel::InputKey> keys;
    state.repeat_due(now_us, keys);
    state.frame(buttons, x, y, now_us, keys);
    for (kroupel::InputKey& key : keys) key = kroupel::answering_key(key, kroupel::screen_reads);
    return kroupel::queue(keys);
}

// The pad has been unplugged.
extern "C" EMSCRIPTEN_KEEPALIVE void kroupel_pad_gone(int pad) {
    if (pad >= 0 && pad < kroupel::PAGE_PADS) kroupel::pads[pad].release_all();
}
