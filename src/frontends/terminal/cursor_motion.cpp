#include "frontends/terminal/cursor_motion.h"

#include <optional>

#include "frontends/terminal/terminal_string.h"

namespace kroupel {

namespace {

std::optional<std::string> with_number(const char* format, int number) {
    return expand_terminal_string(format, {number});
}

std::optional<std::string> repeated(const char* one, int count) {
    if (one == nullptr) return std::nullopt;
    std::string text;
    for (int i = 0; i < count; ++i) text += one;
    return text;
}

void keep_shorter(std::optional<std::string>& best, std::optional<std::string> candidate) {
    if (candidate && (!best || candidate->size() < best->size())) best = std::move(candidate);
}

// Along one axis: the absolute form, the counted form or the single steps.
std::optional<std::string> along(int distance, int to, const char* absolute, const char* back,
                                 const char* back_one, const char* forth, const char* forth_one) {
    if (distance == 0) return std::string();
    std::optional<std::string> best = with_number(absolute, to);
    if (distance < 0) {
        keep_shorter(best, with_number(back, -distance));
        keep_shorter(best, repeated(back_one, -distance));
    } else {
        keep_shorter(best, with_number(forth, distance));
        keep_shorter(best, repeated(forth_one, distance));
    }
    return best;
}

}  // namespace

std::string cursor_motion(const CursorMotions& motions, int from_row, int from_column, int row,
                          int column) {
    if (from_row == row && from_column == column) return {};
    std::optional<std::string> best = expand_terminal_string(motions.address, {row, column});
    if (from_row >= 0 && from_column >= 0) {
        // Right-moving single steps are left out: cuf1 may be a space, which
        // would overwrite the cell.
        std::optional<std::string> vertical =
            along(row - from_row, row, motions.row_address, motions.up, motions.up_one,
                  motions.down, motions.down_one);
        std::optional<std::string> horizontal =
            along(column - from_column, column, motions.column_address, motions.left,
                  motions.left_one, motions.right, nullptr);
        if (vertical && horizontal) keep_shorter(best, *vertical + *horizontal);
    }
    // No way there (a string that would not expand): the caller cannot
    // know where the cursor is.
    return best.value_or(std::string());
}

}  // namespace kroupel
