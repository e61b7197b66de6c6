/*
 * Reads an address's query part into launch options, one name=value pair at a time from the left,
 * so a later pair overrides an earlier one for the same option. Text is compared as it stands,
 * without percent-decoding, and unknown names are passed over.
 */
#include "frontends/browser/page_options.h"

namespace kroupel {

LaunchOptions page_options(std::string_view query) {
    LaunchOptions options;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        std::size_t end = query.find('&');
        std::string_view pair = query.substr(0, end);
        // After the last pair the rest must become empty to end the loop: npos + 1 wraps to 0 and
        // would take the same text again forever.
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
        std::size_t equals = pair.find('=');
        // Without '=' the whole pair is the name and the value is empty, which differs from "0",
        // so a bare name switches its option on.
        std::string_view name = pair.substr(0, equals);
        std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
        // Any other value changes nothing: lang=en&lang=de stays English.
        if (name == "lang" && value == "cs") options.language = Language::czech;
        if (name == "lang" && value == "en") options.language = Language::english;
        // ?random, and ?random=0 to say no.
        if (name == "random") options.random_fields = value != "0";
        // ?daily: the field of the day.
        if (name == "daily") options.daily_fields = value != "0";
    }
    return options;
}

}  // namespace kroupel
