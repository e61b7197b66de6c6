#!/usr/bin/env python3
"""The game waiting at the menu in a terminal: what it costs.

    python3 bench/bench_terminal_idle.py [build/kroupel] [--seconds 10] [--settle 2]
                                         [--audio-driver dummy]

Starts the binary on an 80x25 pseudo-terminal, ends the title with a key
and leaves the menu bar waiting. The speaker feeds the sound card for about
a second after the tune is cut short, then parks it; measuring starts after
--settle seconds at the menu. Over the measuring time it reports the CPU
time of the process (from /proc/PID/task/*/schedstat, in ns: the program's
own thread and all threads), its wakeups per second (voluntary and
involuntary context switches from /proc/PID/task/*/status) and the bytes it
writes to the terminal.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/kroupel")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=2.0)
    parser.add_argument("--audio-driver", default="dummy",
                        help="SDL_AUDIODRIVER for the run ('' leaves it alone)")
    args = parser.parse_args()

    game = kroupel_pty.Game(args.binary, audio_driver=args.audio_driver)
    try:
        game.to_menu()
        game.drain(args.settle)
        pid = game.pid
        tids = kroupel_pty.thread_ids(pid)
        cpu_before = {t: kroupel_pty.cpu_ns(pid, t) for t in tids}
        switches_before = {t: kroupel_pty.context_switches(pid, t) for t in tids}
        started = time.monotonic()
        written = game.drain(args.seconds)
        elapsed = time.monotonic() - started
        tids_after = kroupel_pty.thread_ids(pid)
        cpu = {t: kroupel_pty.cpu_ns(pid, t) - cpu_before.get(t, 0) for t in tids_after}
        switches = {t: kroupel_pty.context_switches(pid, t) - switches_before.get(t, 0)
                    for t in tids_after}
        names = {t: kroupel_pty.thread_name(pid, t) for t in tids_after}
    finally:
        game.stop()

    total_ns = sum(cpu.values())
    print(f"idle at the menu for {elapsed:.2f} s, from {args.settle} s after it showed"
          f" (audio driver: {args.audio_driver or 'default'})")
    print(f"  cpu, whole process:   {total_ns} ns = {100 * total_ns / (elapsed * 1e9):.4f} % of a core")
    print(f"  cpu, program thread:  {cpu[pid]} ns = {100 * cpu[pid] / (elapsed * 1e9):.4f} % of a core")
    print(f"  wakeups, whole process: {sum(switches.values()) / elapsed:.2f} per s")
    for t in tids_after:
        print(f"    thread {t} ({names[t]}): {cpu[t]} ns, {switches[t]} context switches")
    print(f"  bytes written to the terminal: {written}")


if __name__ == "__main__":
    main()
