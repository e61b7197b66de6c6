#include "shell/instructions_screen.h"

namespace kroupel {

// Placeholder until the instructions page is built: back to the menu at once.
void instructions_screen(Console&, RunState&) {}

}  // namespace kroupel
