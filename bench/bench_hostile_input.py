#!/usr/bin/env python3
"""What keys typed ahead, pastes and huge windows cost, in a terminal.

    python3 bench/bench_hostile_input.py [build/kroupel] [--audio-driver dummy]

Each case starts the game on an 80x25 pseudo-terminal and plays its first
game (always the same board), from the first step on.

- Held key: N arrow keys at 30 a second (a held key's auto-repeat), Left
  and Right by turns so that the creature stays on free cells, then ESC,
  pressed again every 280 ms (a step) until the game ends. Reported: from
  the first ESC to the results screen's first text (which is typed, so
  about 40 ms of it is the first character).
- Paste at standstill: a megabyte of letters pasted before the first move,
  when the game loop takes keys as fast as they come, then ESC. Reported:
  the time to write the paste, the process's CPU time from the paste's
  start to the end of the game, and from the paste written to the results.
- Paste in play: a megabyte of Left and Right arrows pasted while the
  creature moves, then ESC every 280 ms until the game ends.
- Huge window: the window set to 4000x4000 at the menu; the process's
  peak resident memory (VmHWM) before and after.
"""

import argparse
import os
import select
import signal
import struct
import sys
import termios
import time
import fcntl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402
from bench_game import Terminal  # noqa: E402

LEFT, RIGHT, ESC = b"\x1b[D", b"\x1b[C", b"\x1b"
BOARD = b"SKORE"


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_memory_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def start_game(binary, audio_driver):
    game = kroupel_pty.Game(binary, audio_driver=audio_driver)
    game.to_menu()
    game.drain(0.3)
    mark = len(game.output)
    game.send(b"\r")  # HRA
    game.wait_for(BOARD, since=mark)
    game.drain(0.3)
    return game


class Screen:
    """The screen the game's output draws, fed as it comes."""

    def __init__(self, game):
        self.game, self.terminal, self.fed = game, Terminal(), 0

    def update(self):
        self.terminal.feed(bytes(self.game.output[self.fed:]))
        self.fed = len(self.game.output)

    def shows_results(self):
        """The board is gone and the results screen has typed its first
        character ("TVUJ  VYKON:" on row 1)."""
        self.update()
        return "SKORE" not in self.terminal.row_text(2) and self.terminal.row_text(1).strip().startswith("T")


def press_esc_until_results(game, limit=30.0):
    """ESC every 280 ms until the results screen shows; the time it showed."""
    screen = Screen(game)
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        game.send(ESC)
        until = time.monotonic() + 0.28
        while time.monotonic() < until:
            came = game.read(until - time.monotonic())
            if came is not None and screen.shows_results():
                return came
    raise TimeoutError("ESC not honoured")


def write_all(game, data):
    """Writes data to the terminal while reading what the game draws."""
    view = memoryview(data)
    while view:
        _, writable, _ = select.select([], [game.fd], [], 0.01)
        if writable:
            try:
                n = os.write(game.fd, view[:4096])
                view = view[n:]
            except BlockingIOError:
                pass
        game.read(0)


def held_key(binary, audio_driver, keys):
    game = start_game(binary, audio_driver)
    try:
        for i in range(keys):
            game.send(LEFT if i % 2 == 0 else RIGHT)
            game.drain(1 / 30)
        esc_at = time.monotonic()
        return press_esc_until_results(game) - esc_at
    finally:
        game.stop()


def paste(binary, audio_driver, data, in_play):
    game = start_game(binary, audio_driver)
    try:
        if in_play:
            game.send(LEFT)
            game.drain(0.6)
        cpu_before = cpu_seconds(game.pid)
        started = time.monotonic()
        os.set_blocking(game.fd, False)
        write_all(game, data)
        os.set_blocking(game.fd, True)
        written = time.monotonic()
        ended = press_esc_until_results(game)
        return written - started, cpu_seconds(game.pid) - cpu_before, ended - written
    finally:
        game.stop()


def huge_window(binary, audio_driver):
    game = kroupel_pty.Game(binary, audio_driver=audio_driver)
    try:
        game.to_menu()
        game.drain(0.3)
        before = peak_memory_kb(game.pid)
        fcntl.ioctl(game.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 4000, 4000, 0, 0))
        os.kill(game.pid, signal.SIGWINCH)
        game.drain(1.0)
        return before, peak_memory_kb(game.pid)
    finally:
        game.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/kroupel")
    parser.add_argument("--audio-driver", default="dummy")
    args = parser.parse_args()

    for keys in (1, 15, 60):
        took = held_key(args.binary, args.audio_driver, keys)
        print(f"held key, {keys:2} arrows at 30/s, then ESC: game ended {took * 1000:6.0f} ms after the first ESC")

    letters = b"x" * (1 << 20)
    wrote, cpu, took = paste(args.binary, args.audio_driver, letters, in_play=False)
    print(f"paste of 1 MiB of letters before the first move: written in {wrote * 1000:.0f} ms, "
          f"CPU {cpu * 1000:.0f} ms, ESC ended the game {took * 1000:.0f} ms after the paste")
    arrows = (LEFT + RIGHT) * ((1 << 20) // 6)
    wrote, cpu, took = paste(args.binary, args.audio_driver, arrows, in_play=True)
    print(f"paste of 1 MiB of arrows in play: written in {wrote * 1000:.0f} ms, "
          f"CPU {cpu * 1000:.0f} ms, ESC ended the game {took * 1000:.0f} ms after the paste")

    before, after = huge_window(args.binary, args.audio_driver)
    print(f"window 4000x4000 at the menu: peak resident memory {before} kB before, {after} kB after")


if __name__ == "__main__":
    main()
