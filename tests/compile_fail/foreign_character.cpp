// "ř" is not in code page 437: this must stop the build.
#include "console/cp437.h"
using namespace kroupel;
constexpr auto TEXT = "Kroupel sežral jed, zemřel"_cp;
