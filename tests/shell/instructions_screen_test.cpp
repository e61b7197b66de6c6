/*
 * Runs the instructions page on a simulated console and checks what it leaves behind: screen
 * cells, click and tune records, clock, unread keys and cursor. The table in page() is the single
 * source for the expected values, since screen contents, line start times and click counts are all
 * computed from it. Keys are scheduled on the simulated clock before the page opens, and the page
 * then runs to its return. PageRun bundles a console with run state for most tests; two tests use
 * a RecordingDevice instead, because they look at the screen as it was in the middle of the run.
 */
#include "shell/instructions_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/cursor_shapes.h"
#include "console/key_codes.h"
#include "support/recording_device.h"
#include "support/virtual_console.h"

namespace kroupel {
namespace {

using testing::VirtualConsole;

// Columns and rows count from 1, as on the console. Each byte of text fills one cell, so the byte
// length is also the number of typed characters, clicks and columns.
struct PageLine {
    int color;
    int column, row;
    std::string text;  // code page 437
};

PageLine page_line(int color, int column, int row, std::string_view text) {
    return {color, column, row, std::string(text)};
}

// The page as it must be typed, in order.
const std::vector<PageLine>& page() {
    // Built on the first call and kept from then on, so references into it stay valid. Being local
    // to the function, it is also ready when PAGE_MS is computed during start-up.
    static const std::vector<PageLine> lines = {
        page_line(14, 28, 1, "KROUPEL  TOBLI - Instrukce:"_cp),
        page_line(3, 1, 3, "          Kroupel TOBLI je jednoducha \"akcni\" hra.  Pri hre hrac ovlada pohyb"_cp),
        page_line(3, 1, 4, "kroupela,  ktery neustale pozira vse, co mu stoji v ceste,  tak aby se vyhnul"_cp),
        page_line(3, 1, 5, "hranici hraci plochy, vlastnimu telu a jedu, ktery je rozmisten po hraci plo-"_cp),
        page_line(3, 1, 6, "se.  Naopak se kroupel vykrmuje potravou rozmistenou po hraci plose. Pozre-li"_cp),
        page_line(3, 1, 7, "kroupel potravu, prodlouzi se o jeden clanek a hrac ziskava bod. Cilem hry je"_cp),
        page_line(3, 1, 8, "ziskat maximalni pocet bodu."_cp),
        page_line(14, 28, 11, "Popis menu programu:"_cp),
        page_line(12, 1, 13, "HRA          "_cp),
        page_line(3, 24, 13, "spusti hru. Hru lze ukoncit klavesou ESC."_cp),
        page_line(12, 1, 14, "ZMENA KLAVES "_cp),
        page_line(3, 24, 14, "umoznuje zmenit ovladani kroupela (kurzorove sipky nebo"_cp),
        page_line(3, 24, 15, "klavesy Z,X,P,L) a vypnout nebo zapnout zvukove efekty."_cp),
        page_line(12, 1, 16, "TABULKA      "_cp),
        page_line(3, 24, 16, "zobrazi tabulku nejuspesnejsich hracu teto hry."_cp),
        page_line(12, 1, 17, "INSTRUKCE    "_cp),
        page_line(3, 24, 17, "zobrazi tento text."_cp),
        page_line(12, 1, 18, "KONEC        "_cp),
        page_line(3, 24, 18, "ukonci praci s programem, ale predtim jste dotazani zda"_cp),
        page_line(3, 24, 19, "to myslite vazne."_cp),
        page_line(14, 28, 22, "Vyznam nekterych znaku:"_cp),
        page_line(10, 5, 23, "O ... Potrava, ▓ ... Jed, # ... Hlava Tobliho, * ... Telo Tobliho."_cp),
    };
    return lines;
}

const PageLine& line_no(int number) { return page()[static_cast<std::size_t>(number - 1)]; }
int length_of(int number) { return static_cast<int>(line_no(number).text.size()); }

constexpr std::int64_t MS_PER_CHAR = 40;
constexpr TextAttribute ENTRY_ATTRIBUTE = 0x02;  // as the menu bar leaves it
constexpr TextAttribute BLINKING_WHITE = 0x8F;
// Constants of their own: clang 14 crashes on a text literal converted
// straight into a namespace-scope std::string.
constexpr auto HEADER = "ESC pro návrat"_cp;
// Its first letter, S at column 25 of row 25, is what the cursor test uses to tell whether the
// prompt is up.
constexpr auto PROMPT = "Stiskni cokoli pro návrat do menu"_cp;

// When the typing of a line starts, and when the whole page has been typed.
std::int64_t line_start_ms(int number) {
    std::int64_t t = 0;
    for (int n = 1; n < number; ++n) t += MS_PER_CHAR * length_of(n);
    return t;
}
const std::int64_t PAGE_MS = line_start_ms(23);

// A time while character k of a line is being typed.
std::int64_t during_char(int number, int k) { return line_start_ms(number) + MS_PER_CHAR * (k - 1) + 10; }

// The screen the page must leave: the header, lines 1..full_lines complete,
// the first partial_chars of the next line, and the prompt if asked for.
struct ExpectedScreen {
    // One row and one column larger than the 25 by 80 screen, so that positions counted from 1
    // index it directly. Row 0 and column 0 are never compared.
    std::array<std::array<Cell, 81>, 26> cells{};

    ExpectedScreen(int full_lines, int partial_chars, bool prompt) {
        // Untouched cells are blanks in the entry attribute, while a typed space takes its line's
        // colour. That difference alone shows that a space has been typed.
        for (auto& row : cells) row.fill(Cell{' ', ENTRY_ATTRIBUTE});
        put(1, 1, HEADER, BLINKING_WHITE);
        for (int n = 1; n <= full_lines; ++n)
            put(line_no(n).column, line_no(n).row, line_no(n).text,
                static_cast<TextAttribute>(line_no(n).color));
        // The partial line is the one after full_lines, so partial_chars must stay 0 when
        // full_lines is 22.
        if (partial_chars > 0) {
            const PageLine& l = line_no(full_lines + 1);
            put(l.column, l.row, l.text.substr(0, static_cast<std::size_t>(partial_chars)),
                static_cast<TextAttribute>(l.color));
        }
        if (prompt) put(25, 25, PROMPT, BLINKING_WHITE);
    }
    // Neither wraps nor checks bounds: a text has to end by column 80. The longest texts of the
    // page end at column 78.
    void put(int column, int row, std::string_view text, TextAttribute attribute) {
        for (std::size_t i = 0; i < text.size(); ++i)
            cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column) + i] =
                Cell{static_cast<std::uint8_t>(text[i]), attribute};
    }
};

void expect_screen(const Screen& screen, const ExpectedScreen& want) {
    for (int row = 1; row <= 25; ++row) {
        // The row is compared as one string, so a failure prints two readable lines of text
        // instead of up to 80 single cells. Attributes follow cell by cell, since blanks in
        // different colours look the same as text.
        std::string shown, wanted;
        for (int c = 1; c <= 80; ++c) {
            shown += static_cast<char>(screen.at(c, row).ch);
            wanted += static_cast<char>(want.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)].ch);
        }
        EXPECT_EQ(testing::to_utf8(shown), testing::to_utf8(wanted)) << "row " << row;
        for (int c = 1; c <= 80; ++c)
            EXPECT_EQ(screen.at(c, row).attribute,
                      want.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)].attribute)
                << "column " << c << " row " << row;
    }
}

// The tune never waits for a key, it only polls: a page that wrongly went on
// to the tune would play it for ever. This key, an hour on, ends it then.
constexpr std::int64_t LAST_RESORT_KEY_MS = 3600 * 1000;

// One run of the page with its own console and state. Keys have to be scheduled before open(),
// which returns only when the page has ended.
struct PageRun {
    VirtualConsole vc;
    RunState state;
    explicit PageRun(bool sound_off = 0) {
        // Typing takes about 36 seconds of simulated time, so a correct run returns long before
        // this key and never sees it.
        vc.device.key_at(LAST_RESORT_KEY_MS, '!');
        state.settings.sound_off = sound_off;
        // Starting from true gives expect_clean_exit() something to prove: the flag has to be
        // false after the page, whichever way it ended.
        state.typewriter.type_skip = true;  // whatever the last user left
        vc.console.set_text_attribute(ENTRY_ATTRIBUTE);
    }
    void open() { instructions_screen(vc.console, state); }
    // What holds on every way out.
    void expect_clean_exit() {
        EXPECT_FALSE(state.typewriter.type_skip);
        EXPECT_EQ(vc.console.screen().cursor_look(), CursorLook::Hidden);
        EXPECT_FALSE(vc.device.tone_sounding());
    }
};

// Guards the table itself. Every expected time is derived from its lengths, so a lost space in a
// literal would shift them all.
TEST(InstructionsPage, TheTableItselfKeepsTheLengthsOfThePage) {
    for (int n : {2, 3, 4, 5, 6}) EXPECT_EQ(length_of(n), 77) << "line " << n;
    // The menu names carry trailing blanks up to 13 characters. These are typed as well and cost
    // time and clicks like letters.
    for (int n : {9, 11, 14, 16, 18}) EXPECT_EQ(length_of(n), 13) << "line " << n;
    for (int n : {12, 13, 19})
        EXPECT_EQ(line_no(n).column + length_of(n) - 1, 78) << "line " << n;
    const std::string& legend = line_no(22).text;
    // The search text is 9 characters long, so adding 9 steps to the character right behind it. It
    // must be the single code page 437 byte of the shade, not a UTF-8 sequence.
    const std::size_t poison = legend.find("Potrava, ") + 9;
    EXPECT_EQ(static_cast<std::uint8_t>(legend[poison]), 0xB2);
}

TEST(InstructionsPage, EveryLineIsTypedInItsColourAtItsCellThenThePromptWaits) {
    PageRun run;
    run.vc.device.key_at(PAGE_MS + 5, 'k');  // during note 1 of the tune
    run.open();
    expect_screen(run.vc.console.screen(), ExpectedScreen(22, 0, true));

    // One click per character, 740 Hz for a space, in the order of the table.
    const auto& tones = run.vc.tones();
    // i counts the clicks and t the start time of the next one. Each click lasts 20 of the 40 ms,
    // so the second spans 40 to 60 ms.
    std::size_t i = 0;
    std::int64_t t = 0;
    for (const PageLine& line : page())
        for (char ch : line.text) {
            ASSERT_LT(i, tones.size());
            EXPECT_EQ(tones[i], (ToneRecord{t, t + 20, ch == ' ' ? 740u : 440u}))
                << "click " << i << " of row " << line.row;
            ++i;
            t += MS_PER_CHAR;
        }
    EXPECT_EQ(t, PAGE_MS);
    // Then the tune, until the key after its first note and gap.
    ASSERT_EQ(tones.size(), i + 1);
    EXPECT_EQ(tones[i], (ToneRecord{PAGE_MS, PAGE_MS + 100, 349}));
    EXPECT_EQ(run.vc.clock_ms(), PAGE_MS + 110);
    ASSERT_TRUE(run.vc.console.key_pending());
    EXPECT_EQ(run.vc.console.read_key(), 'k');
    run.expect_clean_exit();
}

// ESC is noticed only once the current character has had its full 40 ms. With ESC at 90 ms, during
// character 3 of the title, the page returns at 120 ms with three characters shown and three
// clicks made. After the last character of the page it also keeps the prompt from appearing.
TEST(InstructionsPage, EscEndsThePageAfterTheCharacterBeingTyped) {
    struct Case {
        const char* what;
        int line;
        int k;  // the character being typed when ESC comes
    };
    const Case cases[] = {
        {"first character of the title", 1, 1},
        {"during the title", 1, 3},
        {"first character of a line, a space", 2, 1},
        {"last character of line 7", 7, length_of(7)},
        {"during line 22", 22, 10},
        {"last character of the page", 22, length_of(22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageRun run;
        run.vc.device.key_at(during_char(c.line, c.k), KEY_ESC);
        run.open();
        const bool whole_line = c.k == length_of(c.line);
        expect_screen(run.vc.console.screen(),
                      whole_line ? ExpectedScreen(c.line, 0, false)
                                 : ExpectedScreen(c.line - 1, c.k, false));
        EXPECT_EQ(run.vc.clock_ms(), line_start_ms(c.line) + MS_PER_CHAR * c.k);
        // Dividing the start time by 40 gives back the number of characters in the lines before,
        // and each character makes one click.
        EXPECT_EQ(run.vc.tones().size(),
                  static_cast<std::size_t>(line_start_ms(c.line) / MS_PER_CHAR + c.k));
        EXPECT_FALSE(run.vc.console.key_pending());  // the ESC has been read
        run.expect_clean_exit();
    }
}

// One code is taken from the queue per character, so the place of ESC in the queue decides how far
// the typing gets. After three letters it is the fourth code: four characters stand on the screen
// and the clock reads 160 ms.
TEST(InstructionsPage, OtherKeysAreReadOnePerTypedCharacterAndLost) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> keys;  // all arriving during character 1
        int chars_typed;                 // when the ESC among them is read
    };
    const Case cases[] = {
        {"three letters, then ESC", {'a', 'b', 'c', KEY_ESC}, 4},
        {"an arrow key is two codes", {KEY_EXTENDED, SCAN_UP, KEY_ESC}, 3},
        {"Enter and Space, then ESC", {KEY_ENTER, ' ', KEY_ESC}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageRun run;
        for (std::uint8_t key : c.keys) run.vc.device.key_at(5, key);
        run.open();
        expect_screen(run.vc.console.screen(), ExpectedScreen(0, c.chars_typed, false));
        EXPECT_EQ(run.vc.clock_ms(), MS_PER_CHAR * c.chars_typed);
        EXPECT_FALSE(run.vc.console.key_pending());
        run.expect_clean_exit();
    }
}

// The typing uses up all the earlier codes, including both codes of the arrow key, so the first
// key left to read is the one that ended the wait.
TEST(InstructionsPage, KeysOtherThanEscDoNotStopTheTyping) {
    PageRun run;
    run.vc.device.keys_at(100, "qwerty");
    run.vc.device.key_at(1000, KEY_ENTER);
    run.vc.device.extended_key_at(5000, SCAN_LEFT);
    run.vc.device.keys_at(during_char(22, 3), "zz");
    run.vc.device.key_at(PAGE_MS + 5, 'k');
    run.open();
    expect_screen(run.vc.console.screen(), ExpectedScreen(22, 0, true));
    EXPECT_EQ(run.vc.console.read_key(), 'k');
    EXPECT_FALSE(run.vc.console.key_pending());
}

// The page does not empty the queue when it opens. ESC is third in it, behind x and y, so three
// characters are typed in 120 ms.
TEST(InstructionsPage, KeysPendingBeforeThePageAreReadByTheTyping) {
    PageRun run;
    run.vc.device.keys_at(0, "xy");
    run.vc.device.key_at(0, KEY_ESC);
    ASSERT_TRUE(run.vc.console.key_pending());  // in the queue before the page opens
    run.open();
    expect_screen(run.vc.console.screen(), ExpectedScreen(0, 3, false));
    EXPECT_EQ(run.vc.clock_ms(), 3 * MS_PER_CHAR);
    run.expect_clean_exit();
}

// The silent typing must still take PAGE_MS. Unlike the tune, which sees a key only after a note
// and its gap, the silent wait returns at the very millisecond of the key.
TEST(InstructionsPage, WithSoundOffThePageIsTypedAtTheSamePaceInSilence) {
    PageRun run(1);
    run.vc.device.key_at(PAGE_MS + 1000, 'k');
    run.open();
    expect_screen(run.vc.console.screen(), ExpectedScreen(22, 0, true));
    EXPECT_TRUE(run.vc.tones().empty());
    // The silent wait ends the moment the key comes.
    EXPECT_EQ(run.vc.clock_ms(), PAGE_MS + 1000);
    ASSERT_TRUE(run.vc.console.key_pending());
    EXPECT_EQ(run.vc.console.read_key(), 'k');
    run.expect_clean_exit();
}

TEST(InstructionsPage, EachCharacterStandsOnScreenFromItsClickOn) {
    testing::RecordingDevice device;
    Console console{device};
    RunState state;
    console.set_text_attribute(ENTRY_ATTRIBUTE);
    device.key_at(PAGE_MS + 5, 'k');
    instructions_screen(console, state);
    // Each look back falls 10 ms into a character, which must already be on the screen then, not
    // only after its 40 ms. At PAGE_MS the prompt must be up as well.
    expect_screen(device.screen_at(during_char(22, length_of(22))), ExpectedScreen(21, length_of(22), false));
    expect_screen(device.screen_at(during_char(12, 5)), ExpectedScreen(11, 5, false));
    expect_screen(device.screen_at(PAGE_MS), ExpectedScreen(22, 0, true));
}

TEST(InstructionsPage, TheWaitIgnoresKeysLeftOverFromTheTyping) {
    // Two keys during the last character: the typing reads one, the wait
    // discards the other and waits for a new key.
    struct Case {
        bool sound_off;
        std::int64_t want_return_ms;
    };
    // With the tune the key at +500 is seen after note 3 and its gap (+530).
    for (Case c : {Case{0, PAGE_MS + 530}, Case{1, PAGE_MS + 500}}) {
        SCOPED_TRACE(c.sound_off ? "sound off" : "sound on");
        PageRun run(c.sound_off);
        run.vc.device.keys_at(during_char(22, length_of(22)), "ab");
        run.vc.device.key_at(PAGE_MS + 500, 'z');
        run.open();
        EXPECT_EQ(run.vc.clock_ms(), c.want_return_ms);
        // Reading z first shows that neither a nor b was left in the queue.
        ASSERT_TRUE(run.vc.console.key_pending());
        EXPECT_EQ(run.vc.console.read_key(), 'z');
        EXPECT_FALSE(run.vc.console.key_pending());
        run.expect_clean_exit();
    }
}

// During the typing ESC is read and gone, but here it only ends the wait and is left for the
// caller, like any other key. It arrives at +50, inside the first note, so with sound the return
// comes at +110.
TEST(InstructionsPage, EscAtThePromptEndsTheWaitAndStaysPending) {
    struct Case {
        bool sound_off;
        std::int64_t want_return_ms;
    };
    for (Case c : {Case{0, PAGE_MS + 110}, Case{1, PAGE_MS + 50}}) {
        SCOPED_TRACE(c.sound_off ? "sound off" : "sound on");
        PageRun run(c.sound_off);
        run.vc.device.key_at(PAGE_MS + 50, KEY_ESC);
        run.open();
        EXPECT_EQ(run.vc.clock_ms(), c.want_return_ms);
        expect_screen(run.vc.console.screen(), ExpectedScreen(22, 0, true));
        ASSERT_TRUE(run.vc.console.key_pending());
        EXPECT_EQ(run.vc.console.read_key(), KEY_ESC);
        run.expect_clean_exit();
    }
}

TEST(InstructionsPage, TheBlockCursorShowsWhileTypingAndIsHiddenFromThePromptOn) {
    for (bool sound_off : {false, true}) {
        SCOPED_TRACE(sound_off ? "sound off" : "sound on");
        testing::RecordingDevice device;
        Console console{device};
        RunState state;
        state.settings.sound_off = sound_off;
        console.set_text_attribute(ENTRY_ATTRIBUTE);
        device.key_at(PAGE_MS + 2000, 'k');
        instructions_screen(console, state);
        int typing = 0, prompting = 0;
        for (const testing::ShownScreen& shown : device.shown()) {
            // No typed line reaches row 25, so an S in this cell can only come from the prompt.
            const bool prompt = shown.screen.at(25, 25).ch == 'S';
            (prompt ? prompting : typing) += 1;
            EXPECT_EQ(shown.screen.cursor_look(), prompt ? CursorLook::Hidden : CursorLook::Block)
                << "at " << shown.clock_ms << " ms";
        }
        // Without these two counts the loop would also pass if one of the phases had never been
        // recorded.
        EXPECT_GT(typing, 0);
        EXPECT_GT(prompting, 0);
        EXPECT_EQ(console.screen().cursor_look(), CursorLook::Hidden);
    }
}

}  // namespace
}  // namespace kroupel
