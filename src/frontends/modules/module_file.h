// The parts of the native program built as modules of their own (the
// window, the sound), loaded when they are first used: a game started in a
// terminal does not wait for the many libraries that only they need.
#pragma once

#include <string>

namespace kroupel {

// The symbol of the module file_name, found where the program installs its
// modules, else beside the program itself (the build tree); null when there
// is none, with why in problem.
void* module_symbol(const char* file_name, const char* symbol, std::string& problem);

}  // namespace kroupel
