#!/usr/bin/env python3
"""Sound benchmark: records speaker_probe with SDL's disk driver and measures
the start (relative to the click) and length of every tone against what the
probe asked for, then its CPU use while the speaker is parked.

    python3 bench/bench_sound.py [build directory, default: build]

SDL's disk driver paces itself with whole-millisecond sleeps and so takes
samples a little slower than real time (1 to 2 % with 5 ms buffers): it is a
sound card whose clock is slow. The probe measures its real rate from the
growth of the file; figures are given in the recording's frames at the
nominal 48 kHz ("file") and at the driver's real rate ("heard"), which is
what a listener to such a card hears. The speaker keeps its latency against
the card's clock by leaving frames out: in silence where it can, and thinly
spread over a tone once sound has gone on for half a second without a gap.
"""

import os
import struct
import subprocess
import sys
import tempfile

RATE = 48000
EDGE_RAMP_FRAMES = 24  # as in src/frontends/audio/square_wave.h
HALF_RAMP = (EDGE_RAMP_FRAMES - 1) / 2.0
LONGEST_CROSSING = 4
SAME_PITCH = 0.6


def find_tones(samples):
    """Tones in a recording of the square wave, as tests/support/recorded_tones.cpp
    finds them: (start frame, end frame, hz), the frames those of the edges."""
    peak = max((abs(x) for x in samples), default=0)
    if peak == 0:
        return []
    half = (peak + 1) // 2
    segments = []
    for n, x in enumerate(samples):
        if abs(x) < half:
            continue
        if segments and n - segments[-1][1] <= LONGEST_CROSSING:
            segments[-1][1] = n + 1
        else:
            segments.append([n, n + 1])
    tones = []
    for begin, end in segments:
        crossings = []
        for n in range(begin, end - 1):
            a, b = samples[n], samples[n + 1]
            if (a >= 0) != (b >= 0):
                crossings.append(n + a / (a - b))
        runs = []  # [first, last, mean half-period]
        for i in range(len(crossings) - 1):
            h = crossings[i + 1] - crossings[i]
            if runs and abs(h - runs[-1][2]) <= SAME_PITCH:
                run = runs[-1]
                count = run[1] - run[0] + 1
                run[2] = (run[2] * count + h) / (count + 1)
                run[1] = i
            else:
                runs.append([i, i, h])
        stable = [r for r in runs if r[1] > r[0]]
        start = begin - HALF_RAMP
        if not stable:
            hz = 0.0
            if len(crossings) >= 2:
                hz = RATE * (len(crossings) - 1) / (2 * (crossings[-1] - crossings[0]))
            tones.append((start, end - HALF_RAMP, hz))
            continue
        for k, run in enumerate(stable):
            stop = end - HALF_RAMP
            if k + 1 < len(stable):
                nxt = stable[k + 1]
                if nxt[0] == run[1] + 2:
                    c0, c1 = crossings[run[1] + 1], crossings[run[1] + 2]
                    h1, h2 = run[2], nxt[2]
                    stop = (1.0 - c1 / h2 + c0 / h1) / (1.0 / h1 - 1.0 / h2)
                    stop = min(max(stop, c0), c1)
                else:
                    stop = (crossings[run[1] + 1] + crossings[nxt[0]]) / 2
            tones.append((start, stop, RATE / (2 * run[2])))
            start = stop
    return tones


def main():
    # The build folder, or the game binary in it (as bench/run passes).
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    if os.path.isfile(build):
        build = os.path.dirname(build) or "."
    probe = os.path.join(build, "bench", "speaker_probe")
    with tempfile.TemporaryDirectory() as tmp:
        recording = os.path.join(tmp, "speaker.raw")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=recording)
        run = subprocess.run([probe], env=env, capture_output=True, text=True, check=True)
        with open(recording, "rb") as f:
            raw = f.read()
    samples = list(struct.unpack("<%dh" % (len(raw) // 2), raw))

    report = {}
    asked = []
    for line in run.stdout.splitlines():
        words = line.split()
        if words[0] == "asked":
            asked.append((float(words[1]), int(words[2]), int(words[3])))
        elif len(words) == 2:
            report[words[0]] = words[1]

    found = find_tones(samples)
    print("Sound: %s under SDL_AUDIODRIVER=disk, S16 mono %d Hz" % (probe, RATE))
    print("  stderr of the probe: %s" % ("empty" if run.stderr == "" else repr(run.stderr)))
    print("  constructor %s us, device ready after %s ms, latest tone call %s us after its stamp"
          % (report.get("constructor_us"), report.get("ready_after_ms"),
             report.get("latest_call_us")))
    if len(found) != len(asked):
        print("  found %d tones, asked for %d: %s" % (len(found), len(asked), found))
        return 1
    rate = float(report.get("disk_frames_per_s", "0")) or RATE
    print("  disk driver's real rate: %.0f frames/s (%+.2f %% against %d)"
          % (rate, (rate / RATE - 1) * 100, RATE))
    print("  %-5s %-7s %-20s %-20s %-7s %-18s %-18s" % (
        "Hz", "start", "file start (error)", "heard start (error)", "length",
        "file (error)", "heard (error)"))
    first = found[0][0]
    for (at, length, hz), (start, end, measured_hz) in zip(asked, found):
        cells = []
        for value, asked_ms in (((start - first), at), ((end - start), length)):
            for frames_per_s in (RATE, rate):
                ms = value * 1000 / frames_per_s
                cells.append("%.2f (%+.2f)" % (ms, ms - asked_ms))
        print("  %-5d %-7.1f %-20s %-20s %-7d %-18s %-18s   pitch %.1f Hz" % (
            hz, at, cells[0], cells[1], length, cells[2], cells[3], measured_hz))
    print("  parked after %s ms of silence: %s %% of a core, %s wakeups/s (whole process)"
          % (report.get("parked_after_ms"), report.get("parked_cpu_percent"),
             report.get("parked_wakeups_per_s")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
