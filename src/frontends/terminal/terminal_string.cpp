#include "frontends/terminal/terminal_string.h"

// Only here: term.h defines a macro for every capability name.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace kroupel {

namespace {

std::string* g_out = nullptr;

int add_byte(int byte) {
    g_out->push_back(static_cast<char>(byte));
    return byte;
}

}  // namespace

void add_terminal_string(std::string& out, const std::string& text) {
    if (text.empty()) return;
    g_out = &out;
    tputs(text.c_str(), 1, add_byte);
    g_out = nullptr;
}

}  // namespace kroupel
