#!/usr/bin/env python3
"""The game in its window (kroupel --window) under Xvfb, for each way of
drawing: time to the first frame, CPU while the title's prompt blinks, CPU
idle at the menu, CPU and memory while the instructions type.

    python3 bench/bench_window.py [build/kroupel] [--starts 5] [--seconds 10]
                                  [--settle 2] [--audio-driver dummy]
                                  [--renderers auto,software,opengl]

Renderers: "auto" is the program's own choice (on Xvfb, with no GPU, the
window's own surface with only the changed cells sent); any other name is
given to SDL as SDL_RENDER_DRIVER ("software": SDL's software renderer,
"opengl": OpenGL, here Mesa's llvmpipe on the CPU).

The window binary is the terminal binary given, run with --window. Xvfb
runs on a display of its own choosing (-displayfd), 1600x900, so that the
window opens at 1440x800 (2x). bench/window_watch (built next to the
binary, in build/bench/) finds the window, reads its pixels and presses
keys.

- First frame: from starting the process to the window being mapped, and
  to its first pixel that is not black (the program's first screen), over
  --starts starts; window_watch reads the whole window back about every
  3 ms, which is the resolution.
- Title: from 3.5 s after the start (the banner has slid in, the prompt
  blinks, the tune plays) for 5 s.
- Menu: a space ends the title; from --settle s after that for --seconds s.
- Instructions: Right three times and Enter open INSTRUKCE, which types
  its page a character at a time with a click each; from 1 s after the
  Enter for 5 s (the page types for longer). Memory: the process's
  resident set at the end (VmRSS) and its peak (VmHWM).
CPU is the process's (all threads, from /proc/PID/task/*/schedstat) and
the X server's, wakeups are voluntary and involuntary context switches.
Targets without a GPU: typing at most 2 % of a core, idle at the menu at
most 0.2 % (no wakeups but the blinks that show).
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402


def start_xvfb():
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1600x900x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return server, ":" + number.decode().strip()


def process_cpu_ns(pid):
    return sum(kroupel_pty.cpu_ns(pid, t) for t in kroupel_pty.thread_ids(pid))


def process_switches(pid):
    return sum(kroupel_pty.context_switches(pid, t) for t in kroupel_pty.thread_ids(pid))


def measure(game_pid, server_pid, seconds):
    cpu0, sw0, x0 = process_cpu_ns(game_pid), process_switches(game_pid), process_cpu_ns(server_pid)
    threads0 = {t: (kroupel_pty.cpu_ns(game_pid, t), kroupel_pty.context_switches(game_pid, t))
                for t in kroupel_pty.thread_ids(game_pid)}
    started = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - started
    cpu, sw, x = (process_cpu_ns(game_pid) - cpu0, process_switches(game_pid) - sw0,
                  process_cpu_ns(server_pid) - x0)
    # Threads by name (Mesa's llvmpipe starts one per core).
    threads = {}
    for t in kroupel_pty.thread_ids(game_pid):
        ns0, sw0_t = threads0.get(t, (0, 0))
        name = kroupel_pty.thread_name(game_pid, t)
        if t == game_pid:
            name += " (main)"
        ns, switches = threads.get(name, (0, 0))
        threads[name] = (ns + kroupel_pty.cpu_ns(game_pid, t) - ns0,
                         switches + kroupel_pty.context_switches(game_pid, t) - sw0_t)
    return elapsed, cpu, sw, x, threads


def memory_kb(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            name, _, value = line.partition(":")
            if name in ("VmRSS", "VmHWM"):
                fields[name] = int(value.split()[0])
    return fields


def report(what, game_pid, result):
    elapsed, cpu, sw, x, threads = result
    print(f"{what}, {elapsed:.2f} s:")
    print(f"  cpu, whole process: {cpu} ns = {100 * cpu / (elapsed * 1e9):.4f} % of a core")
    for name, (ns, switches) in sorted(threads.items()):
        if ns or switches:
            print(f"    threads named {name}: {100 * ns / (elapsed * 1e9):.4f} %,"
                  f" {switches / elapsed:.2f} wakeups per s")
    print(f"  wakeups, whole process: {sw / elapsed:.2f} per s")
    print(f"  cpu of the X server: {100 * x / (elapsed * 1e9):.4f} % of a core")


def bench_renderer(args, watch, display, server_pid, renderer):
    env = dict(os.environ, DISPLAY=display)
    env.pop("SDL_RENDER_DRIVER", None)
    if renderer != "auto":
        env["SDL_RENDER_DRIVER"] = renderer
    if args.audio_driver:
        env["SDL_AUDIODRIVER"] = args.audio_driver
    label = "the program's own choice" if renderer == "auto" else f"SDL_RENDER_DRIVER={renderer}"
    print(f"--- renderer: {label}")

    mapped, content = [], []
    for _ in range(args.starts):
        watcher = subprocess.Popen([watch, "first-frame"], env=env, stdout=subprocess.PIPE, text=True)
        time.sleep(0.2)  # connected and looking
        started = time.monotonic()
        game = subprocess.Popen([args.binary, "--window"], env=env, stdin=subprocess.DEVNULL)
        out, _ = watcher.communicate(timeout=20)
        times = dict(line.split() for line in out.splitlines())
        if "content" not in times:
            raise RuntimeError(f"window_watch saw no first screen: {out!r}")
        mapped.append(1000 * (float(times["mapped"]) - started))
        content.append(1000 * (float(times["content"]) - started))
        game.kill()
        game.wait()
    mapped.sort()
    content.sort()
    print(f"first frame, {args.starts} starts (Xvfb {display}):")
    print(f"  window mapped:  median {mapped[len(mapped) // 2]:.1f} ms"
          f" (min {mapped[0]:.1f}, max {mapped[-1]:.1f})")
    print(f"  first screen:   median {content[len(content) // 2]:.1f} ms"
          f" (min {content[0]:.1f}, max {content[-1]:.1f})")

    started = time.monotonic()
    game = subprocess.Popen([args.binary, "--window"], env=env, stdin=subprocess.DEVNULL)
    figures = {}
    try:
        time.sleep(max(0.0, started + 3.5 - time.monotonic()))
        report("title, the prompt blinking and the tune playing", game.pid,
               measure(game.pid, server_pid, 5.0))
        subprocess.run([watch, "press", "space"], env=env, check=True)
        time.sleep(args.settle)
        idle = measure(game.pid, server_pid, args.seconds)
        report(f"idle at the menu, from {args.settle} s after the key", game.pid, idle)
        figures["idle"] = 100 * idle[1] / (idle[0] * 1e9)
        figures["idle wakeups"] = idle[2] / idle[0]
        print(f"  target: at most 0.2 % of a core: {'met' if figures['idle'] <= 0.2 else 'MISSED'}")

        for key in ("Right", "Right", "Right", "Return"):
            subprocess.run([watch, "press", key], env=env, check=True)
            time.sleep(0.3)  # the menu reads one key at a time
        time.sleep(1.0)
        typing = measure(game.pid, server_pid, 5.0)
        report("the instructions typing", game.pid, typing)
        memory = memory_kb(game.pid)
        print(f"  memory: resident {memory.get('VmRSS', 0) / 1024:.1f} MB,"
              f" peak {memory.get('VmHWM', 0) / 1024:.1f} MB")
        figures["typing"] = 100 * typing[1] / (typing[0] * 1e9)
        figures["typing wakeups"] = typing[2] / typing[0]
        figures["rss"] = memory.get("VmRSS", 0) / 1024
        print(f"  target: at most 2 % of a core: {'met' if figures['typing'] <= 2.0 else 'MISSED'}")
    finally:
        game.kill()
        game.wait()
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/kroupel")
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=2.0)
    parser.add_argument("--audio-driver", default="dummy")
    parser.add_argument("--renderers", default="auto,software,opengl",
                        help="comma-separated: auto (the program's choice) or SDL_RENDER_DRIVER names")
    args = parser.parse_args()
    watch = os.path.join(os.path.dirname(os.path.abspath(args.binary)), "bench", "window_watch")

    server, display = start_xvfb()
    results = {}
    try:
        for renderer in args.renderers.split(","):
            results[renderer] = bench_renderer(args, watch, display, server.pid, renderer)
            print()
    finally:
        server.terminate()
        server.wait()
    print("summary (whole process; typing at 2x, 1440x800):")
    for renderer, f in results.items():
        print(f"  {renderer:10} typing {f['typing']:7.3f} % of a core, {f['typing wakeups']:7.1f} wakeups/s,"
              f" {f['rss']:6.1f} MB; idle at the menu {f['idle']:.3f} %, {f['idle wakeups']:.1f} wakeups/s")


if __name__ == "__main__":
    main()
