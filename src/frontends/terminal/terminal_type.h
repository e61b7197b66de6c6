// Whether the terminal type in TERM can show the game at all.
#pragma once

namespace kroupel {

// Why the terminal on fd cannot be used, as the start of a sentence that
// ends with the type's name; null when it can. Reads the terminal type's
// description only: the terminal itself is left as it is.
const char* terminal_type_problem(int fd);

}  // namespace kroupel
