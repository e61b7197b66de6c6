#!/usr/bin/env python3
"""The page: its size and how it runs in Debian's chromium.

    python3 bench/bench_web.py [ignored] [--page build-web] [--loads 5] [--idle 10]

Size of each file of the page, raw and gzipped (gzip -9, as a server would
send it), and in all; time from navigation to the first frame the program
drew (fresh load, local server; median of --loads); the main thread's busy
time while the menu waits for a key (CDP's TaskDuration over --idle
seconds) and the CPU time of all the browser's processes meanwhile; how far ahead of the audio clock the title's tones were placed;
page errors. Needs the page (make web) and the tests' npm packages, which it
installs into build/tests/browser like the tests do.
"""

import argparse
import gzip
import json
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE_FILES = ["index.html", "kroupel.js", "kroupel.wasm"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", help="the terminal game; not used here")
    parser.add_argument("--page", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--modules", default=os.path.join(ROOT, "build", "tests", "browser"))
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--idle", type=float, default=10)
    args = parser.parse_args()

    total_raw = total_gzip = 0
    print("page size (bytes)         raw     gzip -9")
    for name in PAGE_FILES:
        data = open(os.path.join(args.page, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gzip += packed
        print(f"  {name:<18} {len(data):>10} {packed:>10}")
    print(f"  {'in all':<18} {total_raw:>10} {total_gzip:>10}  ({total_gzip / 1024:.1f} KiB gzipped)")
    others = sorted(set(os.listdir(args.page)) - set(PAGE_FILES))
    if others:
        print(f"  other files in {args.page}: {' '.join(others)}")

    subprocess.run([os.path.join(ROOT, "tests", "browser", "install_packages"), args.modules], check=True)
    probe = subprocess.run(
        ["node", os.path.join(ROOT, "bench", "page_probe.cjs"), args.page,
         os.path.join(args.modules, "node_modules"), str(args.loads), str(args.idle)],
        check=True, stdout=subprocess.PIPE, text=True)
    result = json.loads(probe.stdout.strip().splitlines()[-1])
    first = result["firstFrameMs"]
    print(f"navigation to first frame: median {statistics.median(first):.1f} ms "
          f"(min {min(first):.1f}, max {max(first):.1f}, {len(first)} loads); "
          f"load event median {statistics.median(result['loadEventMs']):.1f} ms")
    lead = result["titleToneLeadMs"]
    print(f"title's tones placed ahead of the audio clock: min {lead['min']:.1f} ms, "
          f"median {lead['median']:.1f} ms, max {lead['max']:.1f} ms")
    idle = result["idle"]
    print(f"idle at the menu for {idle['seconds']:.1f} s: main thread busy {idle['mainThreadBusyMs']:.2f} ms "
          f"({idle['mainThreadPercent']:.4f} %), script {idle['scriptMs']:.2f} ms; "
          f"whole browser (every process, the audio service included) {idle['browserCpuPercent']:.2f} % of a core; "
          f"{'still' if idle['stillAtMenu'] else 'NOT'} at the menu")
    print(f"page errors: {len(result['errors'])}")
    for error in result["errors"]:
        print(f"  {error}")


if __name__ == "__main__":
    main()
