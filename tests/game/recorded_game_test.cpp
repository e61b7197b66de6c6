// Games recorded on the virtual device, with keys at awkward moments, and
// played back: the same screens at the same times, the same tones, the
// same score and end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/board_glyphs.h"
#include "console/key_codes.h"
#include "game/game_loop.h"
#include "game/playfield.h"
#include "store/game_record_text.h"
#include "game/recorded_game.h"
#include "support/greedy_steering.h"
#include "support/recording_device.h"
#include "tests/game/scripted_game.h"

namespace kroupel::testing {
namespace {

// Plays whole games on a virtual device, then feeds only the resulting replay text to a second,
// fresh device and compares the two. play_recorded yields the game's screens, tones, score and
// text; play_record reads the text and runs it through a GamePlayer, live or fast. The shared
// cases supply awkward key timings and settings, and because nothing but the text crosses over, a
// seed, setting or waiting key that the text failed to carry would show up as a difference.
// Screens count as equal only when the cells, the cursor's position and its shape all match.
bool same_screen(const Screen& a, const Screen& b) {
    return a.cells == b.cells && a.cursor_column == b.cursor_column && a.cursor_row == b.cursor_row &&
           a.cursor_start_line == b.cursor_start_line && a.cursor_end_line == b.cursor_end_line;
}

// What is kept of a recorded game. The screens are cut off where the results begin, but the tones
// are not, so the tones may run on past the game's end.
struct PlayedGame {
    std::vector<ShownScreen> shown;
    std::vector<ToneRecord> tones;
    std::uint16_t score = 0;
    GameEnding ending = GameEnding::esc;
    std::string replay;  // the run state's record of it
};

// One game as play_game plays it (recorded into the run state), on a device
// the case has scheduled keys on; the results screen that follows waits
// for keys nobody presses.
using Steering = std::function<PassObserver(VirtualDevice&, Console&)>;

// Runs before first and keys second, then the game, by one of two routes. Without steering,
// play_game does the recording itself; with steering, the recording is done here so that an
// observer can be handed to run_game. Both routes leave the score and the replay text in state,
// where they are picked up afterwards.
PlayedGame play_recorded(const std::function<void(VirtualDevice&)>& keys,
                         const std::function<void(RunState&, Console&)>& before = {},
                         const Steering& steering = {}) {
    RecordingDevice device;
    Console console(device);
    RunState state = default_run_state();
    console.set_text_attribute(GREEN_ON_BLACK);
    console.set_cursor_lines(32, 13);
    // Comes after the default colours and cursor are set, so a case can override them, and before
    // the game starts, so that its settings, seed or waiting keys are in place when recording
    // begins.
    if (before) before(state, console);
    keys(device);
    PlayedGame played;
    try {
        if (steering) {
            // The game as play_game records it, with a player that looks at it.
            GameRecord record = record_fields(state);
            // The recorder is set up on the console before run_game, so that it is there for the
            // whole game. finish needs the ending and the score, so it follows the game, and the
            // record is turned into text only after that.
            GameRecorder recorder(console, record);
            GameEnding ending = run_game(console, state, state.last_score, steering(device, console));
            EXPECT_TRUE(recorder.finish(ending, state.last_score));
            state.last_game = replay_text(record);
        } else {
            // Normally left by the NoKeyToCome exception, when the results screen waits for a key.
            // state is declared outside the try block, so the score and replay stored in it can
            // still be read afterwards.
            play_game(console, state, state.last_score);
        }
    } catch (const NoKeyToCome& e) {
        // A steered game calls run_game directly and reaches no results screen, so running out of
        // keys here means the game itself got stuck.
        if (steering) ADD_FAILURE() << e.what();
    }
    played.score = state.last_score;
    played.replay = state.last_game;
    // The game's own screens and tones: up to the last before the results.
    for (const ShownScreen& s : device.shown()) {
        // The letter S at column 60, row 2 marks a screen of the game. The first screen is kept
        // whatever it shows; after that, the first one without the S ends the copy.
        if (s.screen.at(60, 2).ch != 'S' && !played.shown.empty()) break;
        played.shown.push_back(s);
    }
    played.tones = device.tones();
    return played;
}

struct PlayedBack {
    PlaybackResult result;
    std::vector<ShownScreen> shown;
    std::vector<ToneRecord> tones;
};

// Plays a replay text back on a new device. Text that can't be read fails the test and returns an
// empty PlayedBack, so callers then compare against no screens at all.
PlayedBack play_record(const std::string& replay, PlaybackPace pace,
                       const std::function<void(VirtualDevice&)>& viewer_keys = {}) {
    ReplayReading reading = read_replay(replay);
    EXPECT_TRUE(reading.record) << reading.why_not << "\n" << replay;
    PlayedBack back;
    if (!reading.record) return back;
    RecordingDevice device;
    device.keys_from_elsewhere();
    if (viewer_keys) viewer_keys(device);
    // The player stands between the console and the recording device: the console uses it as its
    // device, while the screens and tones are collected from the real one underneath. viewer_keys
    // are therefore keys of the person watching, not of the game.
    GamePlayer player(device, *reading.record, pace);
    Console console(player);
    back.result = play_back(console, player);
    back.shown = device.shown();
    back.tones = device.tones();
    return back;
}

// One game to record: keys schedules the key presses, before adjusts the state and console ahead
// of the start, and steering, when given, supplies a player that reacts to the screen. The last
// two may be left empty.
struct RecordedCase {
    RecordedCase(const char* case_name, std::function<void(VirtualDevice&)> case_keys,
                 std::function<void(RunState&, Console&)> case_before = {}, Steering case_steering = {})
        : name(case_name), keys(std::move(case_keys)), before(std::move(case_before)),
          steering(std::move(case_steering)) {}
    const char* name;
    std::function<void(VirtualDevice&)> keys;
    std::function<void(RunState&, Console&)> before;
    Steering steering;
};

void press(VirtualDevice& device, std::int64_t at_ms, std::uint8_t scan_code) {
    device.extended_key_at(at_ms, scan_code);
}

// Built once and shared by the tests, which record each game anew. Times are in milliseconds, and
// most are written as a first key plus multiples of 280, the step length these keys are timed
// against.
const std::vector<RecordedCase>& recorded_cases() {
    static const std::vector<RecordedCase> cases = {
        {"an idle start, then turns at step boundaries",
         [](VirtualDevice& d) {
             press(d, 1500, SCAN_UP);
             // With the first key at 1500, this turn falls at 1500 + 840 = 2340 ms, exactly three
             // steps later.
             press(d, 1500 + 3 * 280, SCAN_LEFT);
             press(d, 1500 + 6 * 280, SCAN_DOWN);
             press(d, 1500 + 9 * 280, SCAN_RIGHT);
             d.key_at(1500 + 30 * 280, KEY_ESC);
         }},
        {"keys during the step's click",
         [](VirtualDevice& d) {
             press(d, 700, SCAN_DOWN);
             // The extra 3 ms puts each key just after a step has begun: the first at 700 + 280 +
             // 3 = 983 ms. Odd presses go left, even ones down.
             for (int i = 1; i <= 8; ++i) press(d, 700 + i * 280 + 3, i % 2 ? SCAN_LEFT : SCAN_DOWN);
             press(d, 700 + 12 * 280 + 9, SCAN_UP);
             d.key_at(700 + 40 * 280 + 5, KEY_ESC);
         }},
        {"a burst of keys within one step",
         [](VirtualDevice& d) {
             press(d, 10, SCAN_RIGHT);
             // All five arrive at the same moment, 10 + 560 + 100 = 670 ms, so their order in the
             // queue is all that tells them apart.
             for (std::uint8_t scan : {SCAN_UP, SCAN_LEFT, SCAN_UP, SCAN_RIGHT, SCAN_DOWN})
                 press(d, 10 + 2 * 280 + 100, scan);
             d.keys_at(10 + 4 * 280 + 50, "abc");
             d.key_at(10 + 50 * 280, KEY_ESC);
         }},
        {"the 15-key buffer full and overflowing",
         [](VirtualDevice& d) {
             press(d, 0, SCAN_LEFT);
             // 24 arrows at one instant are more than the buffer's 15 keys, so the later ones are
             // dropped. The ESC that counts is the one at 400 + 11200 = 11600 ms.
             for (int i = 0; i < 24; ++i) press(d, 400, i % 2 ? SCAN_UP : SCAN_DOWN);
             d.keys_at(401, "xyz");
             d.key_at(402, KEY_ESC);  // lost: the buffer is full
             d.key_at(400 + 40 * 280, KEY_ESC);
         }},
        {"a held key that repeats",
         [](VirtualDevice& d) {
             press(d, 300, SCAN_RIGHT);
             d.hold_extended_key(1000, 4000, SCAN_UP, 500, 30);
             press(d, 4100, SCAN_LEFT);
         }},
        {"keys waiting as the game starts",
         [](VirtualDevice& d) { d.key_at(20 * 280, KEY_ESC); },
         [](RunState&, Console& console) {
             KeyBufferState state;
             // An arrow key is two codes, a 0 and then its scan code, so this is one down arrow
             // followed by a plain q.
             state.codes = {0, SCAN_DOWN, 'q'};
             ASSERT_TRUE(console.restore_key_buffer(state));
         }},
        {"letter keys, no sound, random fields",
         [](VirtualDevice& d) {
             d.keys_at(100, "p");
             d.keys_at(100 + 4 * 280, "z");
             // Two presses of the same letter at once, at 100 + 2240 = 2340 ms.
             d.keys_at(100 + 8 * 280, "ll");
             d.keys_at(100 + 30 * 280, "\x1b");
         },
         [](RunState& state, Console& console) {
             set_letter_keys(state.settings, true);
             set_sound_off(state.settings, true);
             state.random_fields = true;
             // A fixed seed keeps the random field the same from run to run. The playback console
             // isn't given it, so it has to come from the replay.
             console.set_random_seed(0xDEADBEEF);
         }},
        {"a long game that eats and speeds up",
         [](VirtualDevice&) {}, {},
         [](VirtualDevice& device, Console& console) { return greedy_steering(device, console, 400); }},
        {"the day's field in English",
         [](VirtualDevice& d) { press(d, 2000, SCAN_LEFT); },
         [](RunState& state, Console&) {
             set_language(state.settings, Language::english);
             state.daily_day = "2027-01-04";
         }},
    };
    return cases;
}

TEST(RecordedGame, PlaysBackAtItsOwnPaceToTheSameScreensTonesAndEnd) {
    for (const RecordedCase& c : recorded_cases()) {
        SCOPED_TRACE(c.name);
        PlayedGame game = play_recorded(c.keys, c.before, c.steering);
        ASSERT_FALSE(game.replay.empty());
        PlayedBack back = play_record(game.replay, PlaybackPace::live);
        EXPECT_TRUE(back.result.as_recorded) << back.result.why_not;
        EXPECT_EQ(back.result.score, game.score);
        if (c.steering) {
            EXPECT_GE(game.score, 10);  // past the first speed-up
        }
        // The playback may show further screens after the game's last one; only those with a
        // counterpart in the game are compared.
        ASSERT_GE(back.shown.size(), game.shown.size());
        for (std::size_t i = 0; i < game.shown.size(); ++i) {
            SCOPED_TRACE("screen " + std::to_string(i));
            EXPECT_EQ(back.shown[i].clock_ms, game.shown[i].clock_ms);
            EXPECT_TRUE(same_screen(back.shown[i].screen, game.shown[i].screen));
        }
        // The game's tones (the results screen's typing starts after them).
        ASSERT_GE(game.tones.size(), back.tones.size());
        // Runs over the playback's tones, since the game's list goes on into the results screen.
        for (std::size_t i = 0; i < back.tones.size(); ++i) EXPECT_EQ(back.tones[i], game.tones[i]);
    }
}

TEST(RecordedGame, PlaysBackAsFastAsItGoesToTheSameScreensAndEnd) {
    for (const RecordedCase& c : recorded_cases()) {
        SCOPED_TRACE(c.name);
        PlayedGame game = play_recorded(c.keys, c.before, c.steering);
        PlayedBack back = play_record(game.replay, PlaybackPace::fast);
        EXPECT_TRUE(back.result.as_recorded) << back.result.why_not;
        EXPECT_EQ(back.result.score, game.score);
        // The same screens in the same order; only the idle waits are gone.
        ASSERT_FALSE(back.shown.empty());
        EXPECT_TRUE(same_screen(back.shown.back().screen, game.shown.back().screen));
        // at counts the game's screens found so far, in order. Extra playback screens are passed
        // over: for a game of A, B, C, a playback of A, X, B, C still ends with at = 3. Times are
        // not compared, as they differ at this pace.
        std::size_t at = 0;
        for (const ShownScreen& s : back.shown) {
            if (at < game.shown.size() && same_screen(s.screen, game.shown[at].screen)) ++at;
        }
        EXPECT_EQ(at, game.shown.size());
    }
}

// The viewer's keys at a live playback: a space pauses it and the next one
// lets it go on, the time paused left out of the game's; ESC stops it,
// paused or not; the keys of one look count in their order.
TEST(RecordedGame, TheViewersSpacePausesAndEscStopsTheLivePlayback) {
    // The first case has its first key at 1500 ms and its ESC at 9900 ms, so the viewer's keys at
    // 3000 to 6000 ms all fall in the middle of play.
    const RecordedCase& game_case = recorded_cases().front();
    PlayedGame game = play_recorded(game_case.keys, game_case.before, game_case.steering);
    struct ViewerCase {
        const char* name;
        std::function<void(VirtualDevice&)> keys;
        bool stopped;
        std::int64_t stopped_by_ms;  // no screen of the game after it, when stopped
        std::int64_t later_ms;       // the screens after 3000 ms of the game come up to so much later
    };
    const ViewerCase cases[] = {
        {"a pause of 2.5 s", [](VirtualDevice& d) { d.keys_at(3000, " "); d.keys_at(5500, " "); }, false, 0, 2500},
        {"two spaces at once", [](VirtualDevice& d) { d.keys_at(3000, "  "); }, false, 0, 0},
        {"ESC", [](VirtualDevice& d) { d.key_at(3000, KEY_ESC); }, true, 3000 + 280, 0},
        {"ESC while paused", [](VirtualDevice& d) { d.keys_at(3000, " "); d.key_at(4000, KEY_ESC); }, true,
         3000 + 280, 0},
        {"a space then ESC at once", [](VirtualDevice& d) { d.keys_at(3000, " \x1b"); }, true, 3000 + 280, 0},
        {"ESC during an ESC-less stretch of play", [](VirtualDevice& d) { d.key_at(6000, KEY_ESC); }, true,
         6000 + 280, 0},
    };
    for (const ViewerCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayedBack back = play_record(game.replay, PlaybackPace::live, c.keys);
        EXPECT_EQ(back.result.stopped_by_viewer, c.stopped);
        EXPECT_EQ(back.result.as_recorded, !c.stopped) << back.result.why_not;
        // The viewer's keys are looked at when the game reads its keys, once
        // a step: a pause begins at the step after the space.
        std::size_t at = 0;
        // -1 means not yet measured. The first matching screen after 3000 ms sets the shift, and
        // every later one must have the same: a pause moves the rest of the game as a whole.
        std::int64_t shift_ms = -1;
        for (const ShownScreen& s : back.shown) {
            if (at >= game.shown.size() || !same_screen(s.screen, game.shown[at].screen)) continue;
            const std::int64_t recorded_ms = game.shown[at].clock_ms;
            if (c.stopped) {
                // The limit allows one more step after the key: an ESC at 3000 ms may still let
                // through screens recorded up to 3280 ms.
                EXPECT_LE(recorded_ms, c.stopped_by_ms) << "screen " << at;
            } else if (recorded_ms <= 3000) {
                EXPECT_EQ(s.clock_ms, recorded_ms) << "screen " << at;
            } else {
                if (shift_ms < 0) shift_ms = s.clock_ms - recorded_ms;
                EXPECT_EQ(s.clock_ms - recorded_ms, shift_ms) << "screen " << at;
            }
            ++at;
        }
        if (!c.stopped) {
            EXPECT_EQ(at, game.shown.size());
            EXPECT_LE(shift_ms, c.later_ms);
            // The pause starts up to one step after the first space but ends with the second, so
            // it can be up to 280 ms short: for 2500 ms, a shift from 2220 to 2500 passes.
            EXPECT_GE(shift_ms, c.later_ms - 280);
        }
    }
}

TEST(RecordedGame, TheTextReadsBackToTheSameRecord) {
    for (const RecordedCase& c : recorded_cases()) {
        SCOPED_TRACE(c.name);
        PlayedGame game = play_recorded(c.keys, c.before, c.steering);
        ReplayReading reading = read_replay(game.replay);
        ASSERT_TRUE(reading.record) << reading.why_not;
        // Compares text with text: writing out the record that was read must give the same
        // characters, so a field lost or altered in reading shows up here.
        EXPECT_EQ(replay_text(*reading.record), game.replay);
    }
}

TEST(RecordedGame, ADailyGameStartsFromTheDaysSeedAndSaysSo) {
    std::string first, second, other_day;
    for (std::string* replay : {&first, &second, &other_day}) {
        PlayedGame game = play_recorded([](VirtualDevice& d) { d.key_at(100, KEY_ESC); },
                                        [&](RunState& state, Console& console) {
                                            // The three games differ only in day and seed. first
                                            // and second share a day but start from seeds 0 and
                                            // 12345, so equal replays show that the day overrides
                                            // the seed; other_day shares its seed with first, so a
                                            // different recorded seed must come from the day.
                                            state.daily_day = replay == &other_day ? "2027-01-05" : "2027-01-04";
                                            // Whatever came before: the day's field all the same.
                                            console.set_random_seed(replay == &second ? 12345u : 0u);
                                        });
        *replay = game.replay;
    }
    EXPECT_NE(first.find("fields daily 2027-01-04\n"), std::string::npos);
    EXPECT_EQ(first, second);
    EXPECT_NE(read_replay(first).record->seed, read_replay(other_day).record->seed);
    EXPECT_EQ(read_replay(first).record->seed, daily_seed("2027-01-04"));
}

// A game that lasts: the creature, one segment long, steps to and fro
// between its start and a free cell beside it for ten minutes.
TEST(RecordedGame, ATenMinuteGamePlaysBack) {
    VirtualConsole scratch;
    draw_playfield(scratch.console, default_run_state().settings);
    // Draws the default field on a scratch console to see which neighbour of the start is free. If
    // the right one isn't, the left one is taken without a check.
    bool right_free = scratch.char_at(START_COLUMN + 1, START_ROW) == FREE_CELL;
    std::uint8_t there = right_free ? SCAN_RIGHT : SCAN_LEFT;
    std::uint8_t back = right_free ? SCAN_LEFT : SCAN_RIGHT;
    PlayedGame game = play_recorded([&](VirtualDevice& d) {
        std::int64_t t = 0;
        // Even presses step out, odd ones step back. The loop makes 2143 presses, the last at
        // 599760 ms, and leaves t at 600040, so the ESC comes one step later and the game lasts
        // just over ten minutes.
        for (int i = 0; t < 10 * 60 * 1000; ++i, t += 280) press(d, t, i % 2 ? back : there);
        d.key_at(t, KEY_ESC);
    });
    EXPECT_EQ(game.score, 0);
    PlayedBack played = play_record(game.replay, PlaybackPace::fast);
    EXPECT_TRUE(played.result.as_recorded) << played.result.why_not;
    EXPECT_EQ(played.result.ending, GameEnding::esc);
    EXPECT_GE(played.result.played_ms, 10 * 60 * 1000);
}

}  // namespace
}  // namespace kroupel::testing
