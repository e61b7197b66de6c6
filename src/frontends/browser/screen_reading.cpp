/*
 * Turns the screen's cells into UTF-8 lines and decides when the page should be told of them.
 * ScreenReading::follow builds the text on each call and compares it with the last one told, so
 * unchanged screens cost no announcement and changed ones are held to the reading period.
 */
#include "frontends/browser/screen_reading.h"

#include "console/cp437.h"
#include "console/utf8.h"

namespace kroupel {

namespace {

// In play: the score (row 2) and the status line (row 25).
constexpr int PLAY_ROWS[] = {2, 25};

void append_row(std::string& text, const Screen& screen, int row) {
    // Columns count from 1, so a blank row ends at 0 and still gives its newline.
    int end = SCREEN_COLUMNS;
    while (end >= 1 && (screen.at(end, row).ch == ' ' || screen.at(end, row).ch == 0)) --end;
    for (int column = 1; column <= end; ++column) {
        std::uint8_t ch = screen.at(column, row).ch;
        char bytes[4];
        // A cell never written (0) reads as a space.
        std::size_t length = encode_utf8(ch == 0 ? U' ' : CP437_TO_UNICODE[ch], bytes);
        text.append(bytes, length);
    }
    text += '\n';
}

}  // namespace

std::string screen_rows_text(const Screen& screen, bool playing) {
    std::string text;
    if (playing) {
        for (int row : PLAY_ROWS) append_row(text, screen, row);
    } else {
        for (int row = 1; row <= SCREEN_ROWS; ++row) append_row(text, screen, row);
    }
    return text;
}

std::optional<std::string> ScreenReading::follow(const Screen& screen, const KeysRead& keys, bool waiting,
                                                 std::int64_t now_us) {
    const bool playing = keys.reads(KeysRead::PLAYING);
    std::string text = screen_rows_text(screen, playing);
    if (told_once_ && text == told_) return std::nullopt;
    const bool due = !told_once_ || now_us - told_at_us_ >= READING_PERIOD_US || (waiting && !playing);
    // told_ stays as it was, so a later call finds the change again and tells the newest text:
    // told at 5,000,000 us, a change at 5,400,000 waits until 6,000,000 unless a key is awaited
    // outside play.
    if (!due) return std::nullopt;
    told_ = text;
    told_at_us_ = now_us;
    told_once_ = true;
    return text;
}

}  // namespace kroupel
