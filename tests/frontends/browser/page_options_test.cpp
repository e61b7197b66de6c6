/*
 * Turns query strings from the page's address into launch options and checks each field. Both
 * tests walk a table of cases, hand each query to page_options and name it in the trace of a
 * failure. The cases fix the rules: a flag is on when bare or with an empty value and off at 0,
 * names and values must match whole and in their case, and unknown parts change nothing.
 */
#include "frontends/browser/page_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace kroupel {
namespace {

struct QueryCase {
    const char* query;
    std::optional<Language> language;
    bool random_fields;
};

TEST(PageOptions, TheAddressNamesTheLanguageAndRandomFields) {
    // Of two languages the last one counts, so lang=en followed by lang=cs gives Czech. Empty
    // parts between ampersands are passed over.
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
        {"?lang=de", std::nullopt, false},
        {"?lang=EN", std::nullopt, false},
        {"?lang", std::nullopt, false},
        {"?lang=en&lang=cs", Language::czech, false},
        {"?x=1&&lang=en&", Language::english, false},
        {"?language=en&randomly", std::nullopt, false},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.query);
        LaunchOptions options = page_options(c.query);
        EXPECT_EQ(options.language, c.language);
        EXPECT_EQ(options.random_fields, c.random_fields);
    }
}

TEST(PageOptions, TheAddressNamesTheDailyField) {
    const std::pair<const char*, bool> cases[] = {
        {"?daily", true}, {"?daily=", true}, {"?daily=0", false}, {"?lang=en&daily", true},
        {"?dailyish", false}, {"", false}, {"?random", false},
    };
    for (const auto& [query, daily] : cases) {
        SCOPED_TRACE(query);
        EXPECT_EQ(page_options(query).daily_fields, daily);
    }
    LaunchOptions both = page_options("?daily&random");
    EXPECT_TRUE(both.daily_fields && both.random_fields);  // which the page refuses
}

}  // namespace
}  // namespace kroupel
