/*
 * Runs the melody, typewriter, cursor and screen-reading routines against a VirtualConsole and
 * expects exact results, which its virtual clock makes possible. Keys are scheduled before the
 * call, because a routine keeps control until it returns; afterwards the tests look at the clock,
 * the recorded tones, the screen and the keys left pending. A ToneRecord holds the start and end
 * in milliseconds and the frequency. The first test needs no console: it checks the melody's
 * tables, on which the timings of the melody tests rest.
 */
#include "console/shared_routines.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "console/cursor_shapes.h"
#include "console/key_codes.h"
#include "console/melody.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;

TEST(Melody, TablesKeepToTheTunesRules) {
    const std::set<int> pitches{349, 392, 440, 466, 523, 587};
    const std::set<int> lengths{100, 300, 400, 500, 600, 700};
    // Notes are numbered from 1, so the loop includes MELODY_LENGTH, and the sum below starts one
    // element after begin().
    for (int k = 1; k <= MELODY_LENGTH; ++k) {
        EXPECT_TRUE(pitches.count(MELODY_FREQUENCIES[k])) << "note " << k;
        EXPECT_TRUE(lengths.count(MELODY_DURATIONS[k])) << "note " << k;
    }
    const int opening_hz[] = {349, 392, 440, 523, 523, 587};
    const int opening_ms[] = {100, 100, 300, 300, 500, 100};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(MELODY_FREQUENCIES[k], opening_hz[k - 1]);
        EXPECT_EQ(MELODY_DURATIONS[k], opening_ms[k - 1]);
    }
    EXPECT_EQ(MELODY_FREQUENCIES[82], 349);
    EXPECT_EQ(MELODY_DURATIONS[82], 700);
    // Adding the 10 ms gap after each of the 82 notes gives the length of a pass: 27200 + 820 =
    // 28020 ms.
    EXPECT_EQ(std::accumulate(MELODY_DURATIONS.begin() + 1, MELODY_DURATIONS.end(), 0), 27200);
}

TEST(FlushKeyboard, ReadsBothCodesOfAnExtendedKey) {
    VirtualConsole vc;
    vc.device.extended_key_at(0, SCAN_UP);
    vc.device.key_at(0, 'x');
    flush_keyboard(vc.console);
    EXPECT_FALSE(vc.console.key_pending());
    // Nothing is left on the device either, so both codes of the arrow and the 'x' have really
    // been taken.
    EXPECT_EQ(vc.keys_to_come(), 0u);
}

TEST(PlayMelody, OnePassLasts28020MsAndThenStartsAgainAtNote1) {
    VirtualConsole vc;
    vc.device.key_at(28020 + 50, 'k');  // during note 1 of the second pass
    play_melody_until_key(vc.console);
    const auto& tones = vc.tones();
    // The 82 notes of the first pass and note 1 of the second.
    ASSERT_EQ(tones.size(), 83u);
    std::int64_t t = 0;
    for (int k = 1; k <= 82; ++k) {
        EXPECT_EQ(tones[k - 1], (ToneRecord{t, t + MELODY_DURATIONS[k], MELODY_FREQUENCIES[k]}));
        // The gap follows the last note too, so the second pass starts 10 ms after note 82 ends.
        t += MELODY_DURATIONS[k] + 10;
    }
    EXPECT_EQ(t, 28020);
    EXPECT_EQ(tones[82], (ToneRecord{28020, 28120, 349}));
    EXPECT_EQ(vc.clock_ms(), 28130);  // the key is seen after note 1 and its gap
    // The player only looks for a key and leaves it for its caller to read.
    EXPECT_TRUE(vc.console.key_pending());
    EXPECT_EQ(vc.console.read_key(), 'k');
}

TEST(PlayMelody, WithNoKeyToComeTheTestEndsInsteadOfLoopingForever) {
    VirtualConsole vc;
    EXPECT_THROW(play_melody_until_key(vc.console), NoKeyToCome);
    // The time of the throw is not fixed exactly: it must come later than 600000 - 28020 = 571980
    // ms, which is ten minutes less one pass.
    EXPECT_GT(vc.clock_ms(), 10 * 60 * 1000 - 28020);
}

TEST(PlayMelody, PendingKeysAreDiscardedAndTheNewKeyStaysPending) {
    VirtualConsole vc;
    vc.device.keys_at(0, "ab");
    vc.device.extended_key_at(0, SCAN_DOWN);
    // At 1 ms the keys of time 0 have been flushed and note 1 is sounding, so 'z' is the key that
    // ends the tune after a single tone.
    vc.device.key_at(1, 'z');
    play_melody_until_key(vc.console);
    EXPECT_EQ(vc.tones().front(), (ToneRecord{0, 100, 349}));
    EXPECT_EQ(vc.tones().size(), 1u);
    EXPECT_EQ(vc.console.read_key(), 'z');
    EXPECT_FALSE(vc.console.key_pending());
}

TEST(PlayMelody, AKeyAtTheStartOfALongNoteWaitsForTheNoteAndItsGap) {
    // Note 32 is the first 700 ms note; it starts after notes 1..31 and their gaps.
    std::int64_t start = 0;
    for (int k = 1; k < 32; ++k) start += MELODY_DURATIONS[k] + 10;
    ASSERT_EQ(MELODY_DURATIONS[32], 700);
    VirtualConsole vc;
    // One millisecond after the start puts the key inside note 32; at the start itself it could be
    // seen by the check that follows note 31.
    vc.device.key_at(start + 1, ' ');
    play_melody_until_key(vc.console);
    EXPECT_EQ(vc.clock_ms(), start + 710);
    EXPECT_EQ(vc.tones().size(), 32u);
}

TEST(SetCursorShape, OnlyTheThreeShapesChangeTheCursor) {
    struct Case {
        int shape;
        std::uint8_t start;
    };
    for (Case c : {Case{CURSOR_BLOCK, 0}, Case{CURSOR_NORMAL, 12}, Case{CURSOR_HIDDEN, 32}}) {
        VirtualConsole vc;
        vc.console.set_cursor_lines(5, 7);
        set_cursor_shape(vc.console, c.shape);
        EXPECT_EQ(vc.console.screen().cursor_start_line, c.start);
        EXPECT_EQ(vc.console.screen().cursor_end_line, 13);
    }
    for (int other : {1, 2, 11, 13, 31, 33, -1}) {
        VirtualConsole vc;
        vc.console.set_cursor_lines(5, 7);
        set_cursor_shape(vc.console, other);
        EXPECT_EQ(vc.console.screen().cursor_start_line, 5) << other;
        EXPECT_EQ(vc.console.screen().cursor_end_line, 7) << other;
    }
}

TEST(TypeText, EmptyTextDoesNothingAndClearsSkip) {
    VirtualConsole vc;
    // The fields are the text, its first column, its row and type_skip. The last works both ways:
    // going in, it allows ESC to end the text; coming out, it tells whether ESC did.
    TypewriterInputs in{ShortString<255>(""), 10, 10, true};
    type_text(vc.console, false, in);
    EXPECT_FALSE(in.type_skip);
    EXPECT_EQ(vc.clock_ms(), 0);
    EXPECT_TRUE(vc.tones().empty());
}

TEST(TypeText, Takes40MsACharacterWithA740HzSpaceAnd440HzOtherwise) {
    VirtualConsole vc;
    // The _cp literal makes the box character a single page byte, so the text is four characters
    // long and takes 4 * 40 = 160 ms. As UTF-8 it would be three bytes.
    TypewriterInputs in{ShortString<255>("A b║"_cp), 5, 7, false};
    type_text(vc.console, false, in);
    EXPECT_EQ(vc.text_at(5, 7, 4), "A b║");
    EXPECT_EQ(vc.clock_ms(), 160);
    EXPECT_EQ(vc.tones(), (std::vector<ToneRecord>{
                              {0, 20, 440}, {40, 60, 740}, {80, 100, 440}, {120, 140, 440}}));
}

TEST(TypeText, SoundOffKeepsThePaceInSilence) {
    VirtualConsole vc;
    TypewriterInputs in{ShortString<255>("Hello world"), 1, 1, false};
    // The second argument turns the sound off. Eleven characters still take 11 * 40 = 440 ms.
    type_text(vc.console, true, in);
    EXPECT_EQ(vc.clock_ms(), 440);
    EXPECT_TRUE(vc.tones().empty());
}

TEST(TypeText, WithSkipForbiddenEscIsNeitherReadNorObeyed) {
    VirtualConsole vc;
    vc.device.key_at(10, KEY_ESC);
    TypewriterInputs in{ShortString<255>("abcdef"), 1, 2, false};
    type_text(vc.console, false, in);
    EXPECT_EQ(vc.trimmed_row(2), "abcdef");
    EXPECT_FALSE(in.type_skip);
    ASSERT_TRUE(vc.console.key_pending());
    EXPECT_EQ(vc.console.read_key(), KEY_ESC);
}

TEST(TypeText, EscDuringCharacterKEndsTheTextAfterIt) {
    // k is the character being typed when ESC arrives (at 40k - 30 ms).
    for (int k : {1, 3, 6}) {
        VirtualConsole vc;
        // For k = 3 the character runs from 80 to 120 ms and ESC arrives at 90, during its click.
        // The text then ends at 120 ms with "abc" on the screen.
        vc.device.key_at(40 * k - 30, KEY_ESC);
        TypewriterInputs in{ShortString<255>("abcdef"), 1, 2, true};
        type_text(vc.console, false, in);
        EXPECT_EQ(vc.trimmed_row(2), std::string("abcdef").substr(0, k)) << k;
        EXPECT_TRUE(in.type_skip) << k;
        EXPECT_EQ(vc.clock_ms(), 40 * k) << "full click and both waits for the last one";
        EXPECT_EQ(vc.tones().size(), std::size_t(k));
        EXPECT_FALSE(vc.console.key_pending()) << "the ESC has been read";
    }
}

TEST(TypeText, OtherKeysAreReadOneACharacterAndLost) {
    VirtualConsole vc;
    vc.device.keys_at(0, "xyz");
    vc.device.key_at(0, KEY_ESC);  // the fourth code read, after character 4
    TypewriterInputs in{ShortString<255>("abcdef"), 1, 2, true};
    type_text(vc.console, false, in);
    // 'x', 'y' and 'z' are read after 'a', 'b' and 'c', and the ESC after 'd'.
    EXPECT_EQ(vc.trimmed_row(2), "abcd");
    EXPECT_TRUE(in.type_skip);
}

TEST(TypeText, AnExtendedKeyCostsTwoCharactersOfReading) {
    VirtualConsole vc;
    vc.device.extended_key_at(0, SCAN_LEFT);
    vc.device.key_at(0, KEY_ESC);
    TypewriterInputs in{ShortString<255>("abcdef"), 1, 2, true};
    type_text(vc.console, false, in);
    // The 0 is read after 'a', the scan code after 'b' and the ESC only after 'c'.
    EXPECT_EQ(vc.trimmed_row(2), "abc");
}

TEST(TypeText, AnEscTypedIntoAFullKeyboardBufferIsLostAndTakenWhenPressedAgain) {
    // 40 keys and an ESC at once: 15 keys fit, the ESC is lost. Pressed again
    // during character 2, it finds room behind 13 keys: it is the 15th key
    // read, after character 16.
    VirtualConsole vc;
    vc.device.keys_at(0, std::string(40, 'x'));
    vc.device.key_at(0, KEY_ESC);
    vc.device.key_at(50, KEY_ESC);
    // Thirty characters, well past the sixteen expected on the screen, so it is the ESC that ends
    // the text and not its length.
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123";
    TypewriterInputs in{ShortString<255>(text), 1, 2, true};
    type_text(vc.console, false, in);
    EXPECT_EQ(vc.trimmed_row(2), text.substr(0, 16));
    EXPECT_TRUE(in.type_skip);
    EXPECT_EQ(vc.clock_ms(), 16 * 40);
    EXPECT_FALSE(vc.console.key_pending());
}

TEST(TypeText, UsesItsOwnColumnAndTheCurrentAttribute) {
    VirtualConsole vc;
    vc.console.set_text_color(14);
    TypewriterInputs in{ShortString<255>("xy"), 79, 3, false};
    type_text(vc.console, false, in);
    EXPECT_EQ(vc.text_at(79, 3, 2), "xy");
    // Column 80 holds the second character, so the attribute is checked beyond the first cell.
    EXPECT_EQ(vc.attribute_at(80, 3), 0x0E);
    EXPECT_EQ(in.type_column, 79) << "the inputs keep the first cell";
}

TEST(ReadScreenChar, ReturnsTheCharacterWhateverItsColourAndLeavesTheCursorThere) {
    VirtualConsole vc;
    vc.console.set_text_color(9);
    vc.console.move_cursor(7, 3);
    vc.console.write_char(0xDB);
    EXPECT_EQ(read_screen_char(vc.console, 7, 3), 0xDB);
    // These checks have to come before the read of column 8, which moves the cursor again.
    EXPECT_EQ(vc.console.cursor_column(), 7);
    EXPECT_EQ(vc.console.cursor_row(), 3);
    EXPECT_EQ(read_screen_char(vc.console, 8, 3), ' ');
}

TEST(DeathTune, FourFallingTonesWithNoGap) {
    VirtualConsole vc;
    death_tune(vc.console);
    EXPECT_EQ(vc.tones(), (std::vector<ToneRecord>{
                              {0, 500, 500}, {500, 1000, 400}, {1000, 1500, 300}, {1500, 2000, 200}}));
    // The clock stops where the last tone ends: unlike the melody's notes, these have no gap after
    // them.
    EXPECT_EQ(vc.clock_ms(), 2000);
}

}  // namespace
}  // namespace kroupel
