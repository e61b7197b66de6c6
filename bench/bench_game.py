#!/usr/bin/env python3
"""The game in a real terminal: step timing, output per step and CPU use.

    python3 bench/bench_game.py build/kroupel [--levels 280,230] [--json FILE]

Runs the given terminal binary in a pseudo-terminal of 80x25, gets past the
title and the menu, and then measures:

  * while the board waits for the first steering key: CPU use and wakeups
    per second (the loop there polls without a delay and must cost nothing),
    bytes written, and how soon the first key moves the creature;
  * during play: the time between successive moves of the head (median and
    95th percentile) at each step length reached, against the length the
    game asks for (280 ms up to 9 points, 230 from 10, 180 from 50, 130 from
    100, 80 from 500), bytes written per step, and CPU use per second of play.

An autopilot steers: it reads the screen from the output stream with a small
terminal emulator, and heads for the nearest food along a path that leaves
room for the body. The levels asked for with --levels are waited for (by
default 280, 230, 180 and 130 ms: 100 points, about two minutes of play);
any other level is reported when it happens to be reached. 80 ms needs 500
points, many minutes of play and more than the autopilot usually survives,
so it is left out unless asked for. Sound goes to SDL's dummy driver unless
--audio-driver says other.

CPU figures come from /proc/PID/task/*/schedstat (time on the CPU), wakeups
from the context switch counts in /proc/PID/task/*/status, both summed over
all threads of the process and also shown per thread. Beside them stands
this machine's floor (bench/wakeup_floor): what as many wakeups cost a
thread that does nothing but sleep.
"""

import argparse
import codecs
import json
import os
import select
import statistics
import sys
import threading
import time
from collections import deque

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402
from kroupel_pty import sample_threads, usage_between  # noqa: E402

COLUMNS, ROWS = 80, 25
FIELD_COLUMNS = range(2, 80)  # 1-based screen columns of the field
FIELD_ROWS = range(4, 23)
HEAD, BODY, FOOD, POISON, WALL = "#", "*", "O", "\u2593", "\u2588"
STEP_FOR_LEVEL = [(500, 80), (100, 130), (50, 180), (10, 230), (0, 280)]


def step_for_score(score):
    for threshold, step in STEP_FOR_LEVEL:
        if score >= threshold:
            return step
    return 280


# --------------------------------------------------------------------------
# A small terminal: enough of xterm to follow what curses writes.

DEC_GRAPHICS = {
    "`": "\u25c6", "a": "\u2592", "f": "\u00b0", "g": "\u00b1", "j": "\u2518",
    "k": "\u2510", "l": "\u250c", "m": "\u2514", "n": "\u253c", "q": "\u2500",
    "t": "\u251c", "u": "\u2524", "v": "\u2534", "w": "\u252c", "x": "\u2502",
    "~": "\u00b7", "0": "\u2588",
}


class Terminal:
    def __init__(self, columns=COLUMNS, rows=ROWS):
        self.columns, self.rows = columns, rows
        self.cells = [[" "] * columns for _ in range(rows)]
        self.row = self.col = 0
        self.wrap_pending = False
        self.saved = (0, 0)
        self.top, self.bottom = 0, rows - 1
        self.application_cursor = False
        self.graphics = [False, False]  # G0, G1 hold the DEC line set
        self.shifted = 0  # SO selects G1
        self.last_char = " "
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self.state = "text"
        self.sequence = ""

    # The screen as the player sees it, 1-based like the game.
    def char_at(self, column, row):
        return self.cells[row - 1][column - 1]

    def row_text(self, row):
        return "".join(self.cells[row - 1])

    def feed(self, data):
        for ch in self.decoder.decode(data):
            self._take(ch)

    def _take(self, ch):
        if self.state == "text":
            if ch == "\x1b":
                self.state, self.sequence = "escape", ""
            elif ch < " " or ch == "\x7f":
                self._control(ch)
            else:
                self._print(ch)
        elif self.state == "escape":
            self._escape(ch)
        elif self.state == "csi":
            self.sequence += ch
            if "\x40" <= ch <= "\x7e":
                self._csi(self.sequence)
                self.state = "text"
        elif self.state == "string":  # OSC, DCS and the like: up to BEL or ST
            if ch == "\x07":
                self.state = "text"
            elif ch == "\x1b":
                self.state = "string_escape"
        elif self.state == "string_escape":
            self.state = "text" if ch == "\\" else "string"
        elif self.state == "charset":
            self.graphics[self.sequence_target] = ch == "0"
            self.state = "text"

    def _escape(self, ch):
        self.state = "text"
        if ch == "[":
            self.state, self.sequence = "csi", ""
        elif ch in "]PX^_":
            self.state = "string"
        elif ch in "()":
            self.state, self.sequence_target = "charset", 0 if ch == "(" else 1
        elif ch == "7":
            self.saved = (self.row, self.col)
        elif ch == "8":
            self.row, self.col = self.saved
            self.wrap_pending = False
        elif ch == "D":
            self._line_feed()
        elif ch == "E":
            self.col = 0
            self._line_feed()
        elif ch == "M":
            if self.row == self.top:
                self._scroll_down(1)
            elif self.row > 0:
                self.row -= 1
        elif ch == "c":
            self.__init__(self.columns, self.rows)
        # ESC = and ESC > (keypad modes) and others change nothing we show.

    def _control(self, ch):
        if ch == "\r":
            self.col, self.wrap_pending = 0, False
        elif ch in "\n\x0b\x0c":
            self._line_feed()
        elif ch == "\b":
            self.col, self.wrap_pending = max(0, self.col - 1), False
        elif ch == "\t":
            self.col = min(self.columns - 1, (self.col // 8 + 1) * 8)
        elif ch == "\x0e":
            self.shifted = 1
        elif ch == "\x0f":
            self.shifted = 0

    def _print(self, ch):
        if self.graphics[self.shifted] and ch in DEC_GRAPHICS:
            ch = DEC_GRAPHICS[ch]
        if self.wrap_pending:
            self.col, self.wrap_pending = 0, False
            self._line_feed()
        self.cells[self.row][self.col] = ch
        self.last_char = ch
        if self.col == self.columns - 1:
            self.wrap_pending = True
        else:
            self.col += 1

    def _line_feed(self):
        self.wrap_pending = False
        if self.row == self.bottom:
            self._scroll_up(1)
        elif self.row < self.rows - 1:
            self.row += 1

    def _scroll_up(self, n):
        for _ in range(n):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [" "] * self.columns)

    def _scroll_down(self, n):
        for _ in range(n):
            del self.cells[self.bottom]
            self.cells.insert(self.top, [" "] * self.columns)

    def _csi(self, sequence):
        final, body = sequence[-1], sequence[:-1]
        private = body[:1] in ("?", ">", "=", "<")
        if private:
            body = body[1:]
        body = body.rstrip(" !\"#$%&'()*+,-./")
        try:
            params = [int(p) if p else 0 for p in body.split(";")] if body else []
        except ValueError:
            return

        def p(i, default=1):
            value = params[i] if i < len(params) else 0
            return value if value else default

        if private:
            if final in "hl" and 1 in params:
                self.application_cursor = final == "h"
            return
        self.wrap_pending = False if final not in "m" else self.wrap_pending
        if final in "Hf":
            self.row = min(self.rows - 1, p(0) - 1)
            self.col = min(self.columns - 1, p(1) - 1)
        elif final == "A":
            self.row = max(0, self.row - p(0))
        elif final in "Be":
            self.row = min(self.rows - 1, self.row + p(0))
        elif final in "Ca":
            self.col = min(self.columns - 1, self.col + p(0))
        elif final == "D":
            self.col = max(0, self.col - p(0))
        elif final == "E":
            self.row, self.col = min(self.rows - 1, self.row + p(0)), 0
        elif final == "F":
            self.row, self.col = max(0, self.row - p(0)), 0
        elif final in "G`":
            self.col = min(self.columns - 1, p(0) - 1)
        elif final == "d":
            self.row = min(self.rows - 1, p(0) - 1)
        elif final == "J":
            mode = p(0, 0)
            if mode == 0:
                self._erase(self.row, self.col, self.rows - 1, self.columns - 1)
            elif mode == 1:
                self._erase(0, 0, self.row, self.col)
            else:
                self._erase(0, 0, self.rows - 1, self.columns - 1)
        elif final == "K":
            mode = p(0, 0)
            line = self.cells[self.row]
            start, end = (self.col, self.columns) if mode == 0 else \
                (0, self.col + 1) if mode == 1 else (0, self.columns)
            for c in range(start, end):
                line[c] = " "
        elif final == "X":
            line = self.cells[self.row]
            for c in range(self.col, min(self.columns, self.col + p(0))):
                line[c] = " "
        elif final == "@":
            line = self.cells[self.row]
            for _ in range(p(0)):
                line.insert(self.col, " ")
                line.pop()
        elif final == "P":
            line = self.cells[self.row]
            for _ in range(p(0)):
                del line[self.col]
                line.append(" ")
        elif final == "L" and self.top <= self.row <= self.bottom:
            for _ in range(p(0)):
                del self.cells[self.bottom]
                self.cells.insert(self.row, [" "] * self.columns)
        elif final == "M" and self.top <= self.row <= self.bottom:
            for _ in range(p(0)):
                del self.cells[self.row]
                self.cells.insert(self.bottom, [" "] * self.columns)
        elif final == "S":
            self._scroll_up(p(0))
        elif final == "T":
            self._scroll_down(p(0))
        elif final == "r":
            self.top = p(0) - 1
            self.bottom = min(self.rows - 1, p(1, self.rows) - 1)
            self.row = self.col = 0
        elif final == "b":
            for _ in range(p(0)):
                self._print(self.last_char)
        elif final == "s":
            self.saved = (self.row, self.col)
        elif final == "u":
            self.row, self.col = self.saved
        # m (colours), n, c, t and the rest change no character.

    def _erase(self, row0, col0, row1, col1):
        for r in range(row0, row1 + 1):
            first = col0 if r == row0 else 0
            last = col1 if r == row1 else self.columns - 1
            for c in range(first, last + 1):
                self.cells[r][c] = " "


# --------------------------------------------------------------------------
# The process in its pseudo-terminal.


class Game:
    """The binary in a pseudo-terminal, its output read on a thread of its
    own into the terminal emulator."""

    def __init__(self, binary, audio_driver, arguments=()):
        self.pid, self.fd = kroupel_pty.spawn(binary, arguments, ROWS, COLUMNS, audio_driver)
        self.terminal = Terminal()
        self.lock = threading.Condition()
        self.bytes_total = 0
        self.ended = False
        # Every read from the terminal: (time, bytes, head position and score
        # after it).
        self.chunks = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                ready, _, _ = select.select([self.fd], [], [], 0.5)
                if not ready:
                    continue
                data = os.read(self.fd, 65536)
            except OSError:
                data = b""
            now = time.monotonic()
            with self.lock:
                if not data:
                    self.ended = True
                    self.lock.notify_all()
                    return
                self.terminal.feed(data)
                self.bytes_total += len(data)
                self.chunks.append((now, len(data), find_head(self.terminal),
                                    read_score(self.terminal)))
                self.lock.notify_all()

    def send(self, text):
        os.write(self.fd, text.encode() if isinstance(text, str) else text)

    def arrow(self, direction):
        letter = {"u": "A", "d": "B", "r": "C", "l": "D"}[direction]
        with self.lock:
            prefix = "\x1bO" if self.terminal.application_cursor else "\x1b["
        self.send(prefix + letter)

    def wait_for(self, predicate, timeout, what):
        deadline = time.monotonic() + timeout
        with self.lock:
            while not predicate(self.terminal):
                left = deadline - time.monotonic()
                if left <= 0 or self.ended:
                    screen = "\n".join(self.terminal.row_text(r) for r in range(1, ROWS + 1))
                    raise RuntimeError(f"waited in vain for {what}; the screen:\n{screen}")
                self.lock.wait(min(left, 0.1))

    def stop(self):
        kroupel_pty.stop_process(self.pid)


def find_head(terminal):
    for r in FIELD_ROWS:
        line = terminal.cells[r - 1]
        for c in FIELD_COLUMNS:
            if line[c - 1] == HEAD:
                return (c, r)
    return None


def read_score(terminal):
    text = terminal.row_text(2)[66:70]
    return int(text) if text.isdigit() else None


# --------------------------------------------------------------------------
# The autopilot.

MOVES = {"l": (-1, 0), "r": (1, 0), "u": (0, -1), "d": (0, 1)}


def passable(terminal, c, r):
    return c in FIELD_COLUMNS and r in FIELD_ROWS and terminal.char_at(c, r) in (" ", FOOD)


def room_from(terminal, start, enough):
    seen, todo = {start}, [start]
    while todo and len(seen) < enough:
        c, r = todo.pop()
        for dc, dr in MOVES.values():
            n = (c + dc, r + dr)
            if n not in seen and passable(terminal, *n):
                seen.add(n)
                todo.append(n)
    return len(seen)


def choose_direction(terminal, head, length):
    """The first step of a shortest way to food that leads into room enough
    for the body, or else the step into the most room."""
    enough = length + 15
    first_steps = {}
    for d, (dc, dr) in MOVES.items():
        n = (head[0] + dc, head[1] + dr)
        if passable(terminal, *n):
            first_steps[n] = (d, room_from(terminal, n, enough))
    if not first_steps:
        return None
    roomy = {n: d for n, (d, room) in first_steps.items() if room >= enough}
    if roomy:
        queue = deque((n, d) for n, d in roomy.items())
        seen = set(roomy) | {head}
        while queue:
            (c, r), d = queue.popleft()
            if terminal.char_at(c, r) == FOOD:
                return d
            for dc, dr in MOVES.values():
                n = (c + dc, r + dr)
                if n not in seen and passable(terminal, *n):
                    seen.add(n)
                    queue.append((n, d))
        return next(iter(roomy.values()))
    return max(first_steps.values(), key=lambda dr: dr[1])[0]


# --------------------------------------------------------------------------


def percentile(values, p):
    ordered = sorted(values)
    if not ordered:
        return None
    k = (len(ordered) - 1) * p / 100.0
    lo, hi = int(k), min(int(k) + 1, len(ordered) - 1)
    return ordered[lo] + (ordered[hi] - ordered[lo]) * (k - lo)


def step_levels(moves):
    """The steps at each step length: moves are (time, bytes written for the
    step, score after it), one per move of the head."""
    levels = []
    for _, level in sorted(STEP_FOR_LEVEL, key=lambda x: -x[1]):
        periods, sizes = [], []
        for i in range(1, len(moves)):
            previous, current = moves[i - 1], moves[i]
            # The wait after a move follows the score that move left.
            if step_for_score(previous[2]) != level:
                continue
            periods.append(1000.0 * (current[0] - previous[0]))
            sizes.append(current[1])
        if not periods:
            continue
        levels.append({"asked_ms": level, "steps": len(periods),
                       "median_ms": statistics.median(periods),
                       "p95_ms": percentile(periods, 95),
                       "min_ms": min(periods), "max_ms": max(periods),
                       "bytes_per_step_median": statistics.median(sizes),
                       "bytes_per_step_max": max(sizes)})
    return levels


def print_levels(levels):
    print(f"{'asked':>7} {'steps':>6} {'median':>8} {'p95':>8} {'min':>8} {'max':>8} "
          f"{'bytes/step':>11} {'max':>5}")
    for lv in levels:
        print(f"{lv['asked_ms']:>5}ms {lv['steps']:>6} {lv['median_ms']:>6.1f}ms "
              f"{lv['p95_ms']:>6.1f}ms {lv['min_ms']:>6.1f}ms {lv['max_ms']:>6.1f}ms "
              f"{lv['bytes_per_step_median']:>11.0f} {lv['bytes_per_step_max']:>5}")


def run(args):
    game = Game(args.binary, args.audio_driver)
    report = {"binary": args.binary}
    try:
        game.wait_for(lambda t: "Stiskni libovolnou" in t.row_text(25), 15, "the title's prompt")
        time.sleep(0.3)
        game.send(" ")
        game.wait_for(lambda t: "menu" in t.row_text(4) and "HRA" in t.row_text(13), 10,
                      "the main menu")
        time.sleep(0.2)
        game.send("\r")
        game.wait_for(lambda t: "SKORE: 0000" in t.row_text(2) and t.char_at(40, 13) == HEAD,
                      10, "the board")

        # The board waits for the first steering key.
        time.sleep(0.5)
        bytes_before = game.bytes_total
        before = sample_threads(game.pid)
        time.sleep(args.idle_seconds)
        after = sample_threads(game.pid)
        idle = usage_between(before, after)
        idle["bytes_written"] = game.bytes_total - bytes_before
        report["waiting_for_first_key"] = idle

        # The first key, and play.
        with game.lock:
            first_chunk = len(game.chunks)
        play_before = sample_threads(game.pid)
        key_time = time.monotonic()
        game.arrow("l")
        game.wait_for(lambda t: find_head(t) not in (None, (40, 13)), 5, "the first move")
        with game.lock:
            moved_at = next(c[0] for c in game.chunks[first_chunk:] if c[2] != (40, 13))
        report["first_key_to_move_ms"] = 1000.0 * (moved_at - key_time)

        wanted = [int(x) for x in args.levels.split(",") if x]
        direction = "l"
        last_head, next_chunk, bytes_since_move = (40, 13), first_chunk, 0
        moves = []  # (time, bytes written for the step, score after it)
        died = False
        deadline = time.monotonic() + args.max_play_seconds
        progress_at = time.monotonic() + 10
        while time.monotonic() < deadline:
            if time.monotonic() >= progress_at:
                progress_at += 10
                print(f"  ... {len(moves)} moves, score {moves[-1][2] if moves else 0}",
                      file=sys.stderr)
            with game.lock:
                game.lock.wait_for(lambda: len(game.chunks) > next_chunk or game.ended, 1.0)
                if game.ended:
                    break
                for at, size, head, score in game.chunks[next_chunk:]:
                    bytes_since_move += size
                    if head is not None and head != last_head:
                        moves.append((at, bytes_since_move, score or 0))
                        last_head, bytes_since_move = head, 0
                next_chunk = len(game.chunks)
                terminal = game.terminal
                died = terminal.row_text(1).strip() != ""
                head = find_head(terminal)
                choice = None
                if head is not None and not died:
                    length = sum(row.count(BODY) for row in terminal.cells) + 1
                    choice = choose_direction(terminal, head, length)
            if died:
                break
            if choice and choice != direction:
                game.arrow(choice)
                direction = choice
            if all(sum(1 for m in moves[:-1] if step_for_score(m[2]) == level)
                   >= args.moves_per_level for level in wanted):
                break
        play_after = sample_threads(game.pid)
        report["play"] = usage_between(play_before, play_after)
        report["play"]["moves"] = len(moves)
        report["play"]["ended_by_death"] = died

        report["levels"] = step_levels(moves)
        report["final_score"] = moves[-1][2] if moves else 0
        game.send("\x1b")
    finally:
        game.stop()
    return report


def print_report(report):
    idle = report["waiting_for_first_key"]
    print(f"binary: {report['binary']}")
    print(f"waiting for the first key ({idle['seconds']:.1f} s): "
          f"CPU {idle['cpu_percent']:.2f} % of a core, {idle['wakeups_per_s']:.1f} wakeups/s, "
          f"{idle['bytes_written']} bytes written")
    for t in idle["threads"]:
        print(f"    thread {t['thread']}: CPU {t['cpu_percent']:.2f} %, "
              f"{t['wakeups_per_s']:.1f} wakeups/s")
    print(f"first key to first move: {report['first_key_to_move_ms']:.1f} ms")
    play = report["play"]
    print(f"play ({play['seconds']:.1f} s, {play['moves']} moves, final score "
          f"{report['final_score']}{', died' if play['ended_by_death'] else ''}): "
          f"CPU {play['cpu_percent']:.2f} % of a core, {play['wakeups_per_s']:.1f} wakeups/s")
    for t in play["threads"]:
        print(f"    thread {t['thread']}: CPU {t['cpu_percent']:.2f} %, "
              f"{t['wakeups_per_s']:.1f} wakeups/s")
    if report.get("wakeup_floor_us") is not None:
        print("  " + kroupel_pty.floor_line(report["wakeup_floor_us"], play["wakeups_per_s"]))
    print_levels(report["levels"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", help="the terminal game, e.g. build/kroupel")
    parser.add_argument("--levels", default="280,230,180,130",
                        help="step lengths to wait for, in ms (of 280,230,180,130,80)")
    parser.add_argument("--moves-per-level", type=int, default=40)
    parser.add_argument("--idle-seconds", type=float, default=3.0)
    parser.add_argument("--max-play-seconds", type=float, default=300.0)
    parser.add_argument("--audio-driver", default="dummy",
                        help="SDL_AUDIODRIVER for the game; empty keeps the environment's")
    parser.add_argument("--json", help="also write the figures to this file")
    args = parser.parse_args()
    report = run(args)
    report["wakeup_floor_us"] = kroupel_pty.wakeup_floor_us(args.binary)
    print_report(report)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(report, f, indent=2)


if __name__ == "__main__":
    main()
