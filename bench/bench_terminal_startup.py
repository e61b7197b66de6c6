#!/usr/bin/env python3
"""How soon the game shows its screens in a terminal.

    python3 bench/bench_terminal_startup.py [build/kroupel] [--runs 5] [--audio-driver dummy]

Times, from the start of the process: its first screen (the presenter line
of the title), the complete title (its prompt, after the banner's 80 steps
of 30 ms), and the complete menu screen after a key is sent the moment the
prompt shows; and from that key to the complete menu.
"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/kroupel")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--audio-driver", default="dummy")
    args = parser.parse_args()

    first, title, menu, key_to_menu = [], [], [], []
    for _ in range(args.runs):
        game = kroupel_pty.Game(args.binary, audio_driver=args.audio_driver)
        try:
            first_at = game.wait_for(kroupel_pty.TITLE_FIRST)
            prompt_at, key_at, menu_at = game.to_menu()
        finally:
            game.stop()
        first.append(first_at - game.started)
        title.append(prompt_at - game.started)
        menu.append(menu_at - game.started)
        key_to_menu.append(menu_at - key_at)

    def show(name, values):
        ms = [1000 * v for v in values]
        print(f"  {name}: median {statistics.median(ms):.1f} ms, "
              f"min {min(ms):.1f}, max {max(ms):.1f}")

    print(f"start-up over {args.runs} runs (audio driver: {args.audio_driver or 'default'})")
    show("start to first screen         ", first)
    show("start to complete title       ", title)
    show("start to complete menu screen ", menu)
    show("key to complete menu screen   ", key_to_menu)


if __name__ == "__main__":
    main()
