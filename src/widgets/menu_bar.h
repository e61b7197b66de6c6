// The one-row menu bar on row 13: items spread across the row, one
// highlighted, moved with Left, Right, Home and End, chosen with Enter or ESC.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "state/run_state.h"

namespace kroupel {

inline constexpr int MENU_ROW = 13;

// Writes the text of slot item at (column, 13) in attribute, which stays current.
void draw_menu_item(Console& console, const MenuItems& items, int item, TextAttribute attribute,
                    int column);

// Returns after Enter (true) or ESC (false) with the highlighted slot in
// selection and attribute current. Every call starts on slot 1.
bool run_menu_bar(Console& console, const MenuItems& items, std::uint8_t& selection,
                  TextAttribute attribute);

}  // namespace kroupel
