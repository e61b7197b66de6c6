// Out of sight the program's time stands still: the rule over what the
// desktop says, and a game on the virtual device minimised for a while.
#include "startup/out_of_sight.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/key_codes.h"
#include "game/scripted_game.h"

namespace kroupel {
namespace {

TEST(OutOfSight, StandsStillWhenMinimisedOrTheFocusItHadIsGone) {
    struct Case {
        const char* events;  // F focus gained, f lost, M minimised, R restored
        bool stands_still;
    };
    const Case cases[] = {
        {"", false},         // a window that never had the focus plays
        {"f", false},        // (a bare X server says focus lost without ever giving it)
        {"F", false},
        {"Ff", true},
        {"FfF", false},
        {"M", true},         // minimised without ever having had the focus
        {"MR", false},
        {"FM", true},
        {"FMR", false},
        // Shown again, it plays whether or not anything gives it the focus
        // (a bare X server maps it again and says nothing of the focus).
        {"FMfR", false},
        {"FMfRF", false},
        {"FfM", true},
        {"FfMR", false},
        {"FfMRf", false},
        {"FfMRFf", true},    // the focus it gets after being shown counts again
        {"FMRf", true},      // shown with the focus it had, which then goes
        {"FfR", true},       // a restore of a window that was never hidden changes nothing
    };
    for (const Case& c : cases) {
        OutOfSight sight;
        for (const char* e = c.events; *e != '\0'; ++e) {
            switch (*e) {
                case 'F': sight.focus_gained(); break;
                case 'f': sight.focus_lost(); break;
                case 'M': sight.minimise(); break;
                case 'R': sight.restore(); break;
            }
        }
        EXPECT_EQ(sight.stands_still(), c.stands_still) << '"' << c.events << '"';
    }
}

struct Pass {
    std::int64_t program_ms, wall_ms;
    int head_x, head_y;
};

// A game steered left at 1000 ms and up at 2500 ms of the player's time,
// ended by ESC at 4000 ms, out of sight from 1905 ms for `away_ms`: the keys
// of the player after that come as much later. up_wall_ms, when given, is
// when Up is pressed instead.
std::vector<Pass> play(std::int64_t away_ms, std::int64_t up_wall_ms = -1) {
    testing::ScriptedGame game;
    game.set_up_field = testing::clear_field;
    VirtualDevice& device = game.vc.device;
    auto later = [&](std::int64_t ms) { return ms >= 1905 ? ms + away_ms : ms; };
    device.out_of_sight_between(1905, 1905 + away_ms);
    device.extended_key_at(1000, SCAN_LEFT);
    device.extended_key_at(up_wall_ms >= 0 ? up_wall_ms : later(2500), SCAN_UP);
    device.key_at(later(4000), KEY_ESC);
    std::vector<Pass> passes;
    game.after_pass = [&](const Game& g) {
        if (g.moved) passes.push_back(Pass{device.clock_ms(), device.wall_ms(), g.head_x, g.head_y});
    };
    game.run();
    EXPECT_FALSE(game.starved);
    return passes;
}

TEST(OutOfSight, TheGameStandsStillWhileMinimisedAndGoesOnWhereItWas) {
    const std::vector<Pass> seen = play(0);
    const std::vector<Pass> away = play(5000);
    ASSERT_EQ(away.size(), seen.size()) << "no step more or less";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(away[i].program_ms, seen[i].program_ms) << "every step as long as ever";
        EXPECT_EQ(away[i].head_x, seen[i].head_x);
        EXPECT_EQ(away[i].head_y, seen[i].head_y) << "the turn came at its step";
        // A step ends at 1840 + 280 k: the step running at 1905 ends 5 s later.
        EXPECT_EQ(away[i].wall_ms, seen[i].wall_ms + (seen[i].wall_ms > 1905 ? 5000 : 0));
    }
}

TEST(OutOfSight, AKeyPressedWhileOutOfSightIsKeptForTheProgram) {
    // Up pressed 2 s into the 5 s away: it acts at the first step after the
    // return, as if pressed just before it.
    const std::vector<Pass> away = play(5000, 1905 + 2000);
    const std::vector<Pass> pressed_then = play(0, 1905);
    ASSERT_EQ(away.size(), pressed_then.size());
    for (std::size_t i = 0; i < away.size(); ++i) {
        EXPECT_EQ(away[i].head_x, pressed_then[i].head_x) << i;
        EXPECT_EQ(away[i].head_y, pressed_then[i].head_y) << i;
    }
}

TEST(OutOfSight, TheSpeakerIsQuietWhileOutOfSightAndTheToneGoesOnAfter) {
    // The first step's 10 ms click at 1000 ms, out of sight from 1005 ms.
    testing::ScriptedGame game;
    game.set_up_field = testing::clear_field;
    VirtualDevice& device = game.vc.device;
    device.out_of_sight_between(1005, 6005);
    device.extended_key_at(1000, SCAN_LEFT);
    device.key_at(6400, KEY_ESC);
    game.run();
    ASSERT_FALSE(game.vc.tones().empty());
    EXPECT_EQ(game.vc.tones()[0], (ToneRecord{1000, 1010, 400})) << "the click keeps its length";
    struct Heard {
        std::int64_t wall_ms;
        bool heard;
    };
    for (Heard h : {Heard{1003, true}, Heard{1006, false}, Heard{3000, false}, Heard{6004, false},
                    Heard{6006, true}, Heard{6009, true}, Heard{6011, false}})
        EXPECT_EQ(device.heard_at_wall_ms(h.wall_ms), h.heard) << h.wall_ms;
}

}  // namespace
}  // namespace kroupel
