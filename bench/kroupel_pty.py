"""What the benchmarks share: a program started on a pseudo-terminal of its
own (spawn, stop_process, and Game, which reads its output as it comes), and
the CPU time and wakeups of its threads from /proc (sample_threads,
usage_between); a sound server's end (stop_server) and what a recording
holds (find_tones).

Not a benchmark itself: bench/run runs only bench_*.py.
"""

import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import termios
import time

TITLE_FIRST = "MELDANIX uvádí hru:".encode()
# A word of the title's blinking prompt: its spaces go out without blink,
# so the words come apart in the bytes.
TITLE_PROMPT = b"libovolnou"
MENU_BAR_END = b"KONEC"
MENU_LAST_ROW = b"(c) MELDANIX 1992"  # row 25: drawn last of the menu screen


def spawn(binary, arguments=(), rows=25, columns=80, audio_driver="dummy",
          term="xterm-256color", locale="C.UTF-8", keep_fds=(), environment=None):
    """Starts binary in a pseudo-terminal of rows x columns; its pid and the
    terminal's file descriptor. It runs in environment (by default the
    benchmark's own); audio_driver sets SDL_AUDIODRIVER ('' leaves the
    environment's); keep_fds are file descriptors the program inherits."""
    env = dict(os.environ if environment is None else environment)
    for name in ("LINES", "COLUMNS"):
        env.pop(name, None)  # the size comes from the terminal
    if environment is None:
        # The colours and the blink come from the terminal type alone.
        for name in ("COLORTERM", "KROUPEL_NO_TRUECOLOR", "KITTY_WINDOW_ID"):
            env.pop(name, None)
    env.update(TERM=term, LANG=locale, LC_ALL=locale)
    if audio_driver:
        env["SDL_AUDIODRIVER"] = audio_driver
    size = struct.pack("HHHH", rows, columns, 0, 0)
    pid, fd = pty.fork()
    if pid == 0:
        try:
            # The size before the program starts, so it never sees a 0x0 terminal.
            fcntl.ioctl(0, termios.TIOCSWINSZ, size)
            for kept in keep_fds:
                os.set_inheritable(kept, True)
            os.execve(binary, [binary, *arguments], env)
        finally:
            os._exit(127)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, size)
    return pid, fd


def stop_process(pid, on_wait=lambda: time.sleep(0.01)):
    """SIGTERM, up to 2 s for the process to end (calling on_wait meanwhile,
    e.g. to keep reading its terminal), then SIGKILL."""
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    deadline = time.monotonic() + 2
    while time.monotonic() < deadline:
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            return
        on_wait()
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)


class Game:
    def __init__(self, binary, rows=25, columns=80, audio_driver="dummy", environment=None):
        self.started = time.monotonic()
        self.pid, self.fd = spawn(binary, (), rows, columns, audio_driver,
                                  environment=environment)
        self.output = bytearray()

    def read(self, timeout):
        """Reads what comes within timeout seconds; the time it came, or None."""
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not ready:
            return None
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return None
        now = time.monotonic()
        self.output += data
        return now if data else None

    def wait_for(self, texts, since=0, timeout=10.0):
        """The time at which the output from `since` on held all the texts."""
        if isinstance(texts, bytes):
            texts = [texts]
        deadline = time.monotonic() + timeout
        at = time.monotonic()
        while not all(self.output.find(t, since) >= 0 for t in texts):
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"no {texts!r} on the screen within {timeout} s")
            came = self.read(left)
            if came is not None:
                at = came
        return at

    def send(self, data):
        os.write(self.fd, data)
        return time.monotonic()

    def drain(self, seconds):
        """Reads for this long; the number of bytes that came."""
        before = len(self.output)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.read(deadline - time.monotonic())
        return len(self.output) - before

    def to_menu(self):
        """From start to the menu; the times the title and the menu stood complete."""
        prompt_at = self.wait_for(TITLE_PROMPT, timeout=15)
        for _ in range(10):
            mark = len(self.output)
            key_at = self.send(b" ")
            try:
                menu_at = self.wait_for([MENU_BAR_END, MENU_LAST_ROW], since=mark, timeout=0.5)
                return prompt_at, key_at, menu_at
            except TimeoutError:
                pass  # the key came before the tune took keys: once more
        raise TimeoutError("the title did not end on a key")

    def stop(self):
        stop_process(self.pid, lambda: self.read(0.01))
        os.close(self.fd)


# CPU time and wakeups of the threads of a process, from /proc.


def thread_ids(pid):
    return sorted(int(t) for t in os.listdir(f"/proc/{pid}/task"))


def cpu_ns(pid, tid):
    with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
        return int(f.read().split()[0])


def context_switches(pid, tid):
    total = 0
    with open(f"/proc/{pid}/task/{tid}/status") as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                total += int(line.split()[1])
    return total


def thread_name(pid, tid):
    with open(f"/proc/{pid}/task/{tid}/comm") as f:
        return f.read().strip()


def sample_threads(pid):
    """(time, {tid: name, run_ns, switches}) for every thread of the process."""
    threads = {}
    for tid in thread_ids(pid):
        try:
            threads[tid] = {"name": thread_name(pid, tid), "run_ns": cpu_ns(pid, tid),
                            "switches": context_switches(pid, tid)}
        except (FileNotFoundError, ProcessLookupError):
            continue  # a thread that ended meanwhile
    return time.monotonic(), threads


def usage_between(before, after):
    """CPU use (% of a core) and wakeups per second between two samples, for
    the whole process and per thread."""
    t0, a = before
    t1, b = after
    seconds = t1 - t0
    per_thread = []
    total_ns = total_switches = 0
    for tid, now in b.items():
        then = a.get(tid, {"run_ns": 0, "switches": 0})
        run = now["run_ns"] - then["run_ns"]
        switches = now["switches"] - then["switches"]
        total_ns += run
        total_switches += switches
        per_thread.append({"thread": f"{tid} {now['name']}",
                           "cpu_percent": 100.0 * run / 1e9 / seconds,
                           "wakeups_per_s": switches / seconds})
    return {"seconds": seconds, "cpu_percent": 100.0 * total_ns / 1e9 / seconds,
            "wakeups_per_s": total_switches / seconds, "threads": per_thread}


# Sound servers and recordings.


def stop_server(server, log):
    """Ends a server started with subprocess.Popen, killing it when it does
    not end within 5 s, and closes its log."""
    server.terminate()
    try:
        server.wait(timeout=5)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
    log.close()


def find_tones(tool, path):
    """What recorded_tones_tool says of a recording: tones, cuts, peak."""
    out = subprocess.run([tool, path], capture_output=True, text=True, check=True).stdout
    tones, cuts, info = [], [], {}
    for line in out.splitlines():
        words = line.split()
        if words[0] == "tone":
            tones.append(tuple(float(w) for w in words[1:4]))
        elif words[0] == "cut":
            cuts.append(int(words[1]))
        else:
            info[words[0]] = int(words[1])
    return tones, cuts, info


# What a wakeup alone costs on this machine (bench/wakeup_floor.cpp, built
# beside the game): microseconds of CPU, or None when it is not built.
def wakeup_floor_us(binary):
    probe = os.path.join(os.path.dirname(os.path.abspath(binary)), "bench", "wakeup_floor")
    if not os.access(probe, os.X_OK):
        return None
    result = subprocess.run([probe], capture_output=True, text=True, timeout=30)
    try:
        return float(result.stdout.strip())
    except ValueError:
        return None


def floor_line(floor_us, wakeups_per_s):
    """What the same number of wakeups costs a thread that does nothing else."""
    return (f"this machine's floor: a thread that only sleeps costs {floor_us:.0f} us a wakeup, "
            f"{floor_us * wakeups_per_s / 1e4:.3f} % of a core at {wakeups_per_s:.1f} wakeups/s")
