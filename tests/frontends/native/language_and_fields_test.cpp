/*
 * Checks the launch arguments for the language and the choice of fields, in the two stages they
 * pass through. read_language_or_fields sorts one argument as taken, bad or not its own and
 * records a taken one in LaunchOptions; apply_language_and_fields then carries the options into a
 * RunState whose settings are already set. Options left unset must not disturb the language kept
 * there.
 */
#include "frontends/native/language_and_fields.h"

#include <gtest/gtest.h>

#include <optional>

#include "texts/texts.h"

namespace kroupel {
namespace {

struct ArgumentCase {
    const char* argument;
    ArgumentRead read;
    std::optional<Language> language;
    bool random_fields;
};

TEST(LanguageAndFieldsArguments, ReadAsTheLauncherGetsThem) {
    // The value after --lang= must match exactly, so a capital, a trailing space or a longer word
    // is a bad language and leaves the option unset. Without the equals sign the argument is not
    // recognised at all.
    const ArgumentCase cases[] = {
        {"--lang=cs", ArgumentRead::taken, Language::czech, false},
        {"--lang=en", ArgumentRead::taken, Language::english, false},
        {"--random", ArgumentRead::taken, std::nullopt, true},
        {"--lang=", ArgumentRead::bad_language, std::nullopt, false},
        {"--lang=EN", ArgumentRead::bad_language, std::nullopt, false},
        {"--lang=de", ArgumentRead::bad_language, std::nullopt, false},
        {"--lang=en ", ArgumentRead::bad_language, std::nullopt, false},
        {"--lang=english", ArgumentRead::bad_language, std::nullopt, false},
        // Not theirs: the launcher calls these unknown.
        {"--lang", ArgumentRead::not_this, std::nullopt, false},
        {"--language=en", ArgumentRead::not_this, std::nullopt, false},
        {"--randomly", ArgumentRead::not_this, std::nullopt, false},
        {"-random", ArgumentRead::not_this, std::nullopt, false},
        {"--window", ArgumentRead::not_this, std::nullopt, false},
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.argument);
        LaunchOptions options;
        EXPECT_EQ(read_language_or_fields(c.argument, options), c.read);
        EXPECT_EQ(options.language, c.language);
        EXPECT_EQ(options.random_fields, c.random_fields);
    }
}

TEST(LanguageAndFieldsArguments, TheLastLanguageGivenCounts) {
    LaunchOptions options;
    read_language_or_fields("--lang=en", options);
    read_language_or_fields("--lang=cs", options);
    EXPECT_EQ(options.language, Language::czech);
}

TEST(LanguageAndFieldsArguments, ALanguageGivenWinsOverTheKeptOneAndItsLabelsFollow) {
    struct Case {
        std::optional<Language> given;
        Language kept;
        Language used;
    };
    // With no language given the kept one stays; otherwise the given one wins, whichever way round
    // the two are.
    for (Case c : {Case{std::nullopt, Language::czech, Language::czech},
                   Case{std::nullopt, Language::english, Language::english},
                   Case{Language::english, Language::czech, Language::english},
                   Case{Language::czech, Language::english, Language::czech}}) {
        // The kept settings must be in place before the options are applied, as they would be
        // after loading.
        RunState state;
        set_language(state.settings, c.kept);
        set_letter_keys(state.settings, true);
        set_sound_off(state.settings, false);
        LaunchOptions options;
        options.language = c.given;
        apply_language_and_fields(options, state);
        EXPECT_EQ(state.settings.language, c.used);
        const Texts& texts = texts_for(c.used);
        // The choices themselves survive the change of language; only the labels that show them
        // are taken from the new language's texts.
        EXPECT_TRUE(state.settings.letter_keys);
        EXPECT_FALSE(state.settings.sound_off);
        EXPECT_EQ(state.settings.control_label, texts.letter_keys_label.view());
        EXPECT_EQ(state.settings.sound_label, texts.sound_on_label.view());
    }
}

TEST(LanguageAndFieldsArguments, TheDailyFieldIsTodaysDateInUtc) {
    LaunchOptions options;
    EXPECT_EQ(read_language_or_fields("--daily", options), ArgumentRead::taken);
    EXPECT_TRUE(options.daily_fields);
    EXPECT_FALSE(options.random_fields);
    EXPECT_EQ(read_language_or_fields("--daily=1", options), ArgumentRead::not_this);
    RunState state;
    // Midnight in UTC may fall while the options are applied, so the clock is read on both sides
    // and either day is accepted.
    std::time_t before = std::time(nullptr);
    apply_language_and_fields(options, state);
    std::time_t after = std::time(nullptr);
    std::tm utc{};
    char days[2][16];
    for (int i = 0; i < 2; ++i) {
        gmtime_r(i == 0 ? &before : &after, &utc);
        std::strftime(days[i], sizeof days[i], "%Y-%m-%d", &utc);
    }
    EXPECT_TRUE(state.daily_day == days[0] || state.daily_day == days[1]) << state.daily_day;
    // Without --daily the day stays empty.
    RunState plain;
    apply_language_and_fields(LaunchOptions{}, plain);
    EXPECT_EQ(plain.daily_day, "");
}

TEST(LanguageAndFieldsArguments, RandomFieldsAreAChoiceOfTheRun) {
    for (bool random_fields : {false, true}) {
        RunState state;
        // Starts from the opposite value, so applying the options has to write the choice both
        // ways: a run without --random must also turn off a true left in the state.
        state.random_fields = !random_fields;
        LaunchOptions options;
        options.random_fields = random_fields;
        apply_language_and_fields(options, state);
        EXPECT_EQ(state.random_fields, random_fields);
    }
}

}  // namespace
}  // namespace kroupel
