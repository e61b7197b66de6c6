/*
 * Compares one state of a game with the screen it has drawn. The list is walked once from tail to
 * head, then the field, the wall, the score digits and row 1 are checked, and the first mismatch
 * is returned with the score, length, head and cell. How the creature died is worked out
 * beforehand, because each ending shifts some of the expected counts by one.
 */
#include "game_invariants.h"

#include <cstdio>
#include <cstdlib>

#include "console/board_glyphs.h"
#include "game/playfield.h"

namespace kroupel::testing {

int expected_step_ms(std::uint16_t score) {
    int step = 280;
    // The cuts add up: a score of 100 passes three thresholds, 280 - 150 = 130 ms, and from 500 on
    // the step stays at 80.
    for (int threshold : {10, 50, 100, 500})
        if (score >= threshold) step -= 50;
    return step;
}

::testing::AssertionResult pass_invariants(const VirtualConsole& vc, const Game& game,
                                           std::uint16_t score) {
    auto fail = [&](const char* what) {
        return ::testing::AssertionFailure()
               << what << " (score " << score << ", length " << game.body.length << ", head "
               << game.head_x << "," << game.head_y << ", cell " << int(game.cell) << ")";
    };
    bool over = game.dead || game.esc_pressed || game.board_full;
    // The cell keeps the glyph the head ran into, while the screen there already shows the head.
    bool body_death = game.dead && game.cell == BODY_GLYPH;
    bool poison_death = game.dead && game.cell == POISON_GLYPH;
    bool wall_death = game.dead && game.cell == WALL_GLYPH;

    // The list: tail to head through neighbouring cells.
    if (!game.body.tail || !game.body.head) return fail("the body list is empty");
    if (game.body.head->next) return fail("the head has a next segment");
    if (game.body.head->x != game.head_x || game.body.head->y != game.head_y)
        return fail("the head segment is not where the head is");
    int nodes = 0;
    for (const BodySegment* s = game.body.tail; s; s = s->next) {
        // A list that loops back on itself would keep this walk going forever, so the node count
        // is bounded.
        if (++nodes > FIELD_CELLS + 1) return fail("the body list does not end");
        if (s->next && std::abs(s->x - s->next->x) + std::abs(s->y - s->next->y) != 1)
            return fail("two neighbouring segments are not in neighbouring cells");
        bool is_head = s == game.body.head;
        std::uint8_t shown = vc.char_at(s->x, s->y);
        // After biting itself the creature has two segments in one cell, and the head drawn last
        // hides the body glyph of the other.
        bool under_head = body_death && s->x == game.head_x && s->y == game.head_y;
        if (is_head && shown != HEAD_GLYPH) return fail("the head cell does not show the head");
        if (!is_head && !under_head && shown != BODY_GLYPH)
            return fail("a body segment does not show the body");
    }
    if (nodes != game.body.length) return fail("the length does not count the list");
    // On a death the head has moved on and the tail has not.
    if (game.body.length != score + 1 + (game.dead ? 1 : 0))
        return fail("the segments are not one more than the score");

    int poison = 0, food = 0, heads = 0, bodies = 0;
    const Screen& screen = vc.console.screen();
    for (int r = FIELD_FIRST_ROW; r <= FIELD_LAST_ROW; ++r) {
        const Cell* row = &screen.at(FIELD_FIRST_COLUMN, r);
        for (int i = 0; i <= FIELD_LAST_COLUMN - FIELD_FIRST_COLUMN; ++i) {
            switch (row[i].ch) {
                case FREE_CELL: break;
                case POISON_GLYPH: ++poison; break;
                case FOOD_GLYPH: ++food; break;
                case HEAD_GLYPH: ++heads; break;
                case BODY_GLYPH: ++bodies; break;
                default: return fail("a field cell shows something else");
            }
        }
    }
    if (poison != POISON_COUNT - (poison_death ? 1 : 0)) return fail("not 50 poison");
    if (food != FOOD_COUNT - (game.board_full ? 1 : 0)) return fail("not 50 food");
    if (heads != (wall_death ? 0 : 1)) return fail("not one head on the field");
    // The head shows no body glyph, and a bitten segment is hidden: dying on itself at score 4
    // leaves 6 segments and 4 body glyphs.
    if (bodies != game.body.length - 1 - (body_death ? 1 : 0))
        return fail("body glyphs stand where no segment is");

    int walls = 0;
    for (int c = 1; c <= SCREEN_COLUMNS; ++c)
        walls += (vc.char_at(c, 3) == WALL_GLYPH) + (vc.char_at(c, 23) == WALL_GLYPH);
    for (int r = FIELD_FIRST_ROW; r <= FIELD_LAST_ROW; ++r)
        walls += (vc.char_at(1, r) == WALL_GLYPH) + (vc.char_at(80, r) == WALL_GLYPH);
    // The corners belong to rows 3 and 23 and are counted once, giving 160 + 38 = 198, or 197 with
    // the head drawn over one.
    if (walls != 2 * 80 + 2 * 19 - (wall_death ? 1 : 0)) return fail("the wall is broken");

    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", unsigned(score));
    for (int i = 0; i < 4; ++i)
        if (vc.char_at(67 + i, 2) != digits[i]) return fail("the score digits are wrong");

    // A death or a win writes its message here; ESC ends the game without one.
    if (!over || game.esc_pressed)
        for (int c = 1; c <= SCREEN_COLUMNS; ++c)
            if (vc.char_at(c, 1) != ' ') return fail("row 1 shows a message during play");
    return ::testing::AssertionSuccess();
}

}  // namespace kroupel::testing
