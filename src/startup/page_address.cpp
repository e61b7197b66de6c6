#include "startup/page_address.h"

namespace kroupel {

namespace {

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The value as the notice shows it: short, and only the characters an
// address shows as they are.
std::string shown_value(std::string_view value) {
    constexpr std::size_t AT_MOST = 16;
    std::string shown;
    for (char c : value.substr(0, AT_MOST)) shown += (c > ' ' && c < 0x7f) ? c : '?';
    if (value.size() > AT_MOST) shown += "...";
    return shown;
}

}  // namespace

PageAddress read_page_address(std::string_view query) {
    PageAddress address;
    LaunchOptions& options = address.options;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        std::size_t end = query.find('&');
        std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
        std::size_t equals = pair.find('=');
        std::string_view name = pair.substr(0, equals);
        std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
        if (name == "lang") {
            address.notice.clear();
            options.keep_language = true;
            if (same_letters(value, "cs")) {
                options.language = Language::czech;
            } else if (same_letters(value, "en")) {
                options.language = Language::english;
            } else {
                // Czech, the original's, for this run; the language kept
                // for later runs stays as it was.
                options.language = Language::czech;
                options.keep_language = false;
                const std::string shown = shown_value(value);
                address.notice = "Jazyk \u201e" + shown + "\u201c neznám, hra je česky (?lang=cs nebo ?lang=en). \u00b7 "
                                 "Unknown language \u2018" + shown + "\u2019: the game is in Czech (?lang=cs or ?lang=en).";
            }
        }
        // ?random, and ?random=0 to say no.
        if (name == "random") options.random_fields = value != "0";
        // ?daily: the field of the day.
        if (name == "daily") options.daily_fields = value != "0";
    }
    return address;
}

}  // namespace kroupel
