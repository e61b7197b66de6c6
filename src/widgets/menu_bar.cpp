#include "widgets/menu_bar.h"

#include <array>

#include "console/key_codes.h"

namespace kroupel {

void draw_menu_item(Console& console, const MenuItems& items, int item, TextAttribute attribute,
                    int column) {
    console.set_text_attribute(attribute);
    console.move_cursor(column, MENU_ROW);
    console.write_text(items[item]);
}

bool run_menu_bar(Console& console, const MenuItems& items, std::uint8_t& selection,
                  TextAttribute attribute) {
    console.set_text_attribute(attribute);

    // Item i starts after the lengths of the items before it and i - 1 gaps;
    // the remainder of the spread stays free at the right end.
    std::uint16_t total = 0;
    int count = 0;
    std::array<std::uint16_t, MENU_SLOTS + 1> position{};
    position[1] = 1;
    for (int i = 1; i <= MENU_SLOTS; ++i) {
        auto length = static_cast<std::uint16_t>(items[i].length());
        total = static_cast<std::uint16_t>(total + length);
        if (length > 0) ++count;
        if (i < MENU_SLOTS) position[i + 1] = static_cast<std::uint16_t>(position[i] + length);
    }
    // The texts hold at most 12 characters each, so six of them never pass
    // column 78; with fewer than two items there is nothing to spread.
    int gap = count >= 2 && total <= 78 ? (78 - total) / (count - 1) : 0;
    if (count < 1) count = 1;
    for (int i = 2; i <= count; ++i)
        position[i] = static_cast<std::uint16_t>(position[i] + gap * (i - 1));

    for (int i = 1; i <= count; ++i) draw_menu_item(console, items, i, attribute, position[i]);
    selection = 1;
    int current = 1;
    draw_menu_item(console, items, current, HIGHLIGHT, position[current]);

    auto move_to = [&](int next) {
        draw_menu_item(console, items, current, attribute, position[current]);
        current = next;
        draw_menu_item(console, items, current, HIGHLIGHT, position[current]);
    };

    console.reads_keys({KeysRead::LEFT_RIGHT | KeysRead::ENTER | KeysRead::ESC});
    for (;;) {
        std::uint8_t key = console.read_key();
        if (key == KEY_ENTER || key == KEY_ESC) {
            draw_menu_item(console, items, current, attribute, position[current]);
            selection = static_cast<std::uint8_t>(current);
            return key == KEY_ENTER;
        }
        if (key != KEY_EXTENDED) continue;
        switch (console.read_key()) {
            case SCAN_HOME: move_to(1); break;
            case SCAN_END: move_to(count); break;
            case SCAN_LEFT: move_to(current == 1 ? count : current - 1); break;
            case SCAN_RIGHT: move_to(current == count ? 1 : current + 1); break;
            default: break;
        }
    }
}

}  // namespace kroupel
