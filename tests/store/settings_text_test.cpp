/*
 * Checks how kept settings travel between memory and text, and how one run's changes are merged
 * into them. A KeptSettings holds optional values, and an empty one means "nothing said", which is
 * different from false; every test here leans on that. The first two tests drive format_settings
 * and parse_settings against each other and against fixed texts. The last two take the difference
 * of two Settings, lay it over a kept copy, and apply kept values to a live Settings.
 */
#include "store/settings_text.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>

namespace kroupel {
namespace {

TEST(SettingsText, ReadsBackWhatItWrites) {
    // Each flag appears as true, false and empty, so a writer that dropped false as if it were
    // unset would fail. The all-empty case must still give a text that parses without a problem.
    const KeptSettings cases[] = {
        {},
        {true, true, Language::english, WindowSize{1440, 800}, true},
        {false, false, Language::czech, WindowSize{1, 16384}, false},
        {std::nullopt, true, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const KeptSettings& settings : cases) {
        std::string text = format_settings(settings);
        ReadSettings read = parse_settings(text);
        EXPECT_EQ(read.problem, "") << text;
        EXPECT_TRUE(read.settings == settings) << text;
    }
    // The exact text is pinned too, since a round trip alone would still pass if writer and reader
    // changed together. The second flag means sound off, so false is written as "sound on".
    EXPECT_EQ(format_settings({true, false, Language::czech, WindowSize{720, 400}, false}),
              "kroupel settings, version 1\nkeys letters\nsound on\nlanguage cs\nwindow 720x400\n"
              "fullscreen no\nend\n");
}

// A line that is not a "name value" line is damage; one that is, but is
// not known here, is a newer version's (written back as it was).
TEST(SettingsText, AWrongLineIsLeftOutAndALineOfANewerVersionIsKept) {
    const std::string header = "kroupel settings, version 1\n";
    struct Case {
        std::string text;
        std::string problem;
        KeptSettings read;
        std::vector<std::string> foreign = {};
    };
    // A problem does not discard what was read: with the end line missing, "sound off" still
    // counts. In the "keys" case the bare "keys" and the blank line make the 2 damaged lines,
    // while "keys  arrows" with two spaces goes to the foreign lines.
    const Case cases[] = {
        {"", "it is empty", {}},
        {"kroupel settings, version 0\nsound off\nend\n",
         "it is written in another version of the format", {}},
        {"sound off\nend\n", "its first line does not name the format", {}},
        {header + "sound off\n", "it stops before its end line, as if cut off",
         {std::nullopt, true, std::nullopt, std::nullopt, std::nullopt}},
        {header + "sound off\nend\nsound on\n", "there is more after its end line",
         {std::nullopt, true, std::nullopt, std::nullopt, std::nullopt}},
        {header + "sound off\nsound loud\nend\n", "",
         {std::nullopt, true, std::nullopt, std::nullopt, std::nullopt}, {"sound loud"}},
        {header + "keys\nkeys  arrows\nkeys ARROWS\ncolour red\n\nlanguage de\nend\n",
         "2 lines are not settings", {}, {"keys  arrows", "keys ARROWS", "colour red", "language de"}},
        {header + "window 0x400\nwindow 720x\nwindow 99999x400\nwindow -720x400\nwindow 0720x400\n"
                  "window 720x400x2\nwindow 720 400\nfullscreen 1\nend\n",
         "", {}, {"window 0x400", "window 720x", "window 99999x400", "window -720x400", "window 0720x400",
                  "window 720x400x2", "window 720 400", "fullscreen 1"}},
        {header + "window 720x400\n" + std::string(100'000, 'x') + "\nend\n", "1 line is not a setting",
         {std::nullopt, std::nullopt, std::nullopt, WindowSize{720, 400}, std::nullopt}},
        // The last of two lines counts, as a person mending the file expects.
        {header + "sound off\nsound on\nend\n", "",
         {std::nullopt, false, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        ReadSettings read = parse_settings(c.text);
        // Only the first 200 characters are shown on failure, because one case holds a line of
        // 100,000.
        EXPECT_EQ(read.problem, c.problem) << c.text.substr(0, 200);
        EXPECT_TRUE(read.settings == c.read) << c.text.substr(0, 200);
        EXPECT_EQ(read.foreign_lines, c.foreign) << c.text.substr(0, 200);
    }
    // Written back after the known settings, but for a setting written now.
    EXPECT_EQ(format_settings({true, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                              {"keys ARROWS", "colour red"}),
              header + "keys letters\ncolour red\nend\n");
}

TEST(KeptSettings, ASaveChangesOnlyWhatThisRunChanged) {
    Settings before;
    set_letter_keys(before, false);
    set_sound_off(before, false);
    Settings after = before;
    // Only the sound differs now. Letter keys are false in both, so they must come out empty; a
    // false there would overwrite the true on disk below.
    set_sound_off(after, true);
    KeptSettings changes = changed_settings(before, after);
    // The inner parentheses keep the commas within the braces from splitting the macro's argument.
    EXPECT_TRUE((changes == KeptSettings{std::nullopt, true, std::nullopt, std::nullopt, std::nullopt}));

    // Another copy kept letter keys and its window meanwhile: both stay.
    KeptSettings on_disk{true, false, Language::english, WindowSize{1440, 800}, true};
    EXPECT_TRUE((overlay(on_disk, changes) ==
                 KeptSettings{true, true, Language::english, WindowSize{1440, 800}, true}));
}

TEST(KeptSettings, KeptFlagsComeWithTheirLabels) {
    Settings settings;
    set_letter_keys(settings, false);
    set_sound_off(settings, false);
    // Both flags start false, so true can only come from this call. The empty language leaves the
    // current one, Czech, whose texts the labels must match.
    apply_kept_settings(settings, {true, true, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_TRUE(settings.letter_keys);
    EXPECT_EQ(settings.control_label.view(), texts_for(Language::czech).letter_keys_label.view());
    EXPECT_TRUE(settings.sound_off);
    EXPECT_EQ(settings.sound_label.view(), texts_for(Language::czech).sound_off_label.view());
    EXPECT_EQ(settings.language, Language::czech);
}

}  // namespace
}  // namespace kroupel
