// The command line as the start-up reads it: the options of every front
// end, their values and their errors, and the texts made from the table.
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "startup/page_address.h"
#include "startup/start_up.h"
#include "store/store.h"
#include "texts/texts.h"

namespace kroupel {
namespace {

// A front end's row, as the launcher adds it.
const OptionRow WINDOW_ROW = {"--window", " [--window]", "  --window   in a window\n", 0, nullptr,
                              [](std::string_view, LaunchOptions& options) {
                                  // The value parameter stays unnamed because the row ignores it.
                                  // What lands in front_end is a string literal, which lives as
                                  // long as the program, so the options can be compared after the
                                  // reading is over.
                                  options.front_end = "--window";
                                  return true;
                              }};

// The list holds no program name: its first element is already an argument to read. It is taken by
// value so that a test can pass a braced list, an empty one too. "TAIL\n" is a marker that the
// help test looks for at the end of the text.
CommandLine read(std::vector<const char*> arguments) {
    return read_command_line(arguments, std::span(&WINDOW_ROW, 1), "TAIL\n");
}

// Compared character by character, line breaks and indents included, so a change to an option's
// usage text has to be made here too. The [--window] comes from WINDOW_ROW and stands in the two
// forms that open a front end, but not in the --verify form.
constexpr const char* USAGE =
    "usage: kroupel [--window] [--aspect=4:3] [--no-truecolor] [--lang=cs|en] [--random|--daily]\n"
    "               [--sharp-bilinear] [--no-save]\n"
    "       kroupel [--window] [--aspect=4:3] [--no-truecolor] [--sharp-bilinear]\n"
    "               [--no-save] --replay FILE|last|best:N\n"
    "       kroupel [--no-save] --verify FILE|last|best:N\n"
    "       kroupel --help | --version\n";

// The fields from random_fields on have defaults, so a case is written only up to the last one it
// changes, and their order matters: "false, true, true" after the language means no random fields,
// no_save and crt_aspect. A nullopt language means that none was given, which is not the same as
// Czech.
struct ArgumentCase {
    std::vector<const char*> arguments;
    std::optional<Language> language;
    bool random_fields = false;
    bool no_save = false;
    bool crt_aspect = false;
    std::string_view front_end = {};
};

// Both spellings of --lang set the same option, so the order alone decides: en, then =cs, then en
// ends in English.
TEST(CommandLine, OptionsCombineAndTheLastLanguageCounts) {
    const ArgumentCase cases[] = {
        {{}, std::nullopt},
        {{"--lang=cs"}, Language::czech},
        {{"--lang=en"}, Language::english},
        // The value as the next argument, as Unix programs take it.
        {{"--lang", "en"}, Language::english},
        {{"--lang", "cs", "--random"}, Language::czech, true},
        {{"--lang=en", "--lang=cs"}, Language::czech},
        {{"--lang", "en", "--lang=cs", "--lang", "en"}, Language::english},
        {{"--random"}, std::nullopt, true},
        {{"--no-save", "--aspect=4:3"}, std::nullopt, false, true, true},
        {{"--window", "--lang=en", "--no-save"}, Language::english, false, true, false, "--window"},
    };
    for (const ArgumentCase& c : cases) {
        // The arguments are copied into strings because GoogleTest prints a plain char pointer
        // with its address, which would only clutter the trace.
        SCOPED_TRACE(::testing::PrintToString(std::vector<std::string>(c.arguments.begin(), c.arguments.end())));
        CommandLine line = read(c.arguments);
        // The options mean something only for a run, so a refused line stops the test here and
        // shows the message it was refused with.
        ASSERT_EQ(line.outcome, CommandLine::Outcome::run) << line.text;
        EXPECT_EQ(line.options.language, c.language);
        EXPECT_EQ(line.options.random_fields, c.random_fields);
        EXPECT_EQ(line.options.no_save, c.no_save);
        EXPECT_EQ(line.options.crt_aspect, c.crt_aspect);
        EXPECT_EQ(line.options.front_end, c.front_end);
        // True in each case, also where no language was given. It is the page's address reader
        // that clears it, for a language it does not know.
        EXPECT_TRUE(line.options.keep_language);
    }
}

// An argument with its value in one piece is quoted as it came, '--lang=de'; a value from the next
// argument is quoted with a space between, '--lang english'. --lang takes whatever follows as its
// value, even '--window', and says "needs a value" only when nothing follows.
TEST(CommandLine, AWrongArgumentIsToldWithTheUsage) {
    struct Case {
        std::vector<const char*> arguments;
        const char* said;
    };
    const Case cases[] = {
        {{"--bogus"}, "kroupel: unknown argument '--bogus'\n"},
        {{"--window", "--bogus"}, "kroupel: unknown argument '--bogus'\n"},
        {{"play"}, "kroupel: unknown argument 'play'\n"},
        {{""}, "kroupel: unknown argument ''\n"},
        {{"--lang"}, "kroupel: '--lang' needs a value: the language is cs or en\n"},
        {{"--random", "--lang"}, "kroupel: '--lang' needs a value: the language is cs or en\n"},
        {{"--lang="}, "kroupel: '--lang=': the language is cs or en\n"},
        {{"--lang=EN"}, "kroupel: '--lang=EN': the language is cs or en\n"},
        {{"--lang=de"}, "kroupel: '--lang=de': the language is cs or en\n"},
        {{"--lang=en "}, "kroupel: '--lang=en ': the language is cs or en\n"},
        {{"--lang", "english"}, "kroupel: '--lang english': the language is cs or en\n"},
        {{"--lang", "--window"}, "kroupel: '--lang --window': the language is cs or en\n"},
        // Flags take no value; names are whole.
        {{"--random=1"}, "kroupel: unknown argument '--random=1'\n"},
        {{"--randomly"}, "kroupel: unknown argument '--randomly'\n"},
        {{"-random"}, "kroupel: unknown argument '-random'\n"},
        {{"--language=en"}, "kroupel: unknown argument '--language=en'\n"},
        {{"--langen"}, "kroupel: unknown argument '--langen'\n"},
        {{"--aspect=16:9"}, "kroupel: unknown argument '--aspect=16:9'\n"},
        // The first wrong one is told, before a --help after it.
        {{"--bogus", "--help"}, "kroupel: unknown argument '--bogus'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<std::string>(c.arguments.begin(), c.arguments.end())));
        CommandLine line = read(c.arguments);
        EXPECT_EQ(line.outcome, CommandLine::Outcome::error);
        // The whole text is compared: one line on the error, then the usage at once, with no empty
        // line between.
        EXPECT_EQ(line.text, std::string(c.said) + USAGE);
    }
}

// Reading ends at the first --help or --version: in "--version --bogus" the unknown argument is
// never told, and in "--help --version" the help wins. Options before it, such as --window, do not
// hold it back.
TEST(CommandLine, HelpAndVersionAnswerAtOnce) {
    EXPECT_EQ(read({"--version"}).outcome, CommandLine::Outcome::version);
    EXPECT_EQ(read({"--help", "--version"}).outcome, CommandLine::Outcome::help);
    EXPECT_EQ(read({"--version", "--bogus"}).outcome, CommandLine::Outcome::version);
    EXPECT_EQ(read({"--window", "--help"}).outcome, CommandLine::Outcome::help);
    EXPECT_EQ(read({"--lang", "--help"}).outcome, CommandLine::Outcome::error);  // the value of --lang

    const std::string help = read({"--help"}).text;
    // One character more than the usage is taken, to see that an empty line parts it from the
    // rest.
    EXPECT_EQ(help.substr(0, std::string(USAGE).size() + 1), std::string(USAGE) + "\n");
    // The front end's lines first, then the common ones in the table's
    // order, the tail last.
    std::size_t at = 0;
    // Each search starts where the last one ended, so a line out of order is not found. The two
    // leading spaces matter: in the usage the options follow a bracket, a bar or a single space,
    // so "  --verify FILE" can match only in the list below it.
    for (const char* line : {"Kroupel TOBLI, a text-mode", "  --window   in a window\n", "  --lang=cs  ",
                             "  --lang=en  ", "  --random   ", "  --daily    ", "  --replay FILE",
                             "  --verify FILE", "  --aspect=4:3  ", "  --no-truecolor  ",
                             "  --sharp-bilinear  ", "  --no-save  ",
                             "  --help     show this text\n", "  --version  show the version\n", "\nTAIL\n"}) {
        std::size_t found = help.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
    // Six characters are the newline, the four letters and the last newline. The search above has
    // already found them, so the text is long enough for the subtraction.
    EXPECT_EQ(help.substr(help.size() - 6), "\nTAIL\n");
}

TEST(CommandLine, EveryCommonOptionHasItsHelpAndTheValuedOnesSayWhatTheValueIs) {
    // The rows come from the table itself, so an option added there is checked without a change
    // here.
    for (const OptionRow& row : common_option_rows()) {
        SCOPED_TRACE(row.name);
        // This has to stop the test: a std::string made from a null pointer is undefined
        // behaviour.
        ASSERT_NE(row.help, nullptr);
        EXPECT_NE(std::string(row.help).find(row.name), std::string::npos);
        // A row may have no usage text of its own, so null is skipped here, while a missing help
        // text fails.
        if (row.usage) {
            EXPECT_NE(std::string(row.usage).find(row.name), std::string::npos);
        }
    }
}

// With no language given the kept one stays; otherwise the given one replaces it, in both
// directions.
TEST(StartUp, ALanguageGivenWinsOverTheKeptOneAndItsLabelsFollow) {
    struct Case {
        std::optional<Language> given;
        Language kept;
        Language used;
    };
    for (Case c : {Case{std::nullopt, Language::czech, Language::czech},
                   Case{std::nullopt, Language::english, Language::english},
                   Case{Language::english, Language::czech, Language::english},
                   Case{Language::czech, Language::english, Language::czech}}) {
        RunState state;
        set_language(state.settings, c.kept);
        // These are set while the kept language is in force, so the labels start in that language.
        // When another one is given, the labels must be made anew while the choices behind them
        // stay as they were.
        set_letter_keys(state.settings, true);
        set_sound_off(state.settings, false);
        LaunchOptions options;
        options.language = c.given;
        apply_language_and_fields(options, state);
        EXPECT_EQ(state.settings.language, c.used);
        const Texts& texts = texts_for(c.used);
        EXPECT_TRUE(state.settings.letter_keys);
        EXPECT_FALSE(state.settings.sound_off);
        // The labels are looked up in the language used, not the kept one: kept Czech with English
        // given must show the English text for the letter keys.
        EXPECT_EQ(state.settings.control_label, texts.letter_keys_label.view());
        EXPECT_EQ(state.settings.sound_label, texts.sound_on_label.view());
    }
}

TEST(StartUp, TheDailyFieldIsTodaysDateInUtc) {
    CommandLine line = read({"--daily"});
    ASSERT_EQ(line.outcome, CommandLine::Outcome::run);
    EXPECT_TRUE(line.options.daily_fields);
    EXPECT_FALSE(line.options.random_fields);
    EXPECT_EQ(read({"--daily=1"}).outcome, CommandLine::Outcome::error);
    RunState state;
    // The time is taken before and after the call, as midnight in UTC may pass between them. If
    // before is 23:59:59 and after is 00:00:00, either day is right.
    std::time_t before = std::time(nullptr);
    apply_language_and_fields(line.options, state);
    std::time_t after = std::time(nullptr);
    std::tm utc{};
    char days[2][16];
    for (int i = 0; i < 2; ++i) {
        gmtime_r(i == 0 ? &before : &after, &utc);
        // A date such as 2026-03-05 takes ten characters and the closing null, which fit in the
        // 16.
        std::strftime(days[i], sizeof days[i], "%Y-%m-%d", &utc);
    }
    EXPECT_TRUE(state.daily_day == days[0] || state.daily_day == days[1]) << state.daily_day;
    // Without the option no day is set, so an empty daily_day marks a run that has no daily field.
    RunState plain;
    apply_language_and_fields(LaunchOptions{}, plain);
    EXPECT_EQ(plain.daily_day, "");
}

TEST(CommandLine, ReplayAndVerifyNameAGame) {
    CommandLine replay = read({"--replay", "best:2", "--window"});
    ASSERT_EQ(replay.outcome, CommandLine::Outcome::run) << replay.text;
    EXPECT_EQ(replay.options.replay, "best:2");
    EXPECT_EQ(replay.options.front_end, "--window");
    EXPECT_EQ(read({"--replay=last"}).options.replay, "last");
    EXPECT_EQ(read({"--verify", "game.txt"}).options.verify, "game.txt");
    EXPECT_EQ(read({"--verify=last"}).options.verify, "last");
    // No argument after the option, nothing after the equals sign and an empty next argument are
    // all the same error, told with the same words.
    for (std::vector<const char*> missing : {std::vector<const char*>{"--verify"}, {"--replay="}, {"--replay", ""}}) {
        CommandLine line = read(missing);
        EXPECT_EQ(line.outcome, CommandLine::Outcome::error);
        // Only the first line is compared, its newline included; the rest is left open. Were there
        // no newline, npos + 1 would be 0 and the empty text would fail the comparison.
        EXPECT_EQ(line.text.substr(0, line.text.find('\n') + 1),
                  std::string("kroupel: ") +
                      (std::string_view(missing[0]).starts_with("--verify") ? "--verify" : "--replay") +
                      " names a file, last or best:N\n");
    }
    // Each of the two is accepted alone, so the error comes from the pair.
    CommandLine both = read({"--daily", "--random"});
    EXPECT_EQ(both.outcome, CommandLine::Outcome::error);
    EXPECT_EQ(both.text.substr(0, both.text.find('\n') + 1),
              "kroupel: --daily and --random exclude each other: the daily field is the same for "
              "everyone, a random one is not\n");
}

TEST(StartUp, RandomFieldsAreAChoiceOfTheRun) {
    for (bool random_fields : {false, true}) {
        RunState state;
        // The state starts with the opposite value, so false has to be written as well as true.
        // Code that only ever switched the fields on would fail the first round.
        state.random_fields = !random_fields;
        LaunchOptions options;
        options.random_fields = random_fields;
        apply_language_and_fields(options, state);
        EXPECT_EQ(state.random_fields, random_fields);
    }
}

// The settings a store keeps, and what was saved to it.
struct SettingsStore : Store {
    KeptSettings settings;
    int saves = 0;
    std::vector<HighScoreEntry> read_best_players() override { return {}; }
    std::vector<HighScoreEntry> add_best_player(const HighScoreEntry& row) override { return {row}; }
    KeptSettings read_settings() override { return settings; }
    // The changes are laid over what is held instead of replacing it, so the store can start with
    // letter_keys set and be given a language later.
    void keep_settings(const KeptSettings& changes) override {
        ++saves;
        settings = overlay(settings, changes);
    }
};

TEST(StartUp, TheRunGetsTheStoreAndTheLanguageAndKeepsTheOneGiven) {
    // kept is the language in the store before the run is prepared and kept_after the one found
    // there afterwards; used is what the run itself shows. They part when a language counts for
    // this run only.
    struct Case {
        LaunchOptions options;
        std::optional<Language> kept;
        bool has_store;
        Language used;
        std::optional<Language> kept_after;
    };
    LaunchOptions english;
    english.language = Language::english;
    // Copied after the language is set, so the two differ in no_save alone.
    LaunchOptions english_no_save = english;
    english_no_save.no_save = true;
    // An address with a language the page does not know: Czech, this run only.
    LaunchOptions unknown_on_the_page = read_page_address("?lang=xx").options;
    // With nothing given and nothing kept the run is in Czech, and the store still holds no
    // language. English given over a kept Czech is written to the store, but with no_save the
    // store keeps Czech while the run is in English.
    const Case cases[] = {
        {{}, std::nullopt, true, Language::czech, std::nullopt},
        {{}, Language::english, true, Language::english, Language::english},
        {english, Language::czech, true, Language::english, Language::english},
        {english_no_save, Language::czech, false, Language::english, Language::czech},
        {unknown_on_the_page, Language::english, true, Language::czech, Language::english},
    };
    for (const Case& c : cases) {
        // Declared before the run, so it is destroyed after it: the run's state may hold a pointer
        // to this store.
        SettingsStore store;
        store.settings.language = c.kept;
        store.settings.letter_keys = true;
        kroupel::Run run;
        prepare_run(run, c.options, &store);
        // The store is passed in each case; with no_save the state is left with a null pointer
        // instead.
        EXPECT_EQ(run.state.store != nullptr, c.has_store);
        EXPECT_EQ(run.state.settings.language, c.used);
        EXPECT_EQ(store.settings.language, c.kept_after);
        EXPECT_EQ(run.state.settings.control_label, texts_for(c.used).arrow_keys_label.view())
            << "the steering keys are read with the rest, later, by the program";
    }
}

}  // namespace
}  // namespace kroupel
