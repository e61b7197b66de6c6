#!/usr/bin/env python3
"""Sound benchmark.

    python3 bench/bench_sound.py [build directory or build/kroupel]

1. bench/speaker_probe under SDL's disk driver: a 30 ms tone asked for as the
   speaker is made (while the device still opens), the settings box's click
   and the death tune. The recording's tones are found by the tests' own
   finder (bench/recorded_tones_tool). SDL's disk driver sleeps whole
   milliseconds and so takes samples a little faster or slower than 48 kHz:
   it is a card whose clock is off. Its real rate is taken from the growth of
   its file, which the probe watches every millisecond; lengths are given in
   the file's frames at the nominal rate ("file") and at the real rate
   ("heard"), and the latency of each tone's start from its time stamp to
   the write of the buffer that holds it (the disk driver "plays" a buffer
   when it writes it; +-1 ms from the watching).
2. The game in an 80x25 pty, with the disk driver and then through a private
   PulseAudio server with a null sink: CPU time and wakeups (context
   switches) of every thread while the title's tune plays (from the title's
   prompt on) and at the idle menu (from 2.5 s after it showed, the speaker
   having been silent for more than a second).
3. Through that server: the title recorded for 20 s from the sink's monitor
   with parecord, and the hard cuts in it (a loud sample followed by exact
   silence: a sound broken off instead of ramped down).

A null sink that has had no stream of low latency sleeps on a timer of up to
2 s, and takes a new stream's second buffer (and gives its monitor's first
samples) only when it fires; a real card's sink does not. So a stream of
silence at 10 ms latency plays on the sink from 2.5 s before the game starts.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402

RATE = 48000
TUNE_SECONDS = 10.0
IDLE_SETTLE_SECONDS = 2.5
IDLE_SECONDS = 5.0
RECORD_SECONDS = 20.0


def probe_on_disk(build, tool):
    probe = os.path.join(build, "bench", "speaker_probe")
    with tempfile.TemporaryDirectory() as tmp:
        recording = os.path.join(tmp, "speaker.raw")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=recording)
        run = subprocess.run([probe], env=env, capture_output=True, text=True, check=True)
        tones, cuts, info = kroupel_pty.find_tones(tool, recording)
    asked, grew, report = [], [], {}
    for line in run.stdout.splitlines():
        words = line.split()
        if words[0] == "asked":
            asked.append((int(words[1]), int(words[2]), int(words[3])))
        elif words[0] == "grew":
            grew.append((int(words[1]), int(words[2]) // 2))
        elif len(words) == 2:
            report[words[0]] = words[1]
        else:
            report[words[0]] = ""

    print("Speaker probe: %s under SDL_AUDIODRIVER=disk, S16 mono %d Hz" % (probe, RATE))
    print("  stderr of the probe: %s" % ("empty" if run.stderr == "" else repr(run.stderr)))
    print("  constructor %s us; device still opening 50 ms after it: %s"
          % (report.get("constructor_us"), "yes" if "opening_after_50ms" in report else "no"))
    print("  peak %d = %.1f dBFS; hard cuts: %d" % (
        info.get("peak", 0), 20 * __import__("math").log10(max(info.get("peak", 1), 1) / 32767),
        len(cuts)))
    if len(tones) != len(asked):
        print("  found %d tones, asked for %d: %s" % (len(tones), len(asked), tones))
        return
    steady = [g for g in grew if g[0] > grew[0][0] + 100_000]
    rate = RATE
    if len(steady) >= 2:
        rate = (steady[-1][1] - steady[0][1]) / ((steady[-1][0] - steady[0][0]) / 1e6)
    print("  disk driver's real rate: %.0f frames/s (%+.2f %% against %d)"
          % (rate, (rate / RATE - 1) * 100, RATE))

    def written_us(frame):
        """When the frame was played: written, plus its offset in its buffer.

        The file grows in 4 KiB blocks (stdio), and a buffer shows in it only
        when the driver writes the next one: at a growth to `frames`, the
        frame frames - 1 was the last of the buffer written one buffer
        before. So frame f was played (frames - f) frames earlier."""
        for at, frames in grew:
            if frames > frame:
                return at - (frames - frame) * 1e6 / rate
        return None

    print("  %-5s %-8s %-9s %-16s %-16s %-8s" % (
        "Hz", "asked", "latency", "file length", "heard length", "gap"))
    latencies = []
    previous_end = None
    for (at, length, hz), (start, end, measured_hz) in zip(asked, tones):
        written = written_us(start)
        latency = (written - at) / 1000 if written is not None else float("nan")
        latencies.append(latency)
        file_ms = (end - start) * 1000 / RATE
        heard_ms = (end - start) * 1000 / rate
        gap = "" if previous_end is None else "%.2f ms" % ((start - previous_end) * 1000 / rate)
        previous_end = end
        print("  %-5d %-8s %-9s %-16s %-16s %-8s pitch %.1f Hz" % (
            hz, "%d ms" % length, "%.1f ms" % latency, "%.2f (%+.2f)" % (file_ms, file_ms - length),
            "%.2f (%+.2f)" % (heard_ms, heard_ms - length), gap, measured_hz))
    print("  asked gaps: 20 ms before the click, 290 ms before the death tune, none in it")
    print("  latency: first tone %.1f ms (asked while the device opened), later ones %.1f to %.1f ms"
          % (latencies[0], min(latencies[1:]), max(latencies[1:])))


def sample_threads(pid):
    tids = kroupel_pty.thread_ids(pid)
    return {t: (kroupel_pty.cpu_ns(pid, t), kroupel_pty.context_switches(pid, t),
                kroupel_pty.thread_name(pid, t)) for t in tids}


def report_use(label, pid, before, after, seconds):
    total_ns = sum(after[t][0] - before.get(t, (0, 0))[0] for t in after)
    total_switches = sum(after[t][1] - before.get(t, (0, 0))[1] for t in after)
    print("  %s, %.1f s: whole process %.3f %% of a core, %.1f wakeups/s" % (
        label, seconds, 100 * total_ns / (seconds * 1e9), total_switches / seconds))
    for t in sorted(after):
        ns = after[t][0] - before.get(t, (0, 0))[0]
        switches = after[t][1] - before.get(t, (0, 0))[1]
        role = "program" if t == pid else after[t][2]
        print("    thread %-7d %-16s %.3f %% of a core, %6.1f wakeups/s" % (
            t, role, 100 * ns / (seconds * 1e9), switches / seconds))


def measure(game, seconds):
    before = sample_threads(game.pid)
    started = time.monotonic()
    game.drain(seconds)
    elapsed = time.monotonic() - started
    return before, sample_threads(game.pid), elapsed


def game_run(binary, label, driver, extra_env, during_tune=None):
    """The title's tune and the idle menu; during_tune(game) runs first."""
    game = kroupel_pty.Game(binary, audio_driver=driver, environment={**os.environ, **extra_env})
    try:
        game.wait_for(kroupel_pty.TITLE_PROMPT, timeout=15)
        if during_tune is not None:
            during_tune(game)
        tune = measure(game, TUNE_SECONDS)
        game.to_menu()
        game.drain(IDLE_SETTLE_SECONDS)
        idle = measure(game, IDLE_SECONDS)
        pid = game.pid
    finally:
        game.stop()
    print("The game (%s), %s:" % (binary, label))
    report_use("title's tune playing", pid, tune[0], tune[1], tune[2])
    report_use("idle at the menu", pid, idle[0], idle[1], idle[2])


class PrivatePulse:
    """A PulseAudio server of our own with a null sink, in a temporary folder."""

    def __init__(self, folder):
        self.folder = folder
        self.socket = os.path.join(folder, "native")
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, exist_ok=True)
        self.env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=runtime,
                        PULSE_RUNTIME_PATH=runtime, PULSE_STATE_PATH=os.path.join(folder, "state"),
                        PULSE_SERVER="unix:" + self.socket)
        self.log = open(os.path.join(folder, "pulse.log"), "w")
        self.server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--load=module-null-sink sink_name=kroupel rate=48000 channels=1 format=s16le",
             "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % self.socket],
            env=self.env, stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + 5
        while not os.path.exists(self.socket):
            if time.monotonic() > deadline or self.server.poll() is not None:
                raise RuntimeError("the private PulseAudio server did not start")
            time.sleep(0.01)

    def keep_awake(self):
        return subprocess.Popen(
            ["pacat", "--raw", "--format=s16le", "--channels=1", "--rate=48000",
             "--latency-msec=10", "/dev/zero"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def record(self, path, seconds):
        return subprocess.Popen(
            ["timeout", str(seconds), "parecord", "--raw", "--device=kroupel.monitor",
             "--format=s16le", "--channels=1", "--rate=48000", "--latency-msec=10", path],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def sink_input_latency(self):
        """The server's latency figures for the game's stream."""
        out = subprocess.run(["pactl", "list", "sink-inputs"], env=self.env,
                             capture_output=True, text=True).stdout
        for block in out.split("Sink Input #"):
            if "Kroupel TOBLI" in block:
                return [line.strip() for line in block.splitlines() if "Latency" in line]
        return []

    def stop(self):
        kroupel_pty.stop_server(self.server, self.log)


def through_pulse(binary, tool):
    if shutil.which("pulseaudio") is None or shutil.which("parecord") is None:
        print("PulseAudio: not installed (tools/install-deps bench)")
        return
    with tempfile.TemporaryDirectory() as folder:
        pulse = PrivatePulse(folder)
        try:
            recording = os.path.join(folder, "title.raw")
            awake = pulse.keep_awake()
            time.sleep(2.5)
            recorder = pulse.record(recording, RECORD_SECONDS)
            time.sleep(0.3)  # the recorder is connected
            latency = []
            game_run(binary, "through a private PulseAudio server (null sink)", "pulseaudio",
                     {"PULSE_SERVER": pulse.env["PULSE_SERVER"]},
                     during_tune=lambda game: latency.extend(pulse.sink_input_latency()))
            recorder.wait()
            awake.terminate()
            awake.wait()
            tones, cuts, info = kroupel_pty.find_tones(tool, recording)
        finally:
            pulse.stop()
    seconds = info.get("frames", 0) / RATE
    print("  the server's figures for the game's stream: %s" % "; ".join(latency))
    print("  recording of %.1f s from the start (the slide, the tune, then the menu): "
          "%d tones, first at %.1f Hz, peak %d; hard cuts: %d %s"
          % (seconds, len(tones), tones[0][2] if tones else 0, info.get("peak", 0), len(cuts),
             ["%.3f s" % (c / RATE) for c in cuts[:10]]))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    binary = os.path.join(build, "kroupel")
    if os.path.isfile(build):
        binary = build
        build = os.path.dirname(build) or "."
    tool = os.path.join(build, "bench", "recorded_tones_tool")
    probe_on_disk(build, tool)
    print()
    with tempfile.TemporaryDirectory() as tmp:
        game_run(binary, "SDL_AUDIODRIVER=disk", "disk",
                 {"SDL_DISKAUDIOFILE": os.path.join(tmp, "game.raw")})
    print()
    through_pulse(binary, tool)
    return 0


if __name__ == "__main__":
    sys.exit(main())
