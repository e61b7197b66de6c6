// Games played along a closed path through the whole field: the creature
// eats everything, the steps shorten at every threshold, and the game ends
// as a win when no cell is left for the next food.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "console/board_glyphs.h"
#include "console/key_codes.h"
#include "game/playfield.h"
#include "game_invariants.h"
#include "harness/field_cycle.h"
#include "scripted_game.h"

namespace kroupel {
namespace {

using testing::field_cycle;
using testing::ScriptedGame;

struct CycleResult {
    bool board_full = false;
    bool dead = false;
    std::vector<std::uint16_t> scores;  // after each pass
};

// Plays one game along the cycle, steering with the arrow keys a pass
// ahead, and checks the invariants after every pass. With esc_at_score
// above 0 the game is left with ESC once the score has reached it.
CycleResult play_along_the_cycle(ScriptedGame& game, std::uint16_t esc_at_score = 0) {
    const std::vector<FieldCell> cycle = field_cycle();
    EXPECT_EQ(cycle.size(), std::size_t(FIELD_CELLS - POISON_COUNT));
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        FieldCell a = cycle[i], b = cycle[(i + 1) % cycle.size()];
        EXPECT_EQ(std::abs(a.column - b.column) + std::abs(a.row - b.row), 1) << i;
    }
    const testing::NextCells next = testing::next_cells(cycle);

    game.set_up_field = [cycle](Console& console) {
        testing::clear_field(console);
        testing::put_poison_off_the_cycle(console);
        for (int k = 0; k < FOOD_COUNT; ++k) {
            FieldCell f = cycle[std::size_t(k * 28 + 7)];
            testing::put_food(console, f.column, f.row);
        }
    };
    CycleResult result;
    bool esc_sent = false;
    game.after_pass = [&](const Game& g) {
        result.scores.push_back(game.score);
        result.board_full = g.board_full;
        result.dead = g.dead;
        auto ok = testing::pass_invariants(game.vc, g, game.score);
        if (!ok) {
            ADD_FAILURE() << ok.message();
            throw std::runtime_error("stopped at the first broken invariant");
        }
        if (esc_at_score && game.score >= esc_at_score && !esc_sent) {
            game.vc.device.key_at(game.vc.clock_ms(), KEY_ESC);
            esc_sent = true;
            return;
        }
        Direction want = testing::direction_along(next, g.head_x, g.head_y);
        if (want == g.direction) return;
        game.vc.device.extended_key_at(game.vc.clock_ms(), testing::arrow_scan_code(want));
    };
    game.run();
    EXPECT_FALSE(game.starved);
    return result;
}

TEST(FullBoard, EatingTheWholeFieldEndsTheGameAsAWin) {
    ScriptedGame game;
    CycleResult result = play_along_the_cycle(game);
    ASSERT_TRUE(result.board_full);
    EXPECT_FALSE(result.dead);
    EXPECT_EQ(game.score, 1382);
    EXPECT_EQ(game.last().length, 1383);
    EXPECT_EQ(game.vc.text_at(60, 2, 11), "SKORE: 1382");

    // Nothing free is left: the body, the poison and the 49 food that
    // stood when the last one was eaten fill the field.
    EXPECT_EQ(testing::count_on_field(game.vc, FREE_CELL), 0);
    EXPECT_EQ(testing::count_on_field(game.vc, FOOD_GLYPH), 49);
    EXPECT_EQ(testing::count_on_field(game.vc, BODY_GLYPH), 1382);

    EXPECT_EQ(game.vc.trimmed_row(1), std::string(19, ' ') + "SEZRAL JSEM VSE...  VYHRAL JSEM !!!!");
    for (int c = 20; c <= 55; ++c) EXPECT_EQ(game.vc.attribute_at(c, 1), 0x0B) << c;

    // The last step clicks as every step does; then no tune and no pause.
    EXPECT_EQ(game.vc.clock_ms(), game.last().clock_ms);
    const auto& tones = game.vc.tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones.back(), (ToneRecord{game.last().clock_ms - 80, game.last().clock_ms - 70, 400}));
    for (const ToneRecord& t : tones) ASSERT_EQ(t.hz, 400u);
    EXPECT_TRUE(game.state.from_game);
}

TEST(FullBoard, TheWinInEnglishStandsWhereTheCzechOneStands) {
    ScriptedGame game;
    set_language(game.state.settings, Language::english);
    ASSERT_TRUE(play_along_the_cycle(game).board_full);
    const std::string won = "I ATE EVERYTHING...  I'VE WON!!!!";
    EXPECT_EQ(game.vc.trimmed_row(1), std::string(19, ' ') + won);
    for (int c = 20; c < 20 + static_cast<int>(won.size()); ++c)
        EXPECT_EQ(game.vc.attribute_at(c, 1), 0x0B) << c;
    EXPECT_EQ(game.vc.text_at(60, 2, 11), "SCORE: 1382");
}

TEST(FullBoard, StepsShortenAt10_50_100And500PointsAndNoFurther) {
    ScriptedGame game;
    CycleResult result = play_along_the_cycle(game, 600);
    ASSERT_FALSE(result.dead);
    ASSERT_GE(game.score, 600);

    // Every step: a 10 ms click at 400 Hz from its start, and as long as
    // the score reached in it says.
    const auto& tones = game.vc.tones();
    std::vector<int> periods_at;  // step length at each score, first seen
    std::size_t click = 0;
    for (std::size_t i = 1; i < game.passes.size(); ++i) {
        const auto& pass = game.passes[i];
        if (!pass.moved) continue;
        std::int64_t start = game.passes[i - 1].clock_ms;
        ASSERT_LT(click, tones.size());
        ASSERT_EQ(tones[click++], (ToneRecord{start, start + 10, 400})) << "pass " << i;
        ASSERT_EQ(pass.clock_ms - start, testing::expected_step_ms(pass.score))
            << "score " << pass.score;
    }
    EXPECT_EQ(click, tones.size());

    // The thresholds themselves: the step that scores the point is the
    // first short one.
    struct Threshold {
        std::uint16_t score;
        int before, after;
    };
    for (Threshold t : {Threshold{10, 280, 230}, Threshold{50, 230, 180}, Threshold{100, 180, 130},
                        Threshold{500, 130, 80}}) {
        std::int64_t last_before = -1, first_after = -1;
        for (std::size_t i = 1; i < game.passes.size(); ++i) {
            const auto& pass = game.passes[i];
            if (!pass.moved) continue;
            std::int64_t length = pass.clock_ms - game.passes[i - 1].clock_ms;
            if (pass.score == t.score - 1) last_before = length;
            if (pass.score == t.score && first_after < 0) first_after = length;
        }
        EXPECT_EQ(last_before, t.before) << t.score;
        EXPECT_EQ(first_after, t.after) << t.score;
    }
}

}  // namespace
}  // namespace kroupel
