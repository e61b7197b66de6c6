/*
 * Runs a game with the text screen as its map: a pass moves the head one cell, reads the character
 * standing there and decides from it between growth, a plain step and death. The body's list and
 * the glyphs on screen therefore have to change together. play_game seeds and records around
 * run_game, which repeats one_pass until death, ESC or a full field, then turns the state left in
 * Game into the ending.
 */
#include "game/game_loop.h"

#include <string>

#include "console/board_glyphs.h"
#include "console/key_codes.h"
#include "console/shared_routines.h"
#include "console/date_text.h"
#include "store/game_record_text.h"
#include "game/playfield.h"
#include "game/recorded_game.h"
#include "scores/high_score_ranking.h"
#include "scores/results_screen.h"
#include "store/kept_games.h"
#include "texts/texts.h"

namespace kroupel {

Body::~Body() { release_body(*this); }

void add_head_segment(Body& body, int x, int y) {
    auto* segment = new BodySegment{nullptr, static_cast<std::int16_t>(x),
                                    static_cast<std::int16_t>(y)};
    // In an empty body the new node is tail as well as head. Adding (5,3) and then (6,3) gives
    // tail (5,3), whose next is the head (6,3).
    if (body.head)
        body.head->next = segment;
    else
        body.tail = segment;
    body.head = segment;
    ++body.length;
}

void release_tail_segment(Body& body) {
    // The body must not be empty here. The link is read before its node is deleted, and when the
    // last node goes the head is cleared too, or the next add_head_segment would write into freed
    // memory.
    BodySegment* next = body.tail->next;
    delete body.tail;
    body.tail = next;
    if (!next) body.head = nullptr;
    --body.length;
}

// Does nothing on an empty body, so run_game can release the nodes itself and the destructor may
// still follow.
void release_body(Body& body) {
    while (body.tail) release_tail_segment(body);
}

void read_letter_keys(Console& console, Direction& direction) {
    switch (console.read_key()) {
        case 'Z': case 'z': direction = DIRECTION_LEFT; break;
        case 'X': case 'x': direction = DIRECTION_RIGHT; break;
        case 'P': case 'p': direction = DIRECTION_UP; break;
        case 'L': case 'l': direction = DIRECTION_DOWN; break;
        case KEY_ESC: direction = DIRECTION_QUIT; break;
        default: break;
    }
}

void read_arrow_keys(Console& console, Direction& direction) {
    std::uint8_t code = console.read_key();
    if (code == KEY_ESC) {
        direction = DIRECTION_QUIT;
        return;
    }
    // An extended key arrives as two codes. The second is read even when it steers nowhere, or the
    // next pass would take it for a key of its own.
    if (code != KEY_EXTENDED) return;
    switch (console.read_key()) {
        case SCAN_LEFT: direction = DIRECTION_LEFT; break;
        case SCAN_RIGHT: direction = DIRECTION_RIGHT; break;
        case SCAN_UP: direction = DIRECTION_UP; break;
        case SCAN_DOWN: direction = DIRECTION_DOWN; break;
        default: break;
    }
}

namespace {

void write_at(Console& console, int column, int row, std::string_view cp437_text) {
    console.move_cursor(column, row);
    console.write_text(cp437_text);
}

void write_glyph_at(Console& console, const BodySegment& segment, std::uint8_t glyph) {
    console.move_cursor(segment.x, segment.y);
    console.write_char(glyph);
}

// The score as four digits with leading zeros (a game scores at most 1382).
void write_score(Console& console, std::uint16_t score) {
    console.move_cursor(67, 2);
    console.write_text(format_score(score));
}

void one_pass(Console& console, const Settings& settings, Game& game, std::uint16_t& score) {
    // At most one key event is taken per pass; without one the direction stands and the creature
    // keeps its course.
    if (console.key_pending()) {
        if (settings.letter_keys)
            read_letter_keys(console, game.direction);
        else
            read_arrow_keys(console, game.direction);
    }

    game.moved = false;
    switch (game.direction) {
        case DIRECTION_QUIT: game.esc_pressed = true; break;
        case DIRECTION_LEFT: --game.head_x; game.moved = true; break;
        case DIRECTION_RIGHT: ++game.head_x; game.moved = true; break;
        case DIRECTION_UP: --game.head_y; game.moved = true; break;
        case DIRECTION_DOWN: ++game.head_y; game.moved = true; break;
        default: break;
    }
    if (game.moved) {
        write_glyph_at(console, *game.body.head, BODY_GLYPH);
        add_head_segment(game.body, game.head_x, game.head_y);
    }

    // Read after the new head is linked but before it is drawn, so this is what the creature ran
    // into. The tail has not moved yet: stepping onto the cell it is about to leave counts as
    // hitting the body.
    game.cell = read_screen_char(console, game.head_x, game.head_y);
    // Onto a free cell the tail follows; onto food it stays, and the
    // creature is one segment longer.
    if (game.cell == FREE_CELL) {
        write_glyph_at(console, *game.body.tail, FREE_CELL);
        // After a move the list holds at least two segments, so a creature of length 1 goes to 2
        // and back to 1 and keeps its head.
        release_tail_segment(game.body);
    }

    const Texts& texts = texts_for(settings.language);
    console.set_text_color(MESSAGE_COLOR);
    if (game.cell == BODY_GLYPH) {
        write_at(console, 30, 1, texts.death_by_body);
        game.dead = true;
    }
    if (game.cell == POISON_GLYPH) {
        write_at(console, 20, 1, texts.death_by_poison);
        game.dead = true;
    }
    if (game.cell == WALL_GLYPH) {
        write_at(console, 30, 1, texts.death_by_wall);
        game.dead = true;
    }
    // The glyph writers set no colour of their own, so the message colour must not last into the
    // head drawn below.
    console.set_text_color(CREATURE_COLOR);

    if (game.cell == FOOD_GLYPH) {
        ++score;
        write_score(console, score);
        // The eaten food has not been replaced yet: 49 food stand with the
        // poison and the body. With no free cell left the search for a place
        // would never end, and the creature has eaten the whole field.
        int free_cells = FIELD_CELLS - POISON_COUNT - (FOOD_COUNT - 1) - game.body.length;
        if (free_cells > 0) {
            place_food(console);
        } else {
            console.set_text_color(MESSAGE_COLOR);
            write_at(console, 20, 1, texts.field_eaten);
            console.set_text_color(CREATURE_COLOR);
            game.board_full = true;
        }
        // The score rises by one at a time, so each mark is met exactly once: the delay goes from
        // 280 to 230, 180, 130 and at last 80 ms, still longer than the 10 ms click subtracted
        // below.
        if (score == 10 || score == 50 || score == 100 || score == 500)
            game.step_delay = static_cast<std::int16_t>(game.step_delay - SPEED_UP_MS);
    }

    // This covers the character just read; game.cell still holds it for run_game to tell the cause
    // of death.
    write_glyph_at(console, *game.body.head, HEAD_GLYPH);

    if (game.moved) {
        if (!settings.sound_off) {
            console.tone_start(STEP_CLICK_HZ);
            console.delay_ms(STEP_CLICK_MS);
            console.tone_stop();
            console.delay_ms(static_cast<unsigned>(game.step_delay - STEP_CLICK_MS));
        } else {
            console.delay_ms(static_cast<unsigned>(game.step_delay));
        }
    }
}

}  // namespace

GameEnding run_game(Console& console, RunState& state, std::uint16_t& score,
                    const PassObserver& after_pass) {
    score = 0;
    Game game;
    add_head_segment(game.body, game.head_x, game.head_y);
    draw_playfield(console, state.settings);
    KeysRead steering{KeysRead::PLAYING | KeysRead::ESC};
    if (state.settings.letter_keys)
        steering.letters = {'Z', 'X', 'P', 'L'};
    else
        steering.keys |= KeysRead::LEFT_RIGHT | KeysRead::UP_DOWN;
    console.reads_keys(steering);

    do {
        one_pass(console, state.settings, game, score);
        if (after_pass) after_pass(game);
    } while (!game.dead && !game.esc_pressed && !game.board_full);
    console.reads_keys({});

    if (game.dead) {
        if (!state.settings.sound_off)
            death_tune(console);
        else
            console.delay_ms(SILENT_DEATH_PAUSE_MS);
    }
    state.from_game = true;
    // The date and the time of the end from one reading: a game that ends
    // just before midnight is not given the next day.
    LocalTime end = console.date_and_time();
    state.end_time = time_as_text(end);
    state.end_date = date_as_text(end);
    release_body(game.body);
    // With a full field and ESC ruled out, the creature is dead, and only wall, poison or body
    // glyphs set that; the last cell read tells which.
    if (game.board_full) return GameEnding::field_eaten;
    if (game.esc_pressed) return GameEnding::esc;
    if (game.cell == WALL_GLYPH) return GameEnding::wall;
    if (game.cell == POISON_GLYPH) return GameEnding::poison;
    return GameEnding::body;
}

void play_game(Console& console, RunState& state, std::uint16_t& score) {
    if (!state.daily_day.empty()) console.set_random_seed(daily_seed(state.daily_day));
    GameRecord record = record_fields(state);
    GameRecorder recorder(console, record);
    GameEnding ending = run_game(console, state, score, {});
    // The record becomes text only once finish has accepted it; otherwise the text is cleared, so
    // that an earlier game's does not pass for this one.
    if (recorder.finish(ending, score)) state.last_game = replay_text(record);
    else state.last_game.clear();
    keep_last_game(state);
    results_screen(console, state, true, score);
}

}  // namespace kroupel
