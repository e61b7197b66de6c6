/*
 * Checks how the query part of a page's address becomes the same LaunchOptions that the command
 * line fills, plus a notice for the player. Each test hands a query to read_page_address and
 * compares the options. Unlike the command line, the address is never refused: unknown names are
 * passed over, and an unknown language gives Czech with a notice and clears keep_language, so that
 * a later start does not inherit it.
 */
#include "startup/page_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace kroupel {
namespace {

// A nullopt language means that the query has no lang at all. A lang with an empty or unknown
// value gives Czech instead, so "?" and "?lang" differ.
struct QueryCase {
    const char* query;
    std::optional<Language> language;
    bool random_fields;
};

TEST(PageAddress, NamesTheLanguageInEitherCaseAndRandomFields) {
    const QueryCase cases[] = {
        {"", std::nullopt, false},
        {"?", std::nullopt, false},
        {"?lang=en", Language::english, false},
        {"?lang=cs", Language::czech, false},
        {"lang=en", Language::english, false},
        {"?random", std::nullopt, true},
        {"?random=", std::nullopt, true},  // as the page's own links write it
        {"?random=1", std::nullopt, true},
        {"?random=0", std::nullopt, false},
        {"?lang=en&random", Language::english, true},
        {"?random=&lang=en", Language::english, true},
        {"?lang=EN", Language::english, false},
        {"?lang=Cs", Language::czech, false},
        {"?lang=de", Language::czech, false},  // told, and Czech
        {"?lang", Language::czech, false},
        {"?lang=en&lang=xx", Language::czech, false},
        {"?lang=xx&lang=en", Language::english, false},
        {"?lang=en&lang=cs", Language::czech, false},
        {"?x=1&&lang=en&", Language::english, false},
        {"?language=en&randomly", std::nullopt, false},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.query);
        LaunchOptions options = read_page_address(c.query).options;
        EXPECT_EQ(options.language, c.language);
        EXPECT_EQ(options.random_fields, c.random_fields);
    }
}

TEST(PageAddress, TheAddressNamesTheDailyField) {
    // As with random, the bare name and an empty value switch it on and 0 switches it off;
    // "dailyish" is another name.
    const std::pair<const char*, bool> cases[] = {
        {"?daily", true}, {"?daily=", true}, {"?daily=0", false}, {"?lang=en&daily", true},
        {"?dailyish", false}, {"", false}, {"?random", false},
    };
    for (const auto& [query, daily] : cases) {
        SCOPED_TRACE(query);
        EXPECT_EQ(read_page_address(query).options.daily_fields, daily);
    }
    // The reader reports both and leaves the conflict to its caller, whereas the command line
    // makes it an error.
    LaunchOptions both = read_page_address("?daily&random").options;
    EXPECT_TRUE(both.daily_fields && both.random_fields);  // which the page refuses
}

TEST(PageAddress, ALanguageThePageDoesNotKnowIsToldInBothLanguages) {
    struct Case {
        const char* query;
        const char* shown;  // the value as the notice shows it; null: no notice
    };
    // A value is shown as it stands in the address, so %3C is not decoded. A long one is cut to
    // its first 16 characters, a to p, and three dots.
    const Case cases[] = {
        {"?lang=en", nullptr},
        {"?lang=EN", nullptr},
        {"?random", nullptr},
        {"?lang=xx", "xx"},
        {"?lang=", ""},
        {"?lang", ""},
        {"?lang=de&random", "de"},
        {"?lang=xx&lang=cs", nullptr},  // the last one counts
        {"?lang=%3Cb%3E", "%3Cb%3E"},
        {"?lang=abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop..."},
        {"?lang=a\x01" "b", "a?b"},  // a control character is not shown as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        PageAddress address = read_page_address(c.query);
        // Null and "" differ here: null expects no notice, "" a notice with nothing between the
        // quotes.
        if (!c.shown) {
            EXPECT_EQ(address.notice, "");
            EXPECT_TRUE(address.options.keep_language);
            continue;
        }
        EXPECT_EQ(address.options.language, Language::czech);
        EXPECT_FALSE(address.options.keep_language);
        EXPECT_EQ(address.notice,
                  std::string("Jazyk \u201e") + c.shown + "\u201c neznám, hra je česky (?lang=cs nebo ?lang=en). \u00b7 "
                  "Unknown language \u2018" + c.shown + "\u2019: the game is in Czech (?lang=cs or ?lang=en).");
    }
}

}  // namespace
}  // namespace kroupel
