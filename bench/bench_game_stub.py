#!/usr/bin/env python3
"""A stand-in for the terminal game, to try bench_game.py where no real
binary is built: the title's prompt, the menu's first item, and a board with
the same layout, creature, food, poison, scoring and step lengths, drawn
with curses. It is not the game; it only shows what the bench looks for.

    python3 bench/bench_game.py bench/bench_game_stub.py --levels 280,230
"""

import curses
import locale
import random
import time

WALL, POISON, FOOD, HEAD, BODY = "\u2588", "\u2593", "O", "#", "*"


def put(screen, column, row, text):
    try:
        screen.addstr(row - 1, column - 1, text)
    except curses.error:
        pass  # the last cell of the screen


def step_for(score):
    return 280 - 50 * sum(score >= t for t in (10, 50, 100, 500))


def board(screen):
    screen.erase()
    for c in range(1, 81):
        put(screen, c, 3, WALL)
        put(screen, c, 23, WALL)
    for r in range(4, 23):
        put(screen, 1, r, WALL)
        put(screen, 80, r, WALL)
    put(screen, 40, 13, HEAD)
    put(screen, 5, 25, "Ovládání: Kurzorove sipky        Zvuk:         Zapnut        Konec: ESC")
    cells = {(40, 13): HEAD}
    for glyph in [POISON] * 50 + [FOOD] * 50:
        place(screen, cells, glyph)
    put(screen, 60, 2, "SKORE: 0000")
    return cells


def place(screen, cells, glyph):
    while True:
        cell = (random.randrange(2, 80), random.randrange(4, 23))
        if cell not in cells:
            cells[cell] = glyph
            put(screen, *cell, glyph)
            return


def game(screen):
    curses.curs_set(0)
    screen.keypad(True)
    put(screen, 30, 25, "Stiskni libovolnou klávesu")
    screen.refresh()
    screen.getch()
    screen.erase()
    put(screen, 31, 4, "Kroupel TOBLI - menu :")
    put(screen, 1, 13, "HRA          ZMENA KLAVES          TABULKA          INSTRUKCE          KONEC")
    screen.refresh()
    while screen.getch() not in (10, 13):
        pass
    cells = board(screen)
    screen.refresh()
    body = [(40, 13)]
    direction, score = None, 0
    keys = {curses.KEY_LEFT: (-1, 0), curses.KEY_RIGHT: (1, 0),
            curses.KEY_UP: (0, -1), curses.KEY_DOWN: (0, 1)}
    while True:
        screen.nodelay(direction is not None)  # before the first key: wait
        key = screen.getch()
        if key == 27:
            return
        direction = keys.get(key, direction)
        if direction is None:
            continue
        head = (body[-1][0] + direction[0], body[-1][1] + direction[1])
        put(screen, *body[-1], BODY)
        cells[body[-1]] = BODY
        what = cells.get(head, WALL if not (2 <= head[0] <= 79 and 4 <= head[1] <= 22) else " ")
        body.append(head)
        if what == " ":
            tail = body.pop(0)
            del cells[tail]
            put(screen, *tail, " ")
        if what in (WALL, POISON, BODY):
            put(screen, 30, 1, "NARAZIL JSEM...  UMIRAM !!!!")
            put(screen, *head, HEAD)
            screen.refresh()
            time.sleep(2)
            screen.nodelay(False)
            screen.getch()
            return
        if what == FOOD:
            score += 1
            put(screen, 67, 2, f"{score:04d}")
            place(screen, cells, FOOD)
        cells[head] = HEAD
        put(screen, *head, HEAD)
        screen.refresh()
        time.sleep(step_for(score) / 1000.0)


if __name__ == "__main__":
    locale.setlocale(locale.LC_ALL, "")
    curses.wrapper(game)
