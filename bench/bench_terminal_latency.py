#!/usr/bin/env python3
"""How fast the menu bar reacts to keys in a terminal.

    python3 bench/bench_terminal_latency.py [build/kroupel] [--rounds 20] [--audio-driver dummy]

On the menu bar of an 80x25 pseudo-terminal, each round sends Right (the
highlight moves to ZMENA KLAVES) and then ESC, which runs the highlighted
item: the settings box opens. Reported: from writing the key to the first
byte of the screen's change, and to the change complete (the highlight
drawn; the box's last line drawn). A lone ESC waits for the bytes of a
longer key sequence that never come, so it takes longer than Right; it must
stay within 30 ms. ESC then closes the box for the next round.
"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402

HIGHLIGHT = b"\x1b[30m\x1b[47mZMENA KLAVES"  # black on light grey
BOX_LAST = b"ESC"  # "Navrat do menu :      ESC", the box's last line


def first_byte(game, since, timeout=2.0):
    while len(game.output) <= since:
        at = game.read(timeout)
        if at is None:
            raise TimeoutError("no reaction")
    return at


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/kroupel")
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--audio-driver", default="dummy")
    args = parser.parse_args()

    right_first, right_done, esc_first, esc_done = [], [], [], []
    game = kroupel_pty.Game(args.binary, audio_driver=args.audio_driver)
    try:
        game.to_menu()
        game.drain(0.3)
        for _ in range(args.rounds):
            mark = len(game.output)
            sent = game.send(b"\x1b[C")
            right_first.append(first_byte(game, mark) - sent)
            right_done.append(game.wait_for(HIGHLIGHT, since=mark) - sent)
            game.drain(0.05)

            mark = len(game.output)
            sent = game.send(b"\x1b")
            esc_first.append(first_byte(game, mark) - sent)
            esc_done.append(game.wait_for([b"Navrat do menu", BOX_LAST], since=mark) - sent)
            game.drain(0.05)

            mark = len(game.output)
            game.send(b"\x1b")  # out of the box, back to a fresh menu
            game.wait_for(b"HRA", since=mark)  # highlighted again
            game.drain(0.05)
    finally:
        game.stop()

    def show(name, values):
        ms = sorted(1000 * v for v in values)
        p95 = ms[min(len(ms) - 1, int(round(0.95 * (len(ms) - 1))))]
        print(f"  {name}: median {statistics.median(ms):.2f} ms, p95 {p95:.2f}, max {ms[-1]:.2f}")

    print(f"menu bar reaction over {args.rounds} rounds (audio driver: {args.audio_driver or 'default'})")
    show("Right, first byte     ", right_first)
    show("Right, highlight drawn", right_done)
    show("ESC, first byte       ", esc_first)
    show("ESC, settings box done", esc_done)


if __name__ == "__main__":
    main()
