// What a front end must redraw to keep its picture of the screen true, and
// when it must wake up for that without being asked: the cells that
// changed, the cells a blink phase changes where that shows, and the
// cursor's cells when it moves, blinks or changes shape. The window and the
// page both draw through it, so they redraw and wake alike.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen.h"
#include "frontends/picture/picture.h"

namespace kroupel {

// The cells drawn on one row: columns first..last (1..80); 0 when none.
struct RowSpan {
    int first_column = 0;
    int last_column = 0;
    bool empty() const { return first_column == 0; }
};

struct PictureDamage {
    std::array<RowSpan, SCREEN_ROWS> rows{};  // rows[0] is row 1
    bool empty() const;
};

// A cell whose picture differs between the two phases of the text's blink.
bool blinks_visibly(const Cell& cell);

class PictureChanges {
public:
    // Draws into picture what differs between the screen at the phase and
    // what was drawn last (everything the first time), and remembers it.
    PictureDamage draw(const Screen& screen, BlinkPhase phase, Picture& picture);
    // When the picture drawn last next changes by itself after time_us: the
    // next change of a blink cycle that shows (the cursor's, or only the
    // text's when no cursor shows); -1 when nothing on it blinks.
    std::int64_t next_change_us(std::int64_t time_us) const;
    // Whether the phase differs from the drawn one where it shows.
    bool phase_shows(BlinkPhase phase) const;

    bool drawn() const { return drawn_; }
    const Screen& shown() const { return shown_; }
    BlinkPhase shown_phase() const { return phase_; }

private:
    bool cursor_shows(const Screen& screen) const;

    Screen shown_;
    BlinkPhase phase_;
    bool drawn_ = false;
    bool text_blinks_ = false;  // some cell drawn last blinks visibly
};

}  // namespace kroupel
