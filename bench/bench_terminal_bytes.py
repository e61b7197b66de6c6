#!/usr/bin/env python3
"""Bytes written to the terminal for a straight step of the creature.

    python3 bench/bench_terminal_bytes.py build/kroupel [--steps 60] [--show 2] [--json FILE]

Over a slow link what the game writes per step is what it costs. This runs
bench/straight_steps_probe from the binary's build folder (the game's own
loop on the game's own terminal device, with a creature of 26 segments
steered round a rectangle, cursor hidden as in the game) in an 80x25
pseudo-terminal, once for each kind of terminal: 256 and 8 colours (TERM
xterm-256color and xterm), in a UTF-8 and in the C locale, and with the
PC's own colours by RGB value (COLORTERM=truecolor, TERM xterm-direct), all
at the same time. The probe reports each step on a pipe after the step's bytes were
written, so the bytes between two reports are that step's. A straight step
is one that went the same way as the step before and ate nothing: the new
head, the old head turned body and the freed tail cell. It prints the
median and largest number of bytes of a straight step, horizontal and
vertical, and the bytes of the first few straight steps of each run.
"""

import argparse
import json
import os
import select
import signal
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402

# (TERM, locale, COLORTERM): the last two draw with the PC's own colours.
KINDS = [("xterm-256color", "C.UTF-8", ""), ("xterm", "C.UTF-8", ""),
         ("xterm-256color", "C", ""), ("xterm", "C", ""),
         ("xterm-256color", "C.UTF-8", "truecolor"), ("xterm-direct", "C.UTF-8", "")]
TARGET_BYTES = 20
SPLIT_S = 0.1  # steps are 230 ms apart


def probe_path(binary_or_build):
    build = binary_or_build
    if os.path.isfile(build):
        build = os.path.dirname(build) or "."
    return os.path.join(build, "bench", "straight_steps_probe")


class Run:
    """One probe in a pseudo-terminal of its own, with its report pipe."""

    def __init__(self, probe, term, locale, colorterm, steps):
        self.term, self.locale, self.colorterm = term, locale, colorterm
        report_read, report_write = os.pipe()
        env = {k: v for k, v in os.environ.items()
               if k not in ("COLORTERM", "KROUPEL_NO_TRUECOLOR", "KITTY_WINDOW_ID")}
        if colorterm:
            env["COLORTERM"] = colorterm
        pid, fd = kroupel_pty.spawn(probe, [str(report_write), str(steps)], term=term, locale=locale,
                                    keep_fds=[report_write], environment=env)
        os.close(report_write)
        self.pid, self.fd, self.reports = pid, fd, report_read
        os.set_blocking(fd, False)
        self.chunks = []  # (time read, bytes)
        self.pending = b""
        self.reports_at = []  # (time read, ate, turned)
        self.done = False

    def read_output(self):
        while True:
            try:
                data = os.read(self.fd, 65536)
            except (BlockingIOError, OSError):
                return
            if not data:
                return
            self.chunks.append((time.monotonic(), data))

    def read_reports(self):
        data = os.read(self.reports, 4096)
        if not data:
            self.done = True
            return
        self.pending += data
        while b"\n" in self.pending:
            line, self.pending = self.pending.split(b"\n", 1)
            _, ate, turned = line.decode().split()
            self.reports_at.append((time.monotonic(), ate == "1", turned == "1"))

    def steps(self):
        """(ate, turned, bytes) of each step after the first.

        A step writes its bytes as it starts and reports when its wait is
        over, just before the next step writes: the bytes written up to
        SPLIT_S before a report are its step's."""
        steps = []
        for (before, _, _), (at, ate, turned) in zip(self.reports_at, self.reports_at[1:]):
            data = b"".join(d for t, d in self.chunks if before - SPLIT_S < t <= at - SPLIT_S)
            steps.append((ate, turned, data))
        return steps

    def finish(self):
        for _ in range(200):
            done, _ = os.waitpid(self.pid, os.WNOHANG)
            if done:
                break
            self.read_output()
            time.sleep(0.01)
        else:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)
        os.close(self.reports)


def run(args):
    probe = probe_path(args.binary)
    if not os.access(probe, os.X_OK):
        sys.exit(f"no {probe}: build it with cmake --build --preset default")
    runs = [Run(probe, term, locale, colorterm, args.steps) for term, locale, colorterm in KINDS]
    deadline = time.monotonic() + args.max_seconds
    while not all(r.done for r in runs) and time.monotonic() < deadline:
        by_fd = {r.reports: r for r in runs if not r.done}
        ready, _, _ = select.select(list(by_fd) + [r.fd for r in runs], [], [], 0.5)
        for r in runs:
            r.read_output()
        for fd in ready:
            if fd in by_fd:
                by_fd[fd].read_reports()
    report = {"probe": probe, "runs": []}
    for r in runs:
        r.finish()
        steps = r.steps()
        straight = [(i, b) for i, (ate, turned, b) in enumerate(steps) if not ate and not turned]
        report["runs"].append({
            "term": r.term, "locale": r.locale, "colorterm": r.colorterm, "steps": len(steps),
            "straight_steps": len(straight),
            "straight_bytes": [len(b) for _, b in straight],
            "examples": [b.decode("latin-1") for _, b in straight[:args.show]],
        })
    return report


def print_report(report):
    print(f"probe: {report['probe']}")
    worst = 0
    for run in report["runs"]:
        sizes = run["straight_bytes"]
        name = f"TERM={run['term']} LANG={run['locale']}"
        if run.get("colorterm"):
            name += f" COLORTERM={run['colorterm']}"
        if not sizes:
            print(f"{name}: no straight steps ({run['steps']} steps)")
            continue
        worst = max(worst, max(sizes))
        print(f"{name}: {len(sizes)} straight steps, bytes per step median "
              f"{statistics.median(sizes):.0f}, max {max(sizes)}, min {min(sizes)}")
        for example in run["examples"]:
            print(f"    {len(example.encode('latin-1')):3d} {example.encode('latin-1')!r}")
    verdict = "within" if worst <= TARGET_BYTES else "ABOVE"
    print(f"largest straight step: {worst} bytes, {verdict} the target of {TARGET_BYTES}")
    if any(not run["straight_bytes"] for run in report["runs"]):
        sys.exit(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", help="the terminal game, e.g. build/kroupel, or its build folder")
    parser.add_argument("--steps", type=int, default=60, help="straight steps before leaving")
    parser.add_argument("--show", type=int, default=2, help="straight steps to print byte for byte")
    parser.add_argument("--max-seconds", type=float, default=120.0)
    parser.add_argument("--json", help="also write the figures to this file")
    args = parser.parse_args()
    report = run(args)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(report, f, indent=2)
    print_report(report)


if __name__ == "__main__":
    main()
