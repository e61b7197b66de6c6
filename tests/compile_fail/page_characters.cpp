// The same build with only code page 437 characters goes through, so the
// failing twin above fails for its character and not for something else.
#include "console/cp437.h"
using namespace kroupel;
constexpr auto TEXT = "Kroupel sezral jed, umrel: ╔═╗ ▓ á í"_cp;
static_assert(TEXT.size() == 36);
