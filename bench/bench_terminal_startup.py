#!/usr/bin/env python3
"""How soon the game shows its screens in a terminal.

    python3 bench/bench_terminal_startup.py [build/kroupel] [--runs 5] [--audio-driver dummy]

Times, from the start of the process: its first screen (the presenter line
of the title), the complete title (its prompt, after the banner's 80 steps
of 30 ms), and the complete menu screen after a key is sent the moment the
prompt shows; and from that key to the complete menu.

Beside it, in the same run and in turns with it, other terminal games as
installed (--others, by default worm and nsnake from Debian's bsdgames and
nsnake packages): for each, and for the game, the time of its first byte
and of the end of its first screen, taken alike for all as the end of the
first burst of output (the last bytes before QUIET_MS of silence).
"""

import argparse
import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402


QUIET_MS = 10


def first_burst(binary, audio_driver):
    """The times (s after the start) of the first byte and of the last byte
    before QUIET_MS of silence."""
    game = kroupel_pty.Game(binary, audio_driver=audio_driver)
    first = last = None
    try:
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            came = game.read(QUIET_MS / 1000 if last is not None else deadline - time.monotonic())
            if came is None:
                if last is not None:
                    break
                continue
            if first is None:
                first = came
            last = came
    finally:
        game.stop()
    if first is None:
        raise TimeoutError(f"{binary} wrote nothing")
    return first - game.started, last - game.started


def show(name, values):
    ms = [1000 * v for v in values]
    print(f"  {name}: median {statistics.median(ms):.1f} ms, "
          f"min {min(ms):.1f}, max {max(ms):.1f}")


def compare(args):
    programs = [args.binary] + [p for p in args.others.split(",") if p and shutil.which(p)]
    bursts = {p: [] for p in programs}
    for _ in range(args.runs):
        for program in programs:  # in turns, so that a busy moment hits all alike
            bursts[program].append(first_burst(program, args.audio_driver))
    print(f"first screens over {args.runs} runs each, in turns (the end of the first "
          f"burst of output, {QUIET_MS} ms quiet after it)")
    for program in programs:
        name = os.path.basename(program)
        show(f"{name:8} first byte  ", [b[0] for b in bursts[program]])
        show(f"{name:8} first screen", [b[1] for b in bursts[program]])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/kroupel")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--audio-driver", default="dummy")
    parser.add_argument("--others", default="/usr/games/worm,/usr/games/nsnake",
                        help="comma-separated terminal programs to compare with ('' for none)")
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

    print(f"start-up over {args.runs} runs (audio driver: {args.audio_driver or 'default'})")
    show("start to first screen         ", first)
    show("start to complete title       ", title)
    show("start to complete menu screen ", menu)
    show("key to complete menu screen   ", key_to_menu)
    print()
    compare(args)


if __name__ == "__main__":
    main()
