#include "scores/results_screen.h"

namespace kroupel {

// Placeholder until the results screen is built: back to the menu at once.
void results_screen(Console&, RunState&, std::uint16_t, std::uint16_t) {}

}  // namespace kroupel
