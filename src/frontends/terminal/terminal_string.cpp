/*
 * Prepares terminfo strings for sending. A parameterised string is first scanned for string
 * operations, then expanded by tiparm, and only the result loses its padding; plain strings go
 * straight to the padding step. A string that is refused or fails to expand comes back as nullopt,
 * which differs from one that expands to nothing.
 */
#include "frontends/terminal/terminal_string.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include <cctype>

namespace kroupel {

std::string without_padding(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
            std::size_t end = text.find('>', i + 2);
            // Only a closed group of digits, '.', '*' and '/' is dropped: "a$<5>b" becomes "ab",
            // while "$<x>" or an unclosed "$<5" stays as text.
            bool padding = end != std::string_view::npos;
            for (std::size_t k = i + 2; padding && k < end; ++k) {
                char c = text[k];
                padding = std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '*' || c == '/';
            }
            if (padding) {
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void add_terminal_string(std::string& out, std::string_view text) { out += without_padding(text); }

bool takes_only_numbers(std::string_view format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (++i >= format.size()) return true;
        char c = format[i];
        switch (c) {
            case 's':
            case 'l': return false;
            case 'p': case 'P': case 'g': ++i; break;  // their one-character argument
            // Lands on the closing quote, so that in %'%' the quoted percent does not start an
            // operation.
            case '\'': i += 2; break;                  // %'c'
            case '{': {
                std::size_t end = format.find('}', i);
                if (end == std::string_view::npos) return true;
                i = end;
                break;
            }
            default:
                // A printf-like form: %[:flags][width][.precision] ending in
                // d, o, x, X or s (- and + are flags only after the colon).
                if (c == ':' || c == '#' || c == ' ' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
                    // Skips flags, width and precision to the conversion letter: "%03d" ends at d
                    // and passes, "%5.2s" ends at s and is refused.
                    while (i < format.size() && std::string_view("doxXs").find(format[i]) == std::string_view::npos)
                        ++i;
                    if (i < format.size() && format[i] == 's') return false;
                }
                break;
        }
    }
    return true;
}

// For example, "%i%p1%d;%p2%d" with {4, 9} gives "5;10", since %i adds one to the first two
// parameters.
std::optional<std::string> expand_terminal_string(const char* format, std::initializer_list<int> parameters) {
    if (format == nullptr || !takes_only_numbers(format)) return std::nullopt;
    // Parameters not given stay 0, and those past the ninth are ignored.
    int p[9] = {};
    int k = 0;
    for (int value : parameters)
        if (k < 9) p[k++] = value;
    // Always nine: tiparm reads as many as the string names.
    const char* text = tiparm(format, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
    if (text == nullptr) return std::nullopt;
    // Copied here because tiparm's result lies in a buffer that its next call may overwrite.
    return without_padding(text);
}

}  // namespace kroupel
