#include "shell/title_sequence.h"

namespace kroupel {

// Placeholder until the title sequence is built: start-up goes straight on.
void title_sequence(Console&) {}

}  // namespace kroupel
