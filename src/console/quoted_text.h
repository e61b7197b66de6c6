// A text from outside the program (an argument, an environment variable, a
// file name) made safe to print in a message on the terminal: the control
// bytes in it are shown as escapes, so that it cannot set the terminal's
// title, move its cursor or answer for it.
#pragma once

#include <string>
#include <string_view>

namespace kroupel {

// The text with each C0 control and DEL as a three-digit octal escape
// ("\033"), each C1 control as a hexadecimal one ("\x9b", whether it stands
// as a single byte or as its UTF-8 form, "\xc2\x9b") and the backslash
// doubled, so that what is shown reads back unambiguously. Printable
// ASCII and every other UTF-8 character stay as they are; a byte that is
// neither (broken UTF-8 above 9F) is shown as it is too, since no terminal
// takes it as a control.
std::string quoted_for_terminal(std::string_view text);

}  // namespace kroupel
