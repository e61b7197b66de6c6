// Every screen of the game drawn in English beside the same screen in Czech:
// each English text stands where the Czech one stands, in its colour, within
// the room it has there; frames, walls, items and blocks stay exactly as they
// are; and no Czech text is left on an English screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/key_codes.h"
#include "game/scripted_game.h"
#include "scores/high_score_table_reset.h"
#include "scores/results_screen.h"
#include "shell/instructions_screen.h"
#include "shell/title_sequence.h"
#include "support/program_run.h"
#include "support/virtual_console.h"
#include "texts/texts.h"

namespace kroupel {
namespace {

using testing::ProgramRun;
using testing::ScriptedGame;
using testing::to_utf8;
using testing::VirtualConsole;

// Menu keys are scheduled at LATER, and keys meant for the box or game that the menu opens at
// LATER + 1, so that they arrive after the menu's own.
constexpr std::int64_t LATER = ProgramRun::MENU_KEYS_MS;

// The whole program in the language, given keys from LATER on, up to the
// moment it waits for a key that never comes.
Screen program_waiting(Language language, const std::function<void(VirtualDevice&)>& keys) {
    // The language is set in the state before the program starts, so the title is already drawn in
    // it. run() swallows the exception for a missing key, and ended tells the two ways out apart:
    // a program that quit would leave some other screen than the one wanted.
    ProgramRun p;
    set_language(p.state.settings, language);
    keys(p.vc.device);
    p.run();
    EXPECT_FALSE(p.ended);
    return p.vc.console.screen();
}

// The keys are captured by value, so the function returned can be called once for each language,
// and each call schedules them afresh on a new device.
std::function<Screen(Language)> after_keys(std::function<void(VirtualDevice&)> keys) {
    return [keys](Language language) { return program_waiting(language, keys); };
}

// In the scenes below, 0 lefts starts a game, 1 opens the quit box, 2 the instructions, 3 the high
// score table and 4 the settings box. All the keys share one time and count on arriving in the
// order they were scheduled.
void menu_item(VirtualDevice& device, int lefts) {
    for (int i = 0; i < lefts; ++i) device.extended_key_at(LATER, SCAN_LEFT);
    device.key_at(LATER, KEY_ENTER);
}

// Calls the title sequence on its own rather than through the program, so the screen is the one it
// leaves when the space ends it, before any menu is drawn over it.
Screen title(Language language) {
    VirtualConsole vc;
    vc.device.key_at(ProgramRun::TITLE_KEY_MS, ' ');
    title_sequence(vc.console, texts_for(language));
    return vc.console.screen();
}

// The results after a game that scored score, with keys typed once the
// texts are typed; up to the wait for a key that never comes.
Screen results(Language language, std::uint16_t score, std::string_view keys) {
    VirtualConsole vc;
    RunState state;
    set_language(state.settings, language);
    // The scenes count on the reset table: against it a score of 7 earns a place and the prompt
    // for initials.
    reset_high_score_table(vc.console, state.high_scores);
    // A fixed time keeps the results the same from run to run and in both languages.
    state.end_time = "12:34:56";
    // With no keys the screen stops at the initials prompt; with "ABC\r" the initials are entered
    // and it stops at the next wait.
    if (!keys.empty()) vc.device.keys_at(10'000, keys);
    vc.run_until_starved([&] { results_screen(vc.console, state, true, score); });
    return vc.console.screen();
}

// One game on a field with nothing but the food and poison given, steered by
// the arrow keys given before each move; the screen as the game leaves it.
Screen game_ending(Language language, std::vector<FieldCell> food, std::vector<FieldCell> poison,
                   std::map<int, testing::KeyPress> steering) {
    // Unlike the scenes that wait for a key, this one must end by itself: the EXPECT on starved
    // fails if the game ran out of keys before the creature died.
    ScriptedGame game;
    set_language(game.state.settings, language);
    // Captures by value, so the lists of cells are the lambda's own. Clearing the field first
    // leaves nothing on it by chance that could end the game another way.
    game.set_up_field = [=](Console& console) {
        testing::clear_field(console);
        for (FieldCell f : food) testing::put_food(console, f.column, f.row);
        for (FieldCell p : poison) testing::put_poison(console, p.column, p.row);
    };
    game.steering = std::move(steering);
    game.run();
    EXPECT_FALSE(game.starved);
    return game.vc.console.screen();
}

const testing::KeyPress UP = testing::arrow(SCAN_UP);
const testing::KeyPress DOWN = testing::arrow(SCAN_DOWN);

using TextOf = std::string_view (*)(const Texts&);

// A text of the table, where the screen shows it: from (column, row), with
// room up to last_column.
struct Place {
    const char* what;
    // A function rather than a string, so that one Place can fetch its text from the Czech and
    // from the English table.
    TextOf text;
    int column;
    int row;
    // The last column counts as part of the room: from column 30 to last_column 44 a text may have
    // 15 characters.
    int last_column;
};

// One screen that can be drawn in either language, and the texts to look for on it. Each call of
// draw plays the scene from the start on a new console, so the drawings share no state.
struct Scene {
    const char* name;
    std::function<Screen(Language)> draw;
    std::vector<Place> places;
    // A row of text that shows the board's glyphs among its words (the
    // instructions' legend), or 0.
    int legend_row = 0;
};

// Columns count from 1. Reading stops at the right edge, so a text that would run off the screen
// comes back short and fails its comparison instead of reading outside the screen. The result may
// have more bytes than cells, since characters beyond ASCII take several bytes in UTF-8.
std::string cells(const Screen& screen, int column, int row, std::size_t length) {
    std::string bytes;
    for (int c = column; c < column + static_cast<int>(length) && c <= SCREEN_COLUMNS; ++c)
        bytes += static_cast<char>(screen.at(c, row).ch);
    return to_utf8(bytes);
}

std::string whole_row(const Screen& screen, int row) { return cells(screen, 1, row, SCREEN_COLUMNS); }

// Frames, walls, blocks, shades and the poison: what a text must never touch.
bool structure(std::uint8_t ch) { return ch >= 0xB0 && ch <= 0xDF; }

// Returns a part of the same characters, not a copy; a text of nothing but spaces becomes empty.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Every text of a table, the quit box's keys included.
std::vector<std::string_view> all_texts(const Texts& t) {
    // The views point into t, the two single key characters included, so the table must outlive
    // the result. A new text in the table has to be added here by hand, or the search for leftover
    // Czech will not know of it.
    std::vector<std::string_view> texts = {
        t.presenter, t.version, t.title_prompt, t.menu_heading,
        t.settings_heading, t.settings_back, t.steering_caption, t.sound_caption,
        t.arrow_keys_label, t.letter_keys_label, t.sound_on_label, t.sound_off_label,
        t.instructions_back, t.back_to_menu_prompt, t.quit_question,
        std::string_view(&t.quit_yes_key, 1), std::string_view(&t.quit_no_key, 1),
        t.status_steering, t.status_sound, t.status_quit, t.score_label,
        t.death_by_body, t.death_by_poison, t.death_by_wall, t.field_eaten,
        t.score_announcement, t.verdict_qualified, t.verdict_not_qualified, t.initials_prompt,
        t.table_title, t.table_when, t.table_who_score, t.table_date_time};
    for (const auto& item : t.menu_items) texts.push_back(item);
    for (const auto& line : t.instruction_lines) texts.push_back(line);
    return texts;
}

// Shared by the three scenes that show the high score table: after a game that did not qualify,
// after initials were entered, and from the menu. The headings must stand at the same cells in all
// three.
std::vector<Place> table_heading_places() {
    return {
        {"table title", [](const Texts& t) { return t.table_title.view(); }, 20, 6, 64},
        {"table: when", [](const Texts& t) { return t.table_when.view(); }, 20, 8, 64},
        {"table: who, score", [](const Texts& t) { return t.table_who_score.view(); }, 20, 9, 64},
        {"table: date, time", [](const Texts& t) { return t.table_date_time.view(); }, 20, 10, 64},
        {"prompt", [](const Texts& t) { return t.back_to_menu_prompt.view(); }, 26, 24, 80},
    };
}

template <int I>
std::string_view instruction_line(const Texts& t) {
    return t.instruction_lines[I];
}
template <int I>
std::string_view menu_item_text(const Texts& t) {
    return t.menu_items[I];
}

// The list that the three tests comparing or searching whole screens walk through; a scene added
// here is covered by all of them. Each Place gives the text's name, its source, column, row and
// last column, with columns and rows counted from 1.
std::vector<Scene> scenes() {
    std::vector<Scene> all;
    all.push_back({"title", title,
                   {{"presenter", [](const Texts& t) { return t.presenter.view(); }, 32, 6, 50},
                    {"version", [](const Texts& t) { return t.version.view(); }, 37, 19, 80},
                    {"prompt", [](const Texts& t) { return t.title_prompt.view(); }, 30, 25, 79}}});
    // The items keep the Czech columns 1, 14, 36, 53 and 72, a space at least
    // before the next.
    all.push_back({"main menu", after_keys([](VirtualDevice&) {}),
                   {{"heading", [](const Texts& t) { return t.menu_heading.view(); }, 31, 4, 76},
                    {"item 1", menu_item_text<0>, 1, 13, 12},
                    {"item 2", menu_item_text<1>, 14, 13, 34},
                    {"item 3", menu_item_text<2>, 36, 13, 51},
                    {"item 4", menu_item_text<3>, 53, 13, 70},
                    {"item 5", menu_item_text<4>, 72, 13, 78}}});
    // The four texts that stay the same whatever is switched; each of the two settings scenes adds
    // the two labels that its own settings show.
    std::vector<Place> box = {
        {"box heading", [](const Texts& t) { return t.settings_heading.view(); }, 20, 18, 44},
        {"box way back", [](const Texts& t) { return t.settings_back.view(); }, 20, 23, 44},
        {"steering caption", [](const Texts& t) { return t.steering_caption.view(); }, 20, 20, 29},
        {"sound caption", [](const Texts& t) { return t.sound_caption.view(); }, 20, 21, 29},
    };
    Scene settings{"settings box", after_keys([](VirtualDevice& d) { menu_item(d, 4); }), box};
    settings.places.push_back(
        {"arrow keys", [](const Texts& t) { return t.arrow_keys_label.view(); }, 30, 20, 44});
    settings.places.push_back(
        {"sound on", [](const Texts& t) { return t.sound_on_label.view(); }, 30, 21, 44});
    all.push_back(settings);
    // Enter switches the steering to letter keys, Down moves on to the sound, and the second Enter
    // turns it off, so both other labels are on one screen.
    Scene switched{"settings box, both switched", after_keys([](VirtualDevice& d) {
                       menu_item(d, 4);
                       d.key_at(LATER + 1, KEY_ENTER);
                       d.extended_key_at(LATER + 1, SCAN_DOWN);
                       d.key_at(LATER + 1, KEY_ENTER);
                   }),
                   box};
    switched.places.push_back(
        {"letter keys", [](const Texts& t) { return t.letter_keys_label.view(); }, 30, 20, 44});
    switched.places.push_back(
        {"sound off", [](const Texts& t) { return t.sound_off_label.view(); }, 30, 21, 44});
    all.push_back(switched);
    all.push_back({"instructions", after_keys([](VirtualDevice& d) { menu_item(d, 2); }),
                   {{"way back", [](const Texts& t) { return t.instructions_back.view(); }, 1, 1, 27},
                    {"line 1", instruction_line<0>, 28, 1, 80},
                    {"line 2", instruction_line<1>, 1, 3, 80},
                    {"line 3", instruction_line<2>, 1, 4, 80},
                    {"line 4", instruction_line<3>, 1, 5, 80},
                    {"line 5", instruction_line<4>, 1, 6, 80},
                    {"line 6", instruction_line<5>, 1, 7, 80},
                    {"line 7", instruction_line<6>, 1, 8, 80},
                    {"line 8", instruction_line<7>, 28, 11, 80},
                    {"line 9", instruction_line<8>, 1, 13, 13},
                    {"line 10", instruction_line<9>, 24, 13, 80},
                    {"line 11", instruction_line<10>, 1, 14, 13},
                    {"line 12", instruction_line<11>, 24, 14, 80},
                    {"line 13", instruction_line<12>, 24, 15, 80},
                    {"line 14", instruction_line<13>, 1, 16, 13},
                    {"line 15", instruction_line<14>, 24, 16, 80},
                    {"line 16", instruction_line<15>, 1, 17, 13},
                    {"line 17", instruction_line<16>, 24, 17, 80},
                    {"line 18", instruction_line<17>, 1, 18, 13},
                    {"line 19", instruction_line<18>, 24, 18, 80},
                    {"line 20", instruction_line<19>, 24, 19, 80},
                    {"line 21", instruction_line<20>, 28, 22, 80},
                    {"line 22", instruction_line<21>, 5, 23, 80},
                    {"prompt", [](const Texts& t) { return t.back_to_menu_prompt.view(); }, 25, 25, 79}},
                   23});
    // The question is left unanswered. The two answer keys have a room of one cell each, columns
    // 46 and 50, so a longer key text would not fit.
    all.push_back({"quit box", after_keys([](VirtualDevice& d) { menu_item(d, 1); }),
                   {{"question", [](const Texts& t) { return t.quit_question.view(); }, 30, 22, 45},
                    {"yes key", [](const Texts& t) { return std::string_view(&t.quit_yes_key, 1); }, 46, 22, 46},
                    {"no key", [](const Texts& t) { return std::string_view(&t.quit_no_key, 1); }, 50, 22, 50}}});
    // On row 25 the rooms touch: the steering caption may reach column 14 and its label starts at
    // 15. A text that fills its room may therefore meet the next one without a space between.
    all.push_back({"game", after_keys([](VirtualDevice& d) { menu_item(d, 0); }),
                   {{"steering", [](const Texts& t) { return t.status_steering.view(); }, 5, 25, 14},
                    {"its label", [](const Texts& t) { return t.arrow_keys_label.view(); }, 15, 25, 29},
                    {"sound", [](const Texts& t) { return t.status_sound.view(); }, 30, 25, 42},
                    {"its label", [](const Texts& t) { return t.sound_on_label.view(); }, 43, 25, 57},
                    {"quit", [](const Texts& t) { return t.status_quit.view(); }, 58, 25, 72},
                    {"score", [](const Texts& t) { return t.score_label.view(); }, 60, 2, 66}}});
    // The food lies on the creature's way up, and the Down given before move 2 turns it back into
    // its own body.
    all.push_back({"death by the body",
                   [](Language l) { return game_ending(l, {{40, 12}}, {}, {{1, UP}, {2, DOWN}}); },
                   {{"message", [](const Texts& t) { return t.death_by_body.view(); }, 30, 1, 57}}});
    // The poison lies on the way up, so the single turn before move 1 is enough.
    all.push_back({"death by poison",
                   [](Language l) { return game_ending(l, {}, {{40, 11}}, {{1, UP}}); },
                   {{"message", [](const Texts& t) { return t.death_by_poison.view(); }, 20, 1, 57}}});
    // On an empty field nothing stops the creature after it turns up, so it goes on to the wall.
    all.push_back({"death by the wall", [](Language l) { return game_ending(l, {}, {}, {{1, UP}}); },
                   {{"message", [](const Texts& t) { return t.death_by_wall.view(); }, 30, 1, 57}}});
    // Esc right after the start ends the game with a score too low for the table, which brings up
    // the other verdict and no prompt for initials.
    Scene not_qualified{"results, not in the table",
                        after_keys([](VirtualDevice& d) {
                            menu_item(d, 0);
                            d.key_at(LATER + 1, KEY_ESC);
                        }),
                        table_heading_places()};
    not_qualified.places.push_back(
        {"announcement", [](const Texts& t) { return t.score_announcement.view(); }, 35, 1, 48});
    not_qualified.places.push_back(
        {"verdict", [](const Texts& t) { return t.verdict_not_qualified.view(); }, 20, 3, 63});
    all.push_back(not_qualified);
    // The prompt starts at column 22 and its dots at index 17, so they stand at 22 + 17 = column
    // 39. The English words before them must fill exactly as many cells as the Czech ones, or the
    // dots would miss the field where the initials are typed.
    all.push_back(
        {"results, initials asked for", [](Language l) { return results(l, 7, ""); },
         {{"announcement", [](const Texts& t) { return t.score_announcement.view(); }, 35, 1, 48},
          {"verdict", [](const Texts& t) { return t.verdict_qualified.view(); }, 20, 3, 63},
          {"initials prompt", [](const Texts& t) { return t.initials_prompt.view(); }, 22, 13, 48},
          // The dots stand on the editor's field.
          {"initials' dots", [](const Texts& t) { return t.initials_prompt.view().substr(17); }, 39, 13, 48}}});
    all.push_back({"results, the new row in the table",
                   [](Language l) { return results(l, 7, "ABC\r"); }, table_heading_places()});
    all.push_back({"the table from the menu", after_keys([](VirtualDevice& d) { menu_item(d, 3); }),
                   table_heading_places()});
    return all;
}

// Checks the Czech screen as well as the English one: if the Czech text is not found at a Place,
// the coordinates are wrong and the English result would prove nothing.
TEST(EnglishScreens, EachTextStandsWhereTheCzechOneStandsAndFits) {
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        const Screen czech = scene.draw(Language::czech);
        const Screen english = scene.draw(Language::english);
        for (const Place& place : scene.places) {
            SCOPED_TRACE(place.what);
            std::string_view text = place.text(ENGLISH_TEXTS);
            std::string_view czech_text = place.text(CZECH_TEXTS);
            // The column of the text's last character: 10 characters from column 30 end at 39.
            int last = place.column + static_cast<int>(text.size()) - 1;
            // An empty text would pass the checks that follow without showing anything, so it
            // stops the test.
            ASSERT_FALSE(trimmed(text).empty());
            EXPECT_LE(last, place.last_column) << to_utf8(text);
            EXPECT_EQ(cells(czech, place.column, place.row, czech_text.size()), to_utf8(czech_text));
            EXPECT_EQ(cells(english, place.column, place.row, text.size()), to_utf8(text));
            const TextAttribute colour = czech.at(place.column, place.row).attribute;
            // The colour of the first Czech cell must hold for the whole English text, also where
            // that is the longer one. The limit keeps a text that is too long, already reported
            // above, from being read past the screen's edge.
            for (int c = place.column; c <= std::min(last, SCREEN_COLUMNS); ++c)
                EXPECT_EQ(english.at(c, place.row).attribute, colour) << "column " << c;
            // Within its room the text does not run straight into another.
            if (last < place.last_column) {
                // As last is below last_column, the cell after it is still within the text's own
                // room and on the screen.
                EXPECT_EQ(english.at(last + 1, place.row).ch, ' ') << "after " << to_utf8(text);
            }
        }
    }
}

TEST(EnglishScreens, FramesWallsAndItemsStayAsTheyAre) {
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        const Screen czech = scene.draw(Language::czech);
        const Screen english = scene.draw(Language::english);
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
                if (row == scene.legend_row) continue;
                const Cell& cs = czech.at(column, row);
                const Cell& en = english.at(column, row);
                // A cell counts when either screen has structure in it, so both a frame
                // overwritten by an English text and a stray block that only the English screen
                // shows are caught.
                if (!structure(cs.ch) && !structure(en.ch)) continue;
                EXPECT_EQ(en.ch, cs.ch) << column << "," << row;
                EXPECT_EQ(en.attribute, cs.attribute) << column << "," << row;
            }
        EXPECT_EQ(english.cursor_start_line, czech.cursor_start_line);
    }
}

TEST(EnglishScreens, NoCzechTextIsLeft) {
    std::vector<std::string> czech_only;
    const std::vector<std::string_view> english = all_texts(ENGLISH_TEXTS);
    for (std::string_view text : all_texts(CZECH_TEXTS)) {
        std::string_view core = trimmed(text);
        // Texts that are the same in both languages, spaces at the ends aside, may stand on an
        // English screen and are left out of the search.
        bool shared = false;
        for (std::string_view e : english) shared = shared || trimmed(e) == core;
        // Very short texts, such as the one-letter answer keys, would turn up by chance inside
        // English words.
        if (core.size() >= 3 && !shared) czech_only.push_back(to_utf8(core));
    }
    // Guards against an empty search: if the filter dropped nearly everything, the loops below
    // would pass without having looked for much.
    ASSERT_GT(czech_only.size(), 40u);
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        const Screen screen = scene.draw(Language::english);
        // Searches each row as a whole, so a Czech text is found at whatever column it stands, not
        // just at the places listed.
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            for (const std::string& text : czech_only)
                EXPECT_EQ(whole_row(screen, row).find(text), std::string::npos)
                    << "row " << row << ": " << text;
    }
}

// The typewriter's clicks for these texts typed one after the other from
// start_ms: one per character, 740 Hz for a space, 440 Hz for the rest.
std::vector<ToneRecord> clicks_for(const std::vector<std::string_view>& texts, std::int64_t start_ms) {
    // Each click sounds for 20 ms and the next starts 40 ms after it, with no extra pause between
    // texts. "A B" from 0 gives 440 Hz at 0 to 20, 740 Hz at 40 to 60 and 440 Hz at 80 to 100.
    std::vector<ToneRecord> clicks;
    std::int64_t t = start_ms;
    for (std::string_view text : texts)
        for (char ch : text) {
            clicks.push_back({t, t + 20, ch == ' ' ? 740u : 440u});
            t += 40;
        }
    return clicks;
}

TEST(EnglishScreens, TheTypewriterTypesTheEnglishWithTheSameClicks) {
    {
        SCOPED_TRACE("instructions");
        VirtualConsole vc;
        RunState state;
        set_language(state.settings, Language::english);
        std::vector<std::string_view> lines;
        for (const auto& line : ENGLISH_TEXTS.instruction_lines) lines.push_back(line);
        const std::vector<ToneRecord> clicks = clicks_for(lines, 0);
        // The last character's 40 ms are over by then, so the space arrives 5 ms after the lines
        // are done and ends the wait that would otherwise never end.
        vc.device.key_at(clicks.back().start_ms + 45, ' ');  // at the prompt
        instructions_screen(vc.console, state);
        // Besides demanding that more sounds after the lines, this keeps begin() + clicks.size()
        // within the recorded tones.
        ASSERT_GT(vc.tones().size(), clicks.size());
        EXPECT_EQ(std::vector<ToneRecord>(vc.tones().begin(), vc.tones().begin() + clicks.size()),
                  clicks);
        EXPECT_EQ(cells(vc.console.screen(), 25, 25, ENGLISH_TEXTS.back_to_menu_prompt.length()),
                  to_utf8(ENGLISH_TEXTS.back_to_menu_prompt));
    }
    {
        SCOPED_TRACE("results");
        VirtualConsole vc;
        RunState state;
        set_language(state.settings, Language::english);
        reset_high_score_table(vc.console, state.high_scores);
        // Well after the typing: the two texts have at most 18 + 44 = 62 characters, which take 62
        // * 40 = 2480 ms.
        vc.device.key_at(10'000, ' ');
        results_screen(vc.console, state, true, 0);
        // The announcement is typed together with the score, padded to four digits, so a score of
        // 0 adds four clicks at 440 Hz. Its leading space clicks too, at 740 Hz.
        const std::vector<ToneRecord> clicks = clicks_for(
            {" YOUR SCORE:  0000", ENGLISH_TEXTS.verdict_not_qualified.view()}, 0);
        ASSERT_GT(vc.tones().size(), clicks.size());
        EXPECT_EQ(std::vector<ToneRecord>(vc.tones().begin(), vc.tones().begin() + clicks.size()),
                  clicks);
    }
}

}  // namespace
}  // namespace kroupel
