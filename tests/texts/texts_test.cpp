// What the screens rely on in every table of texts: widths that make a redraw
// leave nothing behind, the table's bars on the frame's columns, the menu's
// names on the instructions page, and the quit box's letters.
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kroupel {
namespace {

struct Table {
    const char* name;
    const Texts& texts;
};
const Table TABLES[] = {{"Czech", CZECH_TEXTS}, {"English", ENGLISH_TEXTS}};

TEST(Texts, FixedWidthsHoldInEveryLanguage) {
    for (const Table& table : TABLES) {
        SCOPED_TRACE(table.name);
        const Texts& t = table.texts;
        // The settings lines and the status line are caption and label, 25
        // cells and 71 cells whatever the choice.
        for (std::string_view label :
             {t.arrow_keys_label.view(), t.letter_keys_label.view(), t.sound_on_label.view(),
              t.sound_off_label.view()})
            EXPECT_EQ(label.size(), 15u) << label;
        EXPECT_EQ(t.steering_caption.length(), 10u);
        EXPECT_EQ(t.sound_caption.length(), 10u);
        EXPECT_EQ(t.status_steering.length(), 10u);
        EXPECT_EQ(t.status_sound.length(), 13u);
        EXPECT_EQ(t.status_quit.length(), 15u);
        // The score's digits follow at (67,2) and at column 49 of row 1.
        EXPECT_EQ(t.score_label.length(), 7u);
        EXPECT_EQ(t.score_announcement.length(), 14u);
        // The question ends where the yes letter stands, at column 46.
        EXPECT_EQ(t.quit_question.length(), 16u);
        // The initials' dots stand on the editor's field, columns 39..48.
        EXPECT_EQ(t.initials_prompt.view().substr(17), "..........");
        EXPECT_EQ(t.initials_prompt.view().substr(0, 17).find('.'), std::string_view::npos);
    }
}

TEST(Texts, TheTablesHeadingsKeepTheFramesBars) {
    static constexpr auto BAR = "│"_cp;
    static constexpr auto TEE = "├"_cp;
    for (const Table& table : TABLES) {
        SCOPED_TRACE(table.name);
        const Texts& t = table.texts;
        struct Heading {
            std::string_view text;
            std::vector<std::size_t> bars;  // offsets of the vertical lines
        };
        for (const Heading& h : {Heading{t.table_title, {0, 44}}, Heading{t.table_when, {0, 13, 20, 44}},
                                 Heading{t.table_who_score, {0, 13}},
                                 Heading{t.table_date_time, {0, 13, 20, 33, 44}}}) {
            ASSERT_EQ(h.text.size(), 45u);
            for (std::size_t offset : h.bars) EXPECT_EQ(h.text.substr(offset, 1), BAR.view()) << offset;
        }
        EXPECT_EQ(t.table_who_score.view().substr(20, 1), TEE.view());
    }
}

TEST(Texts, TheInstructionsNameTheMenusItems) {
    for (const Table& table : TABLES) {
        SCOPED_TRACE(table.name);
        const Texts& t = table.texts;
        const int NAME_LINES[] = {8, 10, 13, 15, 17};
        for (int i = 0; i < 5; ++i) {
            std::string padded(t.menu_items[i].view());
            padded.resize(13, ' ');
            EXPECT_EQ(std::string(t.instruction_lines[NAME_LINES[i]].view()), padded);
        }
    }
}

TEST(Texts, TheQuitBoxsLettersAreTwoCapitals) {
    for (const Table& table : TABLES) {
        SCOPED_TRACE(table.name);
        EXPECT_TRUE(table.texts.quit_yes_key >= 'A' && table.texts.quit_yes_key <= 'Z');
        EXPECT_TRUE(table.texts.quit_no_key >= 'A' && table.texts.quit_no_key <= 'Z');
        EXPECT_NE(table.texts.quit_yes_key, table.texts.quit_no_key);
    }
    EXPECT_EQ(CZECH_TEXTS.quit_yes_key, 'A');
    EXPECT_EQ(ENGLISH_TEXTS.quit_yes_key, 'Y');
}

TEST(Texts, TheChoiceFollowsTheLanguage) {
    EXPECT_EQ(&texts_for(Language::czech), &CZECH_TEXTS);
    EXPECT_EQ(&texts_for(Language::english), &ENGLISH_TEXTS);
}

}  // namespace
}  // namespace kroupel
