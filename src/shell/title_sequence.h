// The opening screen: presenter line, sliding banner, version, tune until a key.
#pragma once

#include "console/console.h"
#include "texts/texts.h"

namespace kroupel {

// Leaves the cursor hidden, light green on black current, and the key that
// ended the tune pending.
void title_sequence(Console& console, const Texts& texts);

}  // namespace kroupel
