/*
 * Keeps a picture in step with the screen by comparing each new screen and blink phase with the
 * copy kept from the last draw, and redrawing only cells that look different. That copy answers
 * the timing questions too: one call tells when a visible blink next turns, another whether a
 * given phase already differs from the drawn one. Both therefore speak of the last draw, not of
 * later changes to the screen.
 */
#include "frontends/picture/picture_changes.h"

#include <algorithm>

#include "console/text_attribute.h"

namespace kroupel {

bool PictureDamage::empty() const {
    return std::all_of(rows.begin(), rows.end(), [](const RowSpan& span) { return span.empty(); });
}

// Tells whether hiding the foreground would alter any pixel: a space, whose glyph has no set bits,
// or a glyph in its own background colour looks alike in both phases and needs no redraw.
bool blinks_visibly(const Cell& cell) {
    if (!blinks(cell.attribute) || foreground_of(cell.attribute) == background_of(cell.attribute))
        return false;
    const std::uint8_t* glyph = font_glyph(cell.ch);
    return std::any_of(glyph, glyph + CELL_HEIGHT, [](std::uint8_t bits) { return bits != 0; });
}

bool PictureChanges::cursor_shows(const Screen& screen) const {
    if (screen.cursor_look() == CursorLook::Hidden) return false;
    // Drawn in the foreground colour over the cell: on its own background
    // it cannot be seen.
    const Cell& cell = screen.at(screen.cursor_column, screen.cursor_row);
    return foreground_of(cell.attribute) != background_of(cell.attribute);
}

PictureDamage PictureChanges::draw(const Screen& screen, BlinkPhase phase, Picture& picture) {
    PictureDamage damage;
    bool text_turned = phase.text_shown != phase_.text_shown;
    // The old cursor counts as well as the new one: when it has just been hidden, its cell must
    // still be drawn once more to erase it.
    bool cursor_seen = cursor_shows(screen) || (drawn_ && cursor_shows(shown_));
    // A hidden cursor moves about a lot (the game reads cells through it)
    // and changes nothing on the picture.
    bool cursor_changed =
        !drawn_ || (cursor_seen && (phase.cursor_shown != phase_.cursor_shown ||
                                    screen.cursor_column != shown_.cursor_column ||
                                    screen.cursor_row != shown_.cursor_row ||
                                    screen.cursor_look() != shown_.cursor_look()));
    auto mark = [&](int column, int row) {
        draw_picture_cell(screen, column, row, phase, picture);
        RowSpan& span = damage.rows[std::size_t(row - 1)];
        // Emptiness is tested first because the 0 of an empty span is below every column. Marking
        // columns 5 and 40 gives 5..40, unchanged cells between included.
        if (span.empty() || column < span.first_column) span.first_column = column;
        span.last_column = std::max(span.last_column, column);
    };
    bool text_blinks = false;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell& cell = screen.at(column, row);
            bool visible_blink = blinks_visibly(cell);
            // Gathered over all cells, not just the redrawn ones, since an unchanged cell can
            // still blink later.
            text_blinks = text_blinks || visible_blink;
            if (!drawn_ || cell != shown_.at(column, row) || (text_turned && visible_blink)) mark(column, row);
        }
    }
    if (cursor_changed) {
        // The cell the cursor left, and the one it is in now.
        if (drawn_) mark(shown_.cursor_column, shown_.cursor_row);
        mark(screen.cursor_column, screen.cursor_row);
    }
    // Replaced only now, because the comparisons above need the previous screen and phase.
    shown_ = screen;
    phase_ = phase;
    drawn_ = true;
    text_blinks_ = text_blinks;
    return damage;
}

bool PictureChanges::phase_shows(BlinkPhase phase) const {
    if (!drawn_) return false;
    return (text_blinks_ && phase.text_shown != phase_.text_shown) ||
           (cursor_shows(shown_) && phase.cursor_shown != phase_.cursor_shown);
}

std::int64_t PictureChanges::next_change_us(std::int64_t time_us) const {
    if (!drawn_) return -1;
    bool cursor = cursor_shows(shown_);
    if (!text_blinks_ && !cursor) return -1;
    // Blinking text alone needs no wake-up for the cursor's faster cycle.
    BlinkPhase now = blink_phase_at(time_us);
    // Steps from change to change until one shows. With blinking text alone, starting at time 0,
    // the cursor's change at frame 8 is passed over and the text's at frame 16 returned.
    for (std::int64_t t = time_us;;) {
        t = next_blink_change_us(t);
        BlinkPhase next = blink_phase_at(t);
        if ((text_blinks_ && next.text_shown != now.text_shown) ||
            (cursor && next.cursor_shown != now.cursor_shown))
            return t;
    }
}

}  // namespace kroupel
