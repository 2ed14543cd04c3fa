"""The program run from outside, as the scripts of bench/ drive it: started over
a home, its control channel, and what its shell process costs."""

import os
import re
import select
import signal
import socket
import subprocess
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.join(ROOT, "build", "release", "tools", "kestrine", "kestrine")
PAGE = os.sysconf("SC_PAGE_SIZE")
TICKS = os.sysconf("SC_CLK_TCK")
MEGABYTE = 1000 * 1000


class Client:
    """One connection to the control socket: a command, and its reply."""

    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.pending = b""

    def send(self, line):
        self.socket.sendall(line.encode() + b"\n")

    def reply(self):
        """The next reply, body lines and status line together."""
        lines = []
        while True:
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                lines.append(line.decode(errors="replace"))
                if line.startswith(b"ok") or line.startswith(b"error"):
                    return "\n".join(lines)
            data = self.socket.recv(65536)
            if not data:
                raise SystemExit("the program closed the control channel")
            self.pending += data

    def run(self, line):
        """The reply's status line."""
        self.send(line)
        return self.reply().rsplit("\n", 1)[-1]

    def run_whole(self, line):
        self.send(line)
        return self.reply()

    def close(self):
        self.socket.close()


def shell_pid(supervisor):
    """The shell: the supervisor's child."""
    for _ in range(100):
        try:
            with open("/proc/%d/task/%d/children" % (supervisor, supervisor)) as children:
                pids = children.read().split()
            if pids:
                return int(pids[0])
        except OSError:
            pass
        time.sleep(0.05)
    raise SystemExit("the shell's process was not found")


def resident(pid):
    with open("/proc/%d/statm" % pid) as statm:
        return int(statm.read().split()[1]) * PAGE


def peak_resident(pid):
    """The most the process has held resident, in bytes."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    return 0


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


class Kestrine:
    """The program over a home until stopped. `ready` is the control socket's
    path once the program said it, None if it did not within `wait` seconds
    (then `failure` says why); `ready_seconds` is how long that took; the
    program's log goes to `log_path`. A `wrapper` (a tracer) runs the program
    as its child."""

    def __init__(self, home, arguments=(), program=PROGRAM, wait=60, log_path=None, environment=None,
                 wrapper=()):
        self.home = home
        self.log_path = log_path or os.path.join(os.path.dirname(home.rstrip("/")),
                                                 os.path.basename(home.rstrip("/")) + ".log")
        self.ready = None
        self.failure = None
        self.pid = None
        self.supervisor = None
        log = open(self.log_path, "wb")
        began = time.monotonic()
        # A wrapper (a profiler) may print lines of its own first.
        self.process = subprocess.Popen(list(wrapper) + [os.path.abspath(program), "--home", home] + list(arguments),
                                        stdout=subprocess.PIPE, stderr=log, cwd=ROOT, env=environment)
        log.close()
        deadline = began + wait
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.process.stdout], [], [], max(0, deadline - time.monotonic()))
            line = self.process.stdout.readline().decode() if ready else ""
            match = re.match(r"ready (\S+)", line)
            if match:
                self.ready = match.group(1)
                self.ready_seconds = time.monotonic() - began
                # The program's supervisor, which the stop ends: a wrapper may
                # outlive it, but not let it go on when the wrapper is ended.
                self.supervisor = shell_pid(self.process.pid) if wrapper else self.process.pid
                self.pid = shell_pid(self.supervisor)
                return
            if not line:
                break
        self.ready_seconds = time.monotonic() - began
        status = self.process.poll()
        self.failure = ("no ready line in %.0f s" % wait) if status is None else ("ended with status %d" % status)
        try:
            self.pid = shell_pid(self.process.pid) if status is None else None
        except SystemExit:
            self.pid = None

    def log(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")

    def stop(self):
        """Ends the program as SIGTERM does; a program that does not end is killed."""
        if self.process.poll() is None:
            if self.supervisor and self.supervisor != self.process.pid:
                os.kill(self.supervisor, signal.SIGTERM)
            else:
                self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                for pid in {self.supervisor, self.pid} - {None, self.process.pid}:
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except OSError:
                        pass
                self.process.wait()
        self.process.stdout.close()
