/*
 * Turns settings into the kept text and back. On the way in, framed_lines checks the frame, then
 * each body line is read alone by read_setting into an empty KeptSettings and laid over what was
 * read before; a line that fails is kept as foreign or counted as dropped. On the way out, only
 * fields that hold a value get a line, followed by the foreign lines and the end line. The words
 * for names and values stand in both directions, so a change in one needs the same change in the
 * other.
 */
#include "store/settings_text.h"

#include "store/text_lines.h"

namespace kroupel {

namespace {

// Must stay a prefix of SETTINGS_HEADER: a first line that starts so but is not the whole header,
// such as one ending in "version 2", marks another version, which is not to be touched.
constexpr std::string_view HEADER_START = "kroupel settings, version ";
// Far beyond any screen, and small enough for every window system.
constexpr int LARGEST_WINDOW_SIDE = 16384;

// The empty result means neither word matched. The match is exact, so "On" or "on " with a
// trailing space is refused.
std::optional<bool> two_words(std::string_view value, std::string_view no, std::string_view yes) {
    if (value == no) return false;
    if (value == yes) return true;
    return std::nullopt;
}

// Plain digits only: no sign, no leading zero.
std::optional<int> window_side(std::string_view digits) {
    // The limit of five digits keeps value at 99999 at most, so the sum below cannot overflow an
    // int. The test for empty must come before digits[0].
    if (digits.empty() || digits.size() > 5 || digits[0] == '0') return std::nullopt;
    int value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    if (value > LARGEST_WINDOW_SIDE) return std::nullopt;
    return value;
}

// Splits at the first 'x'. A second one ends up in the height and is refused there: "1440x800x2"
// gives "800x2", which is not all digits.
std::optional<WindowSize> window_size(std::string_view value) {
    std::size_t x = value.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    std::optional<int> width = window_side(value.substr(0, x));
    std::optional<int> height = window_side(value.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return WindowSize{*width, *height};
}

// One "name value" line into settings; false when it is not a setting.
bool read_setting(std::string_view line, KeptSettings& settings) {
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    std::string_view name = line.substr(0, space), value = line.substr(space + 1);
    if (name == "keys") {
        // A bad value leaves the field empty and returns false.
        settings.letter_keys = two_words(value, "arrows", "letters");
        return settings.letter_keys.has_value();
    }
    if (name == "sound") {
        // The flag is the original's "sound off".
        std::optional<bool> on = two_words(value, "off", "on");
        // Stored the other way round: "sound off" gives on = false, so sound_off = true.
        if (on) settings.sound_off = !*on;
        return on.has_value();
    }
    if (name == "language") {
        std::optional<bool> english = two_words(value, "cs", "en");
        if (english) settings.language = *english ? Language::english : Language::czech;
        return english.has_value();
    }
    if (name == "window") {
        settings.window_size = window_size(value);
        return settings.window_size.has_value();
    }
    if (name == "fullscreen") {
        settings.fullscreen = two_words(value, "no", "yes");
        return settings.fullscreen.has_value();
    }
    return false;
}

}  // namespace

std::string format_settings(const KeptSettings& settings,
                            const std::vector<std::string>& foreign_lines) {
    std::string text(SETTINGS_HEADER);
    text += '\n';
    // The test asks whether the field holds a value, the star what it is: false still writes "keys
    // arrows", and only an empty field writes nothing.
    if (settings.letter_keys) text += *settings.letter_keys ? "keys letters\n" : "keys arrows\n";
    if (settings.sound_off) text += *settings.sound_off ? "sound off\n" : "sound on\n";
    if (settings.language)
        text += *settings.language == Language::english ? "language en\n" : "language cs\n";
    if (settings.window_size)
        text += "window " + std::to_string(settings.window_size->width) + "x" +
                std::to_string(settings.window_size->height) + "\n";
    if (settings.fullscreen) text += *settings.fullscreen ? "fullscreen yes\n" : "fullscreen no\n";
    for (const std::string& line : foreign_lines) {
        // A value of a setting known here that this version could not read
        // gives way to the value written now.
        std::string_view name = std::string_view(line).substr(0, line.find(' '));
        // With "language de" among the foreign lines, the line is dropped when settings.language
        // holds a value, since the file would otherwise name the language twice; while it is
        // empty, the line is written back.
        bool written = (name == "keys" && settings.letter_keys) ||
                       (name == "sound" && settings.sound_off) ||
                       (name == "language" && settings.language) ||
                       (name == "window" && settings.window_size) ||
                       (name == "fullscreen" && settings.fullscreen);
        if (!written) text += line + "\n";
    }
    text += KEPT_TEXT_END_LINE;
    text += '\n';
    return text;
}

ReadSettings parse_settings(std::string_view text) {
    ReadSettings result;
    // Of a text cut off or run on, the whole lines still count. A line that
    // is wrong is left out.
    FramedLines framed = framed_lines(text, SETTINGS_HEADER, HEADER_START);
    result.problem = framed.problem;
    result.other_version = framed.other_version;
    std::size_t dropped = 0;
    for (std::string_view line : framed.body) {
        // A fresh one for each line, so that a line that fails cannot clear a field an earlier
        // line filled.
        KeptSettings one;
        // The order matters: a known name with an unknown value, such as "language de", fails as a
        // setting but still has the shape of a foreign line, so it is kept and not counted.
        // "Language en" fails both tests for its capital letter and is dropped.
        if (read_setting(line, one))
            result.settings = overlay(result.settings, one);
        else if (is_foreign_line(line))
            result.foreign_lines.emplace_back(line);
        else
            ++dropped;
    }
    // A fault of the frame is told before dropped lines. czech_problem in store_notice.cpp takes
    // this wording apart to translate it, so both must change together.
    if (dropped > 0 && result.problem.empty()) {
        result.problem = std::to_string(dropped) +
                         (dropped == 1 ? " line is not a setting" : " lines are not settings");
    }
    return result;
}

}  // namespace kroupel
