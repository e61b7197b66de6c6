#!/usr/bin/env python3
"""The game in play in the terminal and in its window at the same time, for
the same seconds: CPU and wakeups of each, whole process and per thread.

    python3 bench/bench_play_side_by_side.py [build/kroupel] [--seconds 4]
                                             [--rounds 3] [--direction Left]
                                             [--audio-driver dummy]

Each round starts both (the terminal in a pseudo-terminal of 80x25, the
window under an Xvfb of its own with no window manager, both --no-save on
the original's fixed field), gets past the title to the menu, starts a game
and steers it once (--direction), so that it runs straight on, a click at
each 280 ms step; from 0.5 s after the key both are measured over the same
--seconds, before the creature can reach the wall. The window's figures are
given against the terminal's: the target is at most 1.3 times.
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402
from bench_window import process_cpu_ns, process_switches, start_xvfb  # noqa: E402

# As the terminal sends them in its application cursor mode, which the game sets.
TERMINAL_KEYS = {"Left": b"\x1bOD", "Right": b"\x1bOC", "Up": b"\x1bOA", "Down": b"\x1bOB"}


def per_thread(pid):
    figures = {}
    for t in kroupel_pty.thread_ids(pid):
        name = kroupel_pty.thread_name(pid, t) + (" (main)" if t == pid else "")
        ns, switches = figures.get(name, (0, 0))
        figures[name] = (ns + kroupel_pty.cpu_ns(pid, t), switches + kroupel_pty.context_switches(pid, t))
    return figures


def snapshot(pid):
    return process_cpu_ns(pid), process_switches(pid), per_thread(pid)


def difference(before, after, seconds):
    cpu = after[0] - before[0]
    switches = after[1] - before[1]
    threads = {}
    for name, (ns, sw) in after[2].items():
        ns0, sw0 = before[2].get(name, (0, 0))
        threads[name] = (100 * (ns - ns0) / (seconds * 1e9), (sw - sw0) / seconds)
    return 100 * cpu / (seconds * 1e9), switches / seconds, threads


def show(what, figures):
    cpu, wakeups, threads = figures
    print(f"  {what}: {cpu:.4f} % of a core, {wakeups:.2f} wakeups per s")
    for name, (thread_cpu, thread_wakeups) in sorted(threads.items()):
        if thread_cpu or thread_wakeups:
            print(f"      {name}: {thread_cpu:.4f} %, {thread_wakeups:.2f} wakeups per s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/kroupel")
    parser.add_argument("--seconds", type=float, default=4.0)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--direction", default="Left", choices=sorted(TERMINAL_KEYS))
    parser.add_argument("--audio-driver", default="dummy")
    args = parser.parse_args()
    watch = os.path.join(os.path.dirname(os.path.abspath(args.binary)), "bench", "window_watch")

    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    if args.audio_driver:
        env["SDL_AUDIODRIVER"] = args.audio_driver
    ratios = []
    try:
        for round_number in range(1, args.rounds + 1):
            terminal = kroupel_pty.Game(args.binary, audio_driver=args.audio_driver)
            window = subprocess.Popen([args.binary, "--window", "--no-save"], env=env,
                                      stdin=subprocess.DEVNULL)
            try:
                terminal.to_menu()
                # The terminal's output is read all along, so that it never
                # waits for its terminal.
                terminal.drain(max(0.0, terminal.started + 3.0 - time.monotonic()))
                subprocess.run([watch, "press", "space"], env=env, check=True)
                terminal.drain(0.5)
                terminal.send(b"\r")
                subprocess.run([watch, "press", "Return"], env=env, check=True)
                terminal.drain(1.0)  # the field drawn, waiting for the first key
                terminal.send(TERMINAL_KEYS[args.direction])
                subprocess.run([watch, "press", args.direction], env=env, check=True)
                terminal.drain(0.5)
                terminal_before, window_before = snapshot(terminal.pid), snapshot(window.pid)
                started = time.monotonic()
                written = terminal.drain(args.seconds)
                elapsed = time.monotonic() - started
                terminal_figures = difference(terminal_before, snapshot(terminal.pid), elapsed)
                window_figures = difference(window_before, snapshot(window.pid), elapsed)
            finally:
                terminal.stop()
                window.kill()
                window.wait()
            print(f"round {round_number}, {elapsed:.2f} s of play side by side"
                  f" (the terminal wrote {written / elapsed:.0f} bytes per s):")
            show("terminal", terminal_figures)
            show("window  ", window_figures)
            ratio = window_figures[0] / terminal_figures[0] if terminal_figures[0] else float("inf")
            ratios.append(ratio)
            print(f"  the window costs {ratio:.2f} times the terminal")
    finally:
        server.kill()
        server.wait()
    ratios.sort()
    median = ratios[len(ratios) // 2]
    print(f"median over {len(ratios)} rounds: the window costs {median:.2f} times the terminal"
          f" (target at most 1.3: {'met' if median <= 1.3 else 'MISSED'})")


if __name__ == "__main__":
    main()
