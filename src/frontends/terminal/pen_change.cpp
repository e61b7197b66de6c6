/*
 * Builds the bytes in a fixed order, sgr0 before attributes and colours because it would undo
 * them, and gives up the whole change when one needed string is missing.
 */
#include "frontends/terminal/pen_change.h"

#include "frontends/terminal/terminal_string.h"

namespace kroupel {

namespace {

bool add(std::string& out, const char* text) {
    if (text == nullptr) return false;
    add_terminal_string(out, text);
    return true;
}

bool add_color(std::string& out, const char* format, int color) {
    std::optional<std::string> text = expand_terminal_string(format, {color});
    if (!text) return false;
    out += *text;
    return true;
}

}  // namespace

std::optional<std::string> pen_change(const PenStrings& strings, const Pen& from, const Pen& to) {
    std::string out;
    Pen now = from;
    bool turns_off = (now.bold && !to.bold) || (now.blink && !to.blink) || (now.reverse && !to.reverse);
    if (turns_off) {
        if (!add(out, strings.plain)) return std::nullopt;
        // Pen{} has both colours at -1, so every wanted colour now counts as different and is sent
        // again: from bold 14 on 1 to plain 14 on 1 gives sgr0, setaf 14, setab 1.
        now = Pen{};
    }
    if (to.bold && !now.bold && !add(out, strings.bold)) return std::nullopt;
    if (to.blink && !now.blink && !add(out, strings.blink)) return std::nullopt;
    if (to.reverse && !now.reverse && !add(out, strings.reverse)) return std::nullopt;
    if (to.foreground >= 0 && to.foreground != now.foreground &&
        !add_color(out, strings.foreground, to.foreground))
        return std::nullopt;
    if (to.background >= 0 && to.background != now.background &&
        !add_color(out, strings.background, to.background))
        return std::nullopt;
    return out;
}

}  // namespace kroupel
