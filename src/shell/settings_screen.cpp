#include "shell/settings_screen.h"

namespace kroupel {

// Placeholder until the settings box is built: back to the menu at once.
void settings_screen(Console&, Settings&) {}

}  // namespace kroupel
