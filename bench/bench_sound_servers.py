#!/usr/bin/env python3
"""The game's sound through real sound servers of the benchmark's own.

    python3 bench/bench_sound_servers.py [build directory or build/kroupel]

The game runs in an 80x25 pty with no SDL_AUDIODRIVER, so that it speaks to
the server itself (the native output), through:

1. a private PulseAudio server whose one sink writes what it plays into a
   FIFO at the system clock's pace (module-pipe-sink, use_system_clock_for_
   timing=yes); the FIFO is read whole, with the time each chunk came;
2. a private PipeWire (pipewire, wireplumber and pipewire-pulse under
   dbus-run-session), whose pulse layer the game speaks to, with the same
   kind of pipe sink loaded into the pulse layer (a null sink's monitor,
   read with parecord, when the pipe sink is not there).

Each alone on the sink, and with a 10 ms client beside it (pacat of
silence at --latency-msec=10). Measured while the title's tune plays (10 s
from the title's prompt on): CPU and wakeups per thread and for the whole
process; the server's latency figures for the stream; the lengths and gaps
of the tune's notes against what the program asks for (at the sink's
nominal 48 kHz); hard cuts (a loud sample followed by exact silence).

3. Through PulseAudio again: the server killed (SIGKILL, as a crash) mid-tune
   and started again 1 s later on the same socket and FIFO: the cost while
   it is gone, and the time from the new server's start to the first tone
   heard from it; with the native output, and with SDL's own PulseAudio
   driver (what the game uses when SDL_AUDIODRIVER names a driver).

Beside each figure of CPU stands this machine's floor (bench/wakeup_floor):
what as many wakeups cost a thread that does nothing but sleep.

Targets while the tune plays: at most 0.5 % of a core and 60 wakeups/s for
the whole process, latency at most 50 ms, every note's length and gap within
1 ms, no hard cuts; after a restart the next tones heard within 2 s.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kroupel_pty  # noqa: E402

RATE = 48000
TUNE_SECONDS = 10.0
HERE = os.path.dirname(os.path.abspath(__file__))
# What a wakeup alone costs on this machine (set in main).
wakeup_floor_us = None


def melody():
    """The tune's notes (hz, ms) and its gap, from the program's own table."""
    text = open(os.path.join(HERE, "..", "src", "console", "melody.h")).read()

    def table(name):
        body = re.search(name + r"\s*=\s*\{([^}]*)\}", text).group(1)
        return [int(v) for v in re.findall(r"\d+", body)][1:]

    gap = int(re.search(r"MELODY_GAP_MS\s*=\s*(\d+)", text).group(1))
    return list(zip(table("MELODY_FREQUENCIES"), table("MELODY_DURATIONS"))), gap


class FifoRecording:
    """Reads a FIFO whole on a thread of its own, with the time of each chunk.
    Kept open across servers, so that none of them sees a closed pipe."""

    def __init__(self, path):
        self.path = path
        os.mkfifo(path, 0o600)
        self.fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        self.data = bytearray()
        self.marks = []  # (time, bytes so far)
        self.lock = threading.Lock()
        self.stopping = False
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        while not self.stopping:
            ready, _, _ = select.select([self.fd], [], [], 0.005)
            if not ready:
                continue
            try:
                chunk = os.read(self.fd, 65536)
            except BlockingIOError:
                continue
            if not chunk:
                time.sleep(0.005)  # no writer (a server between lives)
                continue
            with self.lock:
                self.data += chunk
                self.marks.append((time.monotonic(), len(self.data)))

    def frames(self):
        with self.lock:
            return len(self.data) // 2

    def time_of_frame(self, frame):
        with self.lock:
            for at, size in self.marks:
                if size // 2 > frame:
                    return at - (size // 2 - frame) / RATE
        return None

    def save(self, path):
        with self.lock, open(path, "wb") as f:
            f.write(self.data)

    def close(self):
        self.stopping = True
        self.thread.join()
        os.close(self.fd)


def wait_for_socket(path, process, what):
    deadline = time.monotonic() + 10
    while not os.path.exists(path):
        if time.monotonic() > deadline or process.poll() is not None:
            raise RuntimeError(what + " did not start")
        time.sleep(0.01)


class PulseServer:
    def __init__(self, folder, fifo):
        self.folder, self.fifo = folder, fifo
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, exist_ok=True)
        self.socket = os.path.join(folder, "native")
        self.env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=runtime, PULSE_RUNTIME_PATH=runtime,
                        PULSE_STATE_PATH=os.path.join(folder, "state"),
                        PULSE_SERVER="unix:" + self.socket)
        self.log = open(os.path.join(folder, "pulse.log"), "a")
        self.server = None
        self.start()

    def start(self):
        if os.path.exists(self.socket):
            os.remove(self.socket)
        self.server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disallow-exit",
             "--load=module-pipe-sink sink_name=kroupel file=%s format=s16le rate=48000 channels=1"
             " use_system_clock_for_timing=yes" % self.fifo,
             "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % self.socket],
            env=self.env, stdout=self.log, stderr=self.log)
        wait_for_socket(self.socket, self.server, "the private PulseAudio server")

    def kill(self):
        self.server.kill()
        self.server.wait()

    def stop(self):
        kroupel_pty.stop_server(self.server, self.log)


class PipeWireServer:
    """pipewire, wireplumber and pipewire-pulse in a D-Bus session of their own."""

    def __init__(self, folder, fifo):
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, exist_ok=True)
        self.socket = os.path.join(runtime, "pulse", "native")
        self.env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(folder, "config"),
                        XDG_STATE_HOME=os.path.join(folder, "state"),
                        PULSE_SERVER="unix:" + self.socket, DISPLAY="")
        self.env.pop("PULSE_RUNTIME_PATH", None)
        self.log = open(os.path.join(folder, "pipewire.log"), "w")
        self.session = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c",
             "pipewire & sleep 0.3; wireplumber & pipewire-pulse & wait"],
            env=self.env, stdout=self.log, stderr=self.log, start_new_session=True)
        wait_for_socket(self.socket, self.session, "the private PipeWire")
        time.sleep(1.0)  # wireplumber settles
        self.monitor = None
        loaded = subprocess.run(
            ["pactl", "load-module", "module-pipe-sink", "sink_name=kroupel", "file=" + fifo,
             "format=s16le", "rate=48000", "channels=1"], env=self.env, capture_output=True, text=True)
        self.pipe_sink = loaded.returncode == 0
        if not self.pipe_sink:
            subprocess.run(["pactl", "load-module", "module-null-sink", "sink_name=kroupel",
                            "rate=48000", "channels=1"], env=self.env, capture_output=True)
        subprocess.run(["pactl", "set-default-sink", "kroupel"], env=self.env, capture_output=True)
        time.sleep(0.3)

    def stop(self):
        try:
            os.killpg(self.session.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.session.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(self.session.pid, signal.SIGKILL)
            self.session.wait()
        self.log.close()


def sink_input_latency(env):
    out = subprocess.run(["pactl", "list", "sink-inputs"], env=env, capture_output=True,
                         text=True).stdout
    for block in out.split("Sink Input #"):
        if "Kroupel TOBLI" in block:
            return "; ".join(line.strip() for line in block.splitlines() if "atency" in line)
    return "(no stream of the game's)"


def ten_ms_client(env):
    return subprocess.Popen(["pacat", "--raw", "--format=s16le", "--channels=1", "--rate=48000",
                             "--latency-msec=10", "/dev/zero"],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def tune_errors(tones):
    """Length and gap errors (ms) of the tune's notes, from its first note on."""
    notes, gap = melody()
    first = next((i for i, t in enumerate(tones) if abs(t[2] - notes[0][0]) < 3), None)
    if first is None:
        return [], [], 0
    lengths, gaps = [], []
    n = 0
    for i in range(first, len(tones)):
        hz, ms = notes[n % len(notes)]
        start, end, found_hz = tones[i]
        if abs(found_hz - hz) > hz * 0.01:
            break
        lengths.append((end - start) * 1000 / RATE - ms)
        if i > first:
            gaps.append((start - tones[i - 1][1]) * 1000 / RATE - gap)
        n += 1
    return lengths, gaps, n


def switches(pid, tid):
    """Voluntary context switches (the thread slept and was woken: wakeups)
    and involuntary ones (it was preempted: the machine is busy)."""
    counts = {}
    with open(f"/proc/{pid}/task/{tid}/status") as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                counts[line.split(":")[0]] = int(line.split()[1])
    return counts.get("voluntary_ctxt_switches", 0), counts.get("nonvoluntary_ctxt_switches", 0)


def sample_threads(pid):
    threads = {}
    for tid in kroupel_pty.thread_ids(pid):
        try:
            threads[tid] = (kroupel_pty.thread_name(pid, tid), kroupel_pty.cpu_ns(pid, tid),
                            *switches(pid, tid))
        except (FileNotFoundError, ProcessLookupError):
            continue
    return time.monotonic(), threads


def usage_between(before, after):
    (t0, a), (t1, b) = before, after
    seconds = t1 - t0
    rows, total = [], [0, 0, 0]
    for tid, (name, ns, woken, preempted) in sorted(b.items()):
        _, ns0, woken0, preempted0 = a.get(tid, (name, 0, 0, 0))
        row = [ns - ns0, woken - woken0, preempted - preempted0]
        total = [x + y for x, y in zip(total, row)]
        rows.append(("%d %s" % (tid, name), row))
    return seconds, total, rows


def describe_use(seconds, row):
    return "%.3f %% of a core, %.1f wakeups/s (and %.1f/s preempted)" % (
        100 * row[0] / 1e9 / seconds, row[1] / seconds, row[2] / seconds)


def report_use(pid, before, after):
    seconds, total, rows = usage_between(before, after)
    print("    whole process %s" % describe_use(seconds, total))
    for name, row in rows:
        print("      thread %-22s %s" % (name, describe_use(seconds, row)))
    if wakeup_floor_us is not None:
        print("    " + kroupel_pty.floor_line(wakeup_floor_us, total[1] / seconds))


def report_tune(tool, recording_path, first_seconds_missing):
    tones, cuts, _ = kroupel_pty.find_tones(tool, recording_path)
    # The game is ended in the middle of a note: that note, and the cut the
    # end of the stream makes, are not the tune's.
    end_frame = tones[-1][0] if tones else 0
    tones = tones[:-1]
    cuts = [c for c in cuts if c < end_frame]
    lengths, gaps, n = tune_errors(tones)
    if n == 0:
        print("    no tune found in the recording (%d tones)" % len(tones))
        return
    worst_length = max(abs(e) for e in lengths)
    worst_gap = max(abs(e) for e in gaps) if gaps else 0.0
    print("    %d notes of the tune%s: lengths off by at most %.3f ms (%d over 1 ms), gaps by at "
          "most %.3f ms (%d over 1 ms); hard cuts: %d"
          % (n, " (after the monitor's first seconds)" if first_seconds_missing else "",
             worst_length, sum(abs(e) > 1 for e in lengths), worst_gap,
             sum(abs(e) > 1 for e in gaps), len(cuts)))


def without_sdl_driver(env):
    """env without SDL_AUDIODRIVER: the game then speaks to the server itself,
    or through SDL's driver when the benchmark names one."""
    return {name: value for name, value in env.items() if name != "SDL_AUDIODRIVER"}


def run_tune(binary, env, label, tool, recording, folder, server_env, beside=False):
    """The game through the server: the tune measured; what the sink heard."""
    client = ten_ms_client(server_env) if beside else None
    game = kroupel_pty.Game(binary, audio_driver="", environment=without_sdl_driver(env))
    try:
        game.wait_for(kroupel_pty.TITLE_PROMPT, timeout=15)
        game.drain(1.0)
        latency = sink_input_latency(server_env)
        before = sample_threads(game.pid)
        game.drain(TUNE_SECONDS)
        after = sample_threads(game.pid)
        latency_late = sink_input_latency(server_env)
        pid = game.pid
    finally:
        game.stop()
        if client is not None:
            client.terminate()
            client.wait()
    print("  %s:" % label)
    print("    the server's latency for the game's stream, 1 s into the tune: %s" % latency)
    print("    and 11 s into it: %s" % latency_late)
    report_use(pid, before, after)
    path = os.path.join(folder, "recording.raw")
    recording(path)
    report_tune(tool, path, False)


def through_pulse(binary, tool):
    if shutil.which("pulseaudio") is None or shutil.which("pacat") is None:
        print("PulseAudio: not installed (tools/install-deps bench)")
        return
    for beside in (False, True):
        with tempfile.TemporaryDirectory() as folder:
            fifo = FifoRecording(os.path.join(folder, "sink.fifo"))
            pulse = PulseServer(folder, fifo.path)
            try:
                run_tune(binary, pulse.env, "PulseAudio 16, pipe sink, the game %s" %
                         ("with a 10 ms client beside it" if beside else "alone"),
                         tool, fifo.save, folder, pulse.env, beside)
            finally:
                pulse.stop()
                fifo.close()


def restart_pulse(binary, tool, sdl_driver=""):
    """sdl_driver: through SDL's own driver of that name instead of the native output."""
    if shutil.which("pulseaudio") is None:
        return
    with tempfile.TemporaryDirectory() as folder:
        fifo = FifoRecording(os.path.join(folder, "sink.fifo"))
        pulse = PulseServer(folder, fifo.path)
        try:
            game = kroupel_pty.Game(binary, audio_driver=sdl_driver,
                                    environment=without_sdl_driver({**os.environ, **pulse.env}))
            try:
                game.wait_for(kroupel_pty.TITLE_PROMPT, timeout=15)
                game.drain(1.5)
                pulse.kill()
                killed_frames = fifo.frames()
                game.drain(0.2)
                before = sample_threads(game.pid)
                game.drain(0.8)
                after = sample_threads(game.pid)
                dead_use = usage_between(before, after)
                pulse.start()
                restarted = time.monotonic()
                game.drain(4.0)
            finally:
                game.stop()
            path = os.path.join(folder, "recording.raw")
            fifo.save(path)
            tones, cuts, _ = kroupel_pty.find_tones(tool, path)
            cuts = [c for c in cuts if tones and c < tones[-1][0]]  # not the game's end
            after_tones = [t for t in tones if t[0] >= killed_frames]
            print("  PulseAudio killed 1.5 s into the tune and started again 1 s later (%s):"
                  % ("SDL's %s driver" % sdl_driver if sdl_driver else "the native output"))
            print("    while it was gone: whole process %s" % describe_use(dead_use[0], dead_use[1]))
            if after_tones:
                heard = fifo.time_of_frame(int(after_tones[0][0]))
                print("    first tone from the new server heard %.2f s after it started; %d tones "
                      "in the 4 s after; hard cuts before the game ended: %d"
                      % (heard - restarted, len(after_tones), len(cuts)))
            else:
                print("    no tone heard from the new server within 4 s")
        finally:
            pulse.stop()
            fifo.close()


def through_pipewire(binary, tool):
    needed = ("pipewire", "pipewire-pulse", "wireplumber", "dbus-run-session", "pactl", "parecord")
    if any(shutil.which(n) is None for n in needed):
        print("PipeWire: not installed (tools/install-deps bench)")
        return
    for beside in (False, True):
        with tempfile.TemporaryDirectory() as folder:
            fifo = FifoRecording(os.path.join(folder, "sink.fifo"))
            try:
                pipewire = PipeWireServer(folder, fifo.path)
            except RuntimeError as e:
                print("PipeWire: %s" % e)
                fifo.close()
                return
            recorder = None
            try:
                if not pipewire.pipe_sink:
                    monitor_path = os.path.join(folder, "monitor.raw")
                    recorder = subprocess.Popen(
                        ["parecord", "--raw", "--device=kroupel.monitor", "--format=s16le",
                         "--channels=1", "--rate=48000", "--latency-msec=10", monitor_path],
                        env=pipewire.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

                def recording(path):
                    if recorder is None:
                        fifo.save(path)
                    else:
                        recorder.terminate()
                        recorder.wait()
                        shutil.copy(monitor_path, path)

                version = subprocess.run(["pipewire", "--version"], capture_output=True,
                                         text=True).stdout.split()
                run_tune(binary, pipewire.env, "PipeWire %s (pulse layer), %s sink, the game %s" %
                         (version[-1] if version else "", "pipe" if pipewire.pipe_sink else "null",
                          "with a 10 ms client beside it" if beside else "alone"),
                         tool, recording, folder, pipewire.env, beside)
            finally:
                if recorder is not None and recorder.poll() is None:
                    recorder.terminate()
                    recorder.wait()
                pipewire.stop()
                fifo.close()


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    binary = os.path.join(build, "kroupel")
    if os.path.isfile(build):
        binary = build
        build = os.path.dirname(build) or "."
    tool = os.path.join(build, "bench", "recorded_tones_tool")
    global wakeup_floor_us
    wakeup_floor_us = kroupel_pty.wakeup_floor_us(binary)
    print("The game's sound through sound servers of its own (%s), the tune's notes at 48 kHz:"
          % binary)
    through_pulse(binary, tool)
    restart_pulse(binary, tool)
    restart_pulse(binary, tool, "pulseaudio")
    through_pipewire(binary, tool)
    return 0


if __name__ == "__main__":
    sys.exit(main())
