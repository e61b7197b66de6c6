#!/usr/bin/env python3
"""How long kroupel --verify takes for a ten-minute game, the whole process.

    python3 bench/bench_verify.py [build/kroupel] [--runs 5] [--minutes 10]

The game: the creature, one segment long, steps to and fro beside its start
on the first field with a key at every step (280 ms), then ESC: the most
keys a game of that length can hold. Prints the replay's size and the
median, least and most wall time of --verify over the runs (target: under
a second), and the size in the page's link (deflated, base64url; target:
about 1 KiB at most) of a two-minute game of the same kind and of a game of
up to two minutes as the tests' greedy player plays it (bench/replay_size_probe).
"""

import argparse
import base64
import os
import statistics
import subprocess
import sys
import tempfile
import time
import zlib


def to_and_fro(minutes, first, second):
    steps = int(minutes * 60 * 1000 / 280)
    lines = ["kroupel replay 1", "language cs", "steering letters", "sound on", "fields classic",
             "seed 0", "attribute 2", "cursor 32 13", "pending -", f"1 0 {ord(first)}"]
    for i in range(1, steps):
        lines.append(f"2 280 {ord(second if i % 2 else first)}")
    lines.append("2 280 27")
    lines.append(f"end {2 * steps + 2} esc 0")
    return "\n".join(lines) + "\n"


def verify(binary, path):
    return subprocess.run([binary, "--no-save", "--verify", path], capture_output=True, text=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/kroupel")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--minutes", type=float, default=10)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "game.txt")
        # Whichever side of the start is free on the first field.
        for first, second in (("x", "z"), ("z", "x")):
            text = to_and_fro(args.minutes, first, second)
            with open(path, "w") as f:
                f.write(text)
            result = verify(args.binary, path)
            if result.returncode == 0:
                break
        else:
            print("no to-and-fro game verified:", result.stderr.strip())
            return 1
        print(f"a {args.minutes:g}-minute game, a key at every step: {len(text)} bytes, "
              f"{text.count(chr(10)) - 10} key lines")
        print(f"  --verify says: {result.stdout.strip()}")
        times = []
        for _ in range(args.runs):
            start = time.monotonic()
            result = verify(args.binary, path)
            times.append(time.monotonic() - start)
            if result.returncode != 0:
                print("  --verify failed:", result.stderr.strip())
                return 1
        ms = [1000 * t for t in times]
        verdict = "under" if statistics.median(ms) < 1000 else "NOT under"
        print(f"  --verify over {args.runs} runs: median {statistics.median(ms):.1f} ms, "
              f"min {min(ms):.1f}, max {max(ms):.1f} ({verdict} a second)")
        two = to_and_fro(2, first, second)
        plain = base64.urlsafe_b64encode(two.encode()).decode().rstrip("=")
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)  # raw deflate, as the page's
        deflated = packer.compress(two.encode()) + packer.flush()
        link = base64.urlsafe_b64encode(deflated).decode().rstrip("=")
        print(f"a 2-minute game of the same kind: {len(two)} bytes; in a link's fragment "
              f"{len(link) + 1} characters deflated ({len(plain) + 1} plain)")
        # A game as a player plays it: the tests' greedy player for two minutes.
        probe = os.path.join(os.path.dirname(os.path.abspath(args.binary)), "bench", "replay_size_probe")
        if os.path.exists(probe):
            played = subprocess.run([probe, "120"], capture_output=True, text=True)
            game = played.stdout
            packer = zlib.compressobj(9, zlib.DEFLATED, -15)
            deflated = packer.compress(game.encode()) + packer.flush()
            link = base64.urlsafe_b64encode(deflated).decode().rstrip("=")
            plain = base64.urlsafe_b64encode(game.encode()).decode().rstrip("=")
            print(f"a game of the greedy player ({played.stderr.strip()}): {len(game)} bytes; "
                  f"in a link's fragment {len(link) + 1} characters deflated ({len(plain) + 1} plain)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
