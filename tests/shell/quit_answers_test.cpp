// The quit box in each language: the letters it shows are the answers it
// takes, in either case; every other key leaves it waiting.
#include <gtest/gtest.h>

#include "console/key_codes.h"
#include "support/program_run.h"
#include "texts/texts.h"

namespace kroupel {
namespace {

using testing::ProgramRun;

// The three outcomes differ in what remains after the run: an ended program, a menu without the
// box, or the box still open.
enum class Answer { quits, goes_back, waits };

struct QuitCase {
    Language language;
    std::uint8_t key;
    Answer answer;
};

TEST(QuitAnswers, TheLettersShownAnswerTheBox) {
    // Each language is also given the other's confirming letter, so Y has to fail in Czech and A
    // in English. N declines in both.
    const QuitCase cases[] = {
        {Language::czech, 'A', Answer::quits},     {Language::czech, 'a', Answer::quits},
        {Language::czech, 'N', Answer::goes_back}, {Language::czech, 'n', Answer::goes_back},
        {Language::czech, 'Y', Answer::waits},     {Language::czech, 'y', Answer::waits},
        {Language::english, 'Y', Answer::quits},   {Language::english, 'y', Answer::quits},
        {Language::english, 'N', Answer::goes_back}, {Language::english, 'n', Answer::goes_back},
        {Language::english, 'A', Answer::waits},   {Language::english, 'a', Answer::waits},
        {Language::english, KEY_ENTER, Answer::waits}, {Language::english, KEY_ESC, Answer::waits},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(std::string(c.language == Language::english ? "English, key " : "Czech, key ") +
                     std::to_string(c.key));
        ProgramRun p;
        // Has to come before run(), which plays the whole scenario. The English hint expected
        // below also shows that start-up leaves the chosen language alone.
        set_language(p.state.settings, c.language);
        p.vc.device.extended_key_at(ProgramRun::MENU_KEYS_MS, SCAN_END);
        p.vc.device.key_at(ProgramRun::MENU_KEYS_MS, KEY_ENTER);
        // One millisecond after Enter, since a key queued before the box opens would be discarded
        // and every case would look like waiting.
        p.vc.device.key_at(ProgramRun::MENU_KEYS_MS + 1, c.key);
        p.run();
        EXPECT_EQ(p.ended, c.answer == Answer::quits);
        EXPECT_EQ(p.state.quit_confirmed, c.answer == Answer::quits);
        if (c.answer == Answer::quits) {
            EXPECT_EQ(p.exit_code, 0);
        }
        // Back on a fresh menu, or still in the box with its hint.
        const std::string hint = c.language == Language::english ? "Are you sure?   Y / N"
                                                                 : "Jsi si jist ?   A / N";
        // Row 22 is the text row of the box and is blank on the plain menu. Together with the
        // ended flag above, this separates going back from quitting, which clears the screen too.
        if (c.answer == Answer::goes_back) {
            EXPECT_EQ(p.vc.trimmed_row(22), "");
        }
        if (c.answer == Answer::waits) {
            EXPECT_EQ(p.vc.text_at(30, 22, 21), hint);
        }
    }
}

}  // namespace
}  // namespace kroupel
