// The languages the game's texts are written in. The run's choice of one is
// kept in its settings; the texts only need to know which there are.
#pragma once

#include <cstdint>

namespace kroupel {

// Czech is the original's.
enum class Language : std::uint8_t { czech, english };

}  // namespace kroupel
