#!/usr/bin/env python3
"""The game's steps in a real terminal up to the fastest, 80 ms from 500 points.

    python3 bench/bench_game_fast_steps.py build/kroupel [--fast-steps 400] [--json FILE]

bench_game.py plays the real binary with an autopilot, which gets to about
100 points: the 80 ms step, from 500 points, stays out of its reach (fifty
poison cells and a body of 500 segments). The game takes no arguments and
no configuration, and it gets no way round that for the benchmark's sake.
Instead this benchmark runs bench/step_probe from the same build folder: the
game's own loop (run_game) on the game's own terminal device, with the
game's drawing, timing and speaker, on a board the probe lays out after the
first pass: a closed path through the whole field with 500 food on it ahead
of the head and the poison off it, steered along by the probe. So the game
gets to 500 points in about 75 s and then makes the given number of 80 ms
steps; the probe then leaves with ESC. Of the options for getting there,
this one keeps the most of what is measured real: the binary's code for a
step, its terminal output and its clock. What differs from a game by hand:
the keys come from the probe, not through the terminal, and the board holds
more food than the game ever shows (a step runs the same code whatever it
eats, but nearly every step up to 500 eats).

It runs the probe in a pseudo-terminal of 80x25, reads its output with
bench_game.py's terminal emulator, stamps each move of the head with the
time its output came, and prints the median and 95th percentile of the time
between moves at each step length passed (280, 230, 180, 130 and 80 ms),
bytes written per step, and CPU use per second at each step length and over
the whole game (from /proc/PID/task/*/schedstat, all threads). Sound goes to
SDL's dummy driver unless --audio-driver says other.

The first argument is the game binary (as bench/run passes it) or its build
folder; the probe is bench/step_probe in that folder.
"""

import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_game import (STEP_FOR_LEVEL, Game, print_levels, step_for_score,  # noqa: E402
                        step_levels)
from kroupel_pty import sample_threads, usage_between  # noqa: E402

SAMPLE_EVERY_S = 0.25


def probe_path(binary_or_build):
    build = binary_or_build
    if os.path.isfile(build):
        build = os.path.dirname(build) or "."
    return os.path.join(build, "bench", "step_probe")


def board_chunk(chunks):
    """The index of the first read after which the screen showed the board."""
    return next((i for i, (_, _, head, score) in enumerate(chunks)
                 if head is not None and score is not None), None)


def run(args):
    probe = probe_path(args.binary)
    if not os.access(probe, os.X_OK):
        sys.exit(f"no {probe}: build it with cmake --build --preset default")
    report = {"probe": probe, "fast_steps_asked": args.fast_steps}
    game = Game(probe, args.audio_driver, [str(args.fast_steps)])
    status = None
    try:
        # The probe steers 3 ms after its first frame, so the live screen may
        # be past the start by the time it is looked at: the board is the
        # first read that showed a score and a head.
        with game.lock:
            game.lock.wait_for(lambda: board_chunk(game.chunks) is not None or game.ended, 10)
            first_chunk = board_chunk(game.chunks)
        if first_chunk is None:
            sys.exit("the probe never showed the board")
        # CPU samples with the step length that stood when each was taken.
        samples = []
        started = time.monotonic()
        deadline = started + args.max_seconds
        progress_at = started + 10
        while time.monotonic() < deadline:
            with game.lock:
                game.lock.wait_for(lambda: game.ended, SAMPLE_EVERY_S)
                if game.ended:
                    break
                score = next((c[3] for c in reversed(game.chunks) if c[3] is not None), 0)
            try:
                samples.append((step_for_score(score), sample_threads(game.pid)))
            except (FileNotFoundError, ProcessLookupError):
                break
            if time.monotonic() >= progress_at:
                progress_at += 10
                print(f"  ... score {score}", file=sys.stderr)
        if game.ended:
            _, wait_status = os.waitpid(game.pid, 0)
            status = os.waitstatus_to_exitcode(wait_status)
        report["exit_code"] = status
        report["seconds"] = time.monotonic() - started

        # The moves of the head: (time its output came, bytes since the move
        # before, score after it).
        moves = []
        with game.lock:
            chunks = list(game.chunks[first_chunk:])
        last_head, bytes_since_move = chunks[0][2], 0
        for at, size, head, score in chunks[1:]:
            bytes_since_move += size
            if head is not None and head != last_head:
                moves.append((at, bytes_since_move, score or 0))
                last_head, bytes_since_move = head, 0
        report["moves"] = len(moves)
        report["final_score"] = moves[-1][2] if moves else 0
        report["levels"] = step_levels(moves)

        cpu = {}
        for _, level in STEP_FOR_LEVEL:
            at_level = [s for lv, s in samples if lv == level]
            if len(at_level) >= 2:
                cpu[level] = usage_between(at_level[0], at_level[-1])
        if len(samples) >= 2:
            cpu["whole"] = usage_between(samples[0][1], samples[-1][1])
        report["cpu"] = cpu
    finally:
        if status is None:
            game.stop()
    return report


def print_report(report):
    print(f"probe: {report['probe']}, exit code {report['exit_code']}")
    print(f"game: {report['seconds']:.1f} s, {report['moves']} moves, final score "
          f"{report['final_score']}")
    print_levels(report["levels"])
    for key in sorted(report["cpu"], key=lambda k: (k == "whole", -k if k != "whole" else 0)):
        use = report["cpu"][key]
        what = "whole game" if key == "whole" else f"at {key} ms"
        print(f"CPU {what} ({use['seconds']:.1f} s): {use['cpu_percent']:.2f} % of a core, "
              f"{use['wakeups_per_s']:.1f} wakeups/s")
        for t in use["threads"]:
            print(f"    thread {t['thread']}: CPU {t['cpu_percent']:.2f} %, "
                  f"{t['wakeups_per_s']:.1f} wakeups/s")
    fast = [lv for lv in report["levels"] if lv["asked_ms"] == 80]
    if report["exit_code"] != 0 or not fast:
        print("the probe did not reach the 80 ms steps and leave as planned", file=sys.stderr)
        sys.exit(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", help="the terminal game, e.g. build/kroupel, or its build folder")
    parser.add_argument("--fast-steps", type=int, default=400,
                        help="steps at 80 ms before the probe leaves the game")
    parser.add_argument("--max-seconds", type=float, default=300.0)
    parser.add_argument("--audio-driver", default="dummy",
                        help="SDL_AUDIODRIVER for the probe; empty keeps the environment's")
    parser.add_argument("--json", help="also write the figures to this file")
    args = parser.parse_args()
    report = run(args)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(report, f, indent=2)
    print_report(report)


if __name__ == "__main__":
    main()
