// Every text the game shows, one table per language. The screens take their
// texts from the table of the language chosen at start-up and keep their own
// places, colours and timings, so a translation changes only the words.
#pragma once

#include <array>
#include <cstddef>

#include "console/cp437.h"
#include "console/short_string.h"
#include "texts/language.h"

namespace kroupel {

// A text of at most N characters. A longer one does not compile, so no text
// of a table can be cut where it is shown.
template <std::size_t N>
struct Text : ShortString<N> {
    constexpr Text() = default;
    template <std::size_t M>
        requires(M <= N)
    constexpr Text(const Cp437Text<M>& text) : ShortString<N>(text.view()) {}
};

inline constexpr int INSTRUCTION_LINE_COUNT = 22;

// Each capacity is the room the text has on its screen.
struct Texts {
    // The title: the presenter between two rows of 19 stars at (32,6), the
    // version at (37,19), the blinking prompt at (30,25).
    Text<19> presenter;
    Text<11> version;
    Text<26> title_prompt;

    // The main menu: the heading inside the frame at (31,4), and the items of
    // the menu bar, slots 1..5.
    Text<46> menu_heading;
    std::array<Text<12>, 5> menu_items;

    // The settings box, inside columns 20..44: its heading (20,18), the way
    // back (20,23), and the two setting lines, a caption of 10 cells and a
    // label of 15.
    Text<25> settings_heading;
    Text<25> settings_back;
    Text<10> steering_caption;
    Text<10> sound_caption;
    Text<15> arrow_keys_label;
    Text<15> letter_keys_label;
    Text<15> sound_on_label;
    Text<15> sound_off_label;

    // The instructions page: the note at (1,1), then its 22 typed lines in
    // the order and at the places the page types them.
    Text<14> instructions_back;
    std::array<Text<80>, INSTRUCTION_LINE_COUNT> instruction_lines;

    // The blinking prompt under the instructions and under the table.
    Text<33> back_to_menu_prompt;

    // The quit box: the question of 16 cells, then the two key letters shown
    // highlighted; the first quits, the second goes back (either case).
    Text<16> quit_question;
    char quit_yes_key;
    char quit_no_key;

    // The game: the status line from (5,25), caption, label, caption, label,
    // caption, "ESC"; the score's label at (60,2); the messages on row 1,
    // columns 20..57.
    Text<10> status_steering;
    Text<13> status_sound;
    Text<15> status_quit;
    Text<7> score_label;
    Text<28> death_by_body;    // at (30,1)
    Text<38> death_by_poison;  // at (20,1)
    Text<28> death_by_wall;    // at (30,1)
    Text<38> field_eaten;      // at (20,1)

    // The results: the announcement before the four digits, typed at (35,1);
    // the verdicts typed at (20,3); the initials prompt at (22,13), whose
    // dots must stand on the editor's columns 39..48.
    Text<14> score_announcement;
    Text<44> verdict_qualified;
    Text<44> verdict_not_qualified;
    Text<27> initials_prompt;

    // The heading rows 6, 8, 9 and 10 of the table, 45 cells each, frame
    // characters included.
    Text<45> table_title;
    Text<45> table_when;
    Text<45> table_who_score;
    Text<45> table_date_time;
};

extern const Texts CZECH_TEXTS;
extern const Texts ENGLISH_TEXTS;

const Texts& texts_for(Language language);

}  // namespace kroupel
