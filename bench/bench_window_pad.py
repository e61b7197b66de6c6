#!/usr/bin/env python3
"""The window idle with a game controller plugged in, under Xvfb with SDL's
software renderer and dummy audio driver.

    python3 bench/bench_window_pad.py [build/kroupel]

bench/window_pad_idle (built next to the binary, in build/bench/) opens the
window device on an Xvfb of its own and waits three seconds with nothing to
do, with no pad, with one of SDL's virtual controllers attached, and with
it detached again. It prints the process's CPU and the wake-ups (voluntary
context switches) of the window's thread for each. SDL on its own wakes a
thousand times a second while a controller is plugged in; the window reads
the pads a hundred times a second and sleeps on its X connection between.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_window import start_xvfb  # noqa: E402


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/kroupel"
    probe = os.path.join(os.path.dirname(os.path.abspath(binary)), "bench", "window_pad_idle")
    server, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")
        result = subprocess.run([probe], env=env, capture_output=True, text=True, timeout=60)
        sys.stdout.write(result.stdout)
        if result.returncode != 0:
            sys.stderr.write(result.stderr)
            return 1
    finally:
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
