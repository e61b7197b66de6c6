/*
 * Checks the banner's data and then plays title_sequence on a recording device, which keeps the
 * tones and the screen as it was at any given millisecond. The sequence has two phases: a slide of
 * 80 steps of 30 ms, which ignores keys, and from 2400 ms a tune, which a key ends once the
 * current note is over. Each run therefore queues a key for the time after the slide, so that the
 * title can return. The expected times all follow from these step and note lengths.
 */
#include "shell/title_sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "console/cursor_shapes.h"
#include "console/key_codes.h"
#include "shell/title_banner.h"
#include "support/recording_device.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::RecordingDevice;
using testing::screen_text;

constexpr std::uint8_t LIGHT_SHADE = 0xB1;
constexpr std::uint8_t FULL_BLOCK = 0xDB;
constexpr TextAttribute START_ATTRIBUTE = 0x07;  // what the console starts with
constexpr TextAttribute YELLOW = 0x0E;

TEST(TitleBanner, EightRowsOfTwoWordsInTheirOwnColumnsAndShades) {
    for (int r = 1; r <= 8; ++r) {
        // Rows and characters both count from 1, so slot 0 of the banner is not looked at.
        const ShortString<81>& row = TITLE_BANNER[static_cast<std::size_t>(r)];
        ASSERT_EQ(row.length(), 80u) << "row " << r;
        bool first_word_inked = false;
        bool second_word_inked = false;
        for (std::size_t c = 1; c <= 80; ++c) {
            std::uint8_t ch = row.at(c);
            EXPECT_TRUE(ch == ' ' || ch == LIGHT_SHADE || ch == FULL_BLOCK)
                << "row " << r << " column " << c;
            // The first word may use columns 1 to 44 and the second 52 to 80, with seven blank
            // columns between them. Each word has its own block character, and the other word's
            // must not turn up in its columns.
            if (c <= 44) {
                EXPECT_NE(ch, FULL_BLOCK) << "row " << r << " column " << c;
                first_word_inked |= ch == LIGHT_SHADE;
            } else if (c <= 51) {
                EXPECT_EQ(ch, ' ') << "row " << r << " column " << c;
            } else {
                EXPECT_NE(ch, LIGHT_SHADE) << "row " << r << " column " << c;
                second_word_inked |= ch == FULL_BLOCK;
            }
        }
        // Letters eight rows high: every row carries part of both words.
        EXPECT_TRUE(first_word_inked) << "row " << r;
        EXPECT_TRUE(second_word_inked) << "row " << r;
    }
}

// The number of screen cells a UTF-8 text takes: one per character.
int cells_of(const std::string& utf8) {
    int cells = 0;
    // Skips UTF-8 continuation bytes, whose top bits are 10. "klávesu" has 8 bytes, but the second
    // byte of its á is not counted, which gives 7 cells.
    for (char ch : utf8) cells += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return cells;
}

// The device stands first because members are built in the order of declaration and the console is
// built from it.
struct TitleRun {
    RecordingDevice device;
    Console console{device};
};

// After step k, odd banner rows show their last k cells from column 1 and
// even rows their first k cells ending at column 80; the rest of each row is
// still as the clear left it.
void expect_slide_step(const Screen& screen, int k) {
    // Banner row r belongs on screen row 9 + r, so each pair fills rows 8 + 2p and 9 + 2p, from 10
    // to 17. At step 41, column 1 of an odd row shows its character 40 and column 41 its character
    // 80; an even row shows its character 1 at column 40 and its character 41 at column 80.
    for (int p = 1; p <= 4; ++p) {
        const auto& odd = TITLE_BANNER[static_cast<std::size_t>(2 * p - 1)];
        const auto& even = TITLE_BANNER[static_cast<std::size_t>(2 * p)];
        const int odd_row = 8 + 2 * p;
        const int even_row = 9 + 2 * p;
        for (int c = 1; c <= 80; ++c) {
            Cell want_odd = c <= k ? Cell{odd.at(static_cast<std::size_t>(80 - k + c)), YELLOW}
                                   : Cell{' ', START_ATTRIBUTE};
            EXPECT_EQ(screen.at(c, odd_row), want_odd)
                << "step " << k << " row " << odd_row << " column " << c;
            Cell want_even = c >= 81 - k ? Cell{even.at(static_cast<std::size_t>(c - 80 + k)), YELLOW}
                                         : Cell{' ', START_ATTRIBUTE};
            EXPECT_EQ(screen.at(c, even_row), want_even)
                << "step " << k << " row " << even_row << " column " << c;
        }
    }
}

TEST(TitleSequence, TheBannerSlidesInFromBothEdgesOneCellAStep) {
    TitleRun run;
    // Well after the slide's end at 2400, so it cannot disturb the steps and only lets the title
    // return.
    run.device.key_at(5000, 'k');
    title_sequence(run.console, CZECH_TEXTS);
    // Step k is on screen during its 30 ms tone, from 30 (k - 1) ms.
    for (int k : {1, 2, 41, 79, 80}) expect_slide_step(run.device.screen_at(30 * (k - 1)), k);

    // After step 1: one cell at each edge, the first and last of the rows.
    const Screen& first = run.device.screen_at(0);
    EXPECT_EQ(first.at(1, 10).ch, TITLE_BANNER[1].at(80));
    EXPECT_EQ(first.at(80, 11).ch, TITLE_BANNER[2].at(1));
    EXPECT_EQ(first.at(2, 10).ch, ' ');
    EXPECT_EQ(first.at(79, 11).ch, ' ');
}

TEST(TitleSequence, PresenterVersionAndPromptStandWhereTheyBelong) {
    TitleRun run;
    run.device.key_at(2450, 'k');
    title_sequence(run.console, CZECH_TEXTS);

    // The version and the prompt must not be there yet at the first step; they come after the
    // slide.
    const Screen& during_slide = run.device.screen_at(0);
    EXPECT_EQ(screen_text(during_slide, 1, 19, 80), std::string(80, ' '));
    EXPECT_EQ(screen_text(during_slide, 1, 25, 80), std::string(80, ' '));

    const Screen& s = run.console.screen();
    struct Text {
        int column, row;
        std::string text;
        TextAttribute attribute;
    };
    // In 0x8F the top bit of the attribute asks for blinking, over bright white on black.
    const Text texts[] = {
        {32, 5, "*******************", 0x0A},
        {32, 6, "MELDANIX uvádí hru:", 0x0F},
        {32, 7, "*******************", 0x0A},
        {37, 19, "Verze 1. 1.", YELLOW},
        {30, 25, "Stiskni libovolnou klávesu", 0x8F},
    };
    std::set<int> text_rows;
    for (const Text& t : texts) {
        text_rows.insert(t.row);
        std::string row = screen_text(s, 1, t.row, 80);
        std::string want = std::string(static_cast<std::size_t>(t.column - 1), ' ') + t.text;
        // Both strings are UTF-8, so the prefix is measured in bytes here, while the attribute
        // loop below has to count cells. The rest of the row must be blank.
        EXPECT_EQ(row.substr(0, want.size()), want) << "row " << t.row;
        EXPECT_EQ(row.find_first_not_of(' ', want.size()), std::string::npos) << "row " << t.row;
        for (int c = t.column; c < t.column + cells_of(t.text); ++c)
            EXPECT_EQ(s.at(c, t.row).attribute, t.attribute) << "row " << t.row << " column " << c;
    }
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(screen_text(s, 1, 9 + r, 80),
                  testing::to_utf8(TITLE_BANNER[static_cast<std::size_t>(r)].view()))
            << "banner row " << r;
    for (int row = 1; row <= 25; ++row) {
        // The text rows and the eight banner rows were compared above; each remaining row must be
        // empty.
        if (text_rows.count(row) || (row >= 10 && row <= 17)) continue;
        EXPECT_EQ(screen_text(s, 1, row, 80), std::string(80, ' ')) << "row " << row;
    }

    EXPECT_EQ(s.cursor_look(), CursorLook::Hidden);
    EXPECT_EQ(run.console.text_attribute(), 0x0A);  // light green on black
}

TEST(TitleSequence, TheSlideToneRisesFrom400To637HzIn80StepsOf30Ms) {
    TitleRun run;
    run.device.key_at(2450, 'k');
    title_sequence(run.console, CZECH_TEXTS);
    const auto& tones = run.device.tones();
    // The checks below read tone 80, the first note after the 80 steps, so there have to be at
    // least 81.
    ASSERT_GE(tones.size(), 81u);
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(tones[static_cast<std::size_t>(i)],
                  (ToneRecord{30 * i, 30 * i + 30, static_cast<unsigned>(400 + 3 * i)}))
            << "step " << i + 1;
    // The last step adds 3 * 79 = 237 to the starting 400 Hz.
    EXPECT_EQ(tones[79].hz, 637u);
    // The tune follows the slide at once, from its first note.
    EXPECT_EQ(tones[80], (ToneRecord{2400, 2500, 349}));
}

TEST(TitleSequence, KeysDuringTheSlideNeitherShortenItNorEndTheTitle) {
    TitleRun run;
    run.device.key_at(1, 'a');
    run.device.extended_key_at(500, SCAN_DOWN);
    run.device.key_at(1200, KEY_ENTER);
    run.device.key_at(2399, KEY_ESC);
    run.device.key_at(3000, 'n');  // during note 4 of the tune (2620..2920 is note 3)
    title_sequence(run.console, CZECH_TEXTS);
    const auto& tones = run.device.tones();
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(tones[static_cast<std::size_t>(i)].length_ms(), 30) << "step " << i + 1;
    // Notes 1..4 (100, 100, 300, 300 ms, each with its 10 ms gap) from 2400.
    EXPECT_EQ(run.device.clock_ms(), 2400 + 110 + 110 + 310 + 310);
    ASSERT_TRUE(run.console.key_pending());
    // The first key read is 'n', which shows that the four pressed during the slide were thrown
    // away.
    EXPECT_EQ(run.console.read_key(), 'n');
    EXPECT_EQ(run.device.keys_to_come(), 0u);
    EXPECT_FALSE(run.console.key_pending());
}

TEST(TitleSequence, TheKeyThatEndsTheTuneIsLeftPending) {
    struct Case {
        bool extended;
        std::uint8_t code;
    };
    for (Case c : {Case{false, 'k'}, Case{false, KEY_ESC}, Case{true, SCAN_UP}}) {
        TitleRun run;
        if (c.extended)
            run.device.extended_key_at(2450, c.code);
        else
            run.device.key_at(2450, c.code);
        title_sequence(run.console, CZECH_TEXTS);
        // The key comes at 2450, halfway through the first note, which still sounds until 2500
        // before its 10 ms gap.
        EXPECT_EQ(run.device.clock_ms(), 2510);  // after note 1 and its gap
        EXPECT_FALSE(run.device.tone_sounding());
        ASSERT_TRUE(run.console.key_pending());
        // An extended key waits as two reads, the marker and then the scan code, and neither may
        // have been used up by the title.
        if (c.extended) {
            EXPECT_EQ(run.console.read_key(), KEY_EXTENDED);
        }
        EXPECT_EQ(run.console.read_key(), c.code);
    }
}

}  // namespace
}  // namespace kroupel
