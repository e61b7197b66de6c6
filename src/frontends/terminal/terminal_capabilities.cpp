#include "frontends/terminal/terminal_capabilities.h"

// Only here: term.h defines a macro for every capability name.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
// Names of fields here.
#undef lines
#undef column_address
#undef row_address

#include <cstring>

#include "frontends/terminal/terminal_string.h"

namespace kroupel {

namespace {

// A plain string, without its padding.
std::string string_of(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return without_padding(value);
}

// A string with numeric parameters, kept only when it takes nothing else
// and expands.
std::string parameterised(const char* name) {
    const char* raw = tigetstr(name);
    if (raw == nullptr || raw == reinterpret_cast<const char*>(-1)) return {};
    std::string value = raw;  // its padding goes when it is expanded
    if (value.empty() || !expand_terminal_string(value.c_str(), {1, 1})) return {};
    return value;
}

int number_of(const char* name) {
    int value = tigetnum(name);
    return value < 0 ? 0 : value;
}

int size_of(const char* name) {
    int value = number_of(name);
    return value > LARGEST_DESCRIBED_SIZE ? 0 : value;
}

const char* or_null(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

bool load_terminal_capabilities(const char* term_name, TerminalCapabilities& c) {
    // The description's own numbers, not the window's: the device asks the
    // tty for its size itself.
    use_env(FALSE);
    int error = 0;
    if (setupterm(term_name, -1, &error) != OK) return false;
    c = TerminalCapabilities{};
    c.cup = parameterised("cup");
    c.hpa = parameterised("hpa");
    c.vpa = parameterised("vpa");
    c.cub1 = string_of("cub1");
    c.cub = parameterised("cub");
    c.cuf = parameterised("cuf");
    c.cuu1 = string_of("cuu1");
    c.cuu = parameterised("cuu");
    c.cud = parameterised("cud");
    c.cud1 = string_of("cud1");
    c.sgr0 = string_of("sgr0");
    c.setaf = parameterised("setaf");
    c.setab = parameterised("setab");
    // An attribute that nothing turns off again is never turned on.
    if (!c.sgr0.empty()) {
        c.bold = string_of("bold");
        c.blink = string_of("blink");
        c.rev = string_of("rev");
    }
    c.rmam = string_of("rmam");
    c.smam = string_of("smam");
    c.ich1 = string_of("ich1");
    c.ich = parameterised("ich");
    c.smir = string_of("smir");
    c.rmir = string_of("rmir");
    c.csr = parameterised("csr");
    c.clear = string_of("clear");
    c.ed = string_of("ed");
    c.civis = string_of("civis");
    c.cnorm = string_of("cnorm");
    c.cvvis = string_of("cvvis");
    c.Ss = parameterised("Ss");
    c.Se = string_of("Se");
    c.smcup = string_of("smcup");
    c.rmcup = string_of("rmcup");
    c.am = tigetflag("am") > 0;
    c.xenl = tigetflag("xenl") > 0;
    c.msgr = tigetflag("msgr") > 0;
    c.colors = number_of("colors");
    c.ncv = number_of("ncv");
    c.lines = size_of("lines");
    c.cols = size_of("cols");
    // 2^24 colours, or the RGB flag: setaf takes an RGB value, and only
    // values below 8 stand for the terminal's own first colours.
    c.direct_color = c.colors >= 0x1000000 || tigetflag("RGB") > 0;
    del_curterm(cur_term);
    return true;
}

ColorDepth color_depth(const TerminalCapabilities& c) {
    if (c.setaf.empty() || c.setab.empty()) return ColorDepth::None;
    if (c.colors >= 16) return ColorDepth::Sixteen;
    if (c.colors >= 8) return ColorDepth::Eight;
    return ColorDepth::None;
}

bool takes_pc_colors(const TerminalCapabilities& c, const char* colorterm, const char* turned_off) {
    if (turned_off != nullptr && *turned_off != '\0') return false;
    if (color_depth(c) == ColorDepth::None) return false;
    if (c.direct_color) return true;
    return colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

CursorMotions cursor_motions(const TerminalCapabilities& c, bool line_feed_adds_return) {
    CursorMotions m;
    m.address = or_null(c.cup);
    m.column_address = or_null(c.hpa);
    m.row_address = or_null(c.vpa);
    m.left_one = or_null(c.cub1);
    m.left = or_null(c.cub);
    m.right = or_null(c.cuf);
    m.up_one = or_null(c.cuu1);
    m.up = or_null(c.cuu);
    m.down = or_null(c.cud);
    if (!c.cud1.empty() && !(line_feed_adds_return && c.cud1.find('\n') != std::string::npos))
        m.down_one = c.cud1.c_str();
    return m;
}

PenStrings pen_strings(const TerminalCapabilities& c) {
    PenStrings s;
    s.plain = or_null(c.sgr0);
    s.foreground = or_null(c.setaf);
    s.background = or_null(c.setab);
    s.bold = or_null(c.bold);
    s.blink = or_null(c.blink);
    s.reverse = or_null(c.rev);
    return s;
}

}  // namespace kroupel
