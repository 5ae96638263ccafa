"""A private X display with a window manager, the window program run on it,
and real key presses typed into its window.

Every process started here dies with the test (the kernel sends it SIGKILL
when the test process goes, however it goes), and stop() ends them in order.
Keys go through the XTEST extension, as a keyboard would send them: events
sent to a window directly are marked synthetic, and SDL ignores those.
"""

import atexit
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pictures

SKIPPED = 77
TOOLS = ("Xvfb", "openbox", "xdotool", "xwd", "wmctrl")

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _lead_group_and_die_with_parent():
    os.setpgid(0, 0)
    _die_with_parent()


def skip_without(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        sys.exit(SKIPPED)


def scratch_directory(purpose):
    """A directory of its own, removed when the test ends."""
    path = tempfile.mkdtemp(prefix=f"biorhythm-e2e-{purpose}-")
    atexit.register(shutil.rmtree, path, True)
    return path


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def wait_until(probe, timeout_seconds, interval_seconds=0.05):
    """Calls probe until it returns something true, and returns that; None
    when the time is up."""
    deadline = time.monotonic() + timeout_seconds
    while True:
        outcome = probe()
        if outcome:
            return outcome
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval_seconds)


class XSession:
    """Xvfb on a display number it picks itself, and openbox on it."""

    def __init__(self, width=1920, height=1080):
        self.work = tempfile.mkdtemp(prefix="biorhythm-e2e-")
        self.processes = []
        self.display = None
        self.environment = None
        self.size = (width, height)

    def start(self):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.work, "xvfb.log"), "wb"), preexec_fn=_die_with_parent)
        self.processes.append(server)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as announcement:
            number = announcement.readline().strip()
        check(number.isdigit(), "Xvfb did not start: " + self._log("xvfb.log"))
        self.display = ":" + number.decode()

        home = os.path.join(self.work, "home")
        os.makedirs(home)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY")}
        environment.update(DISPLAY=self.display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_CACHE_HOME=os.path.join(home, "cache"))
        self.environment = environment

        manager = subprocess.Popen(
            ["openbox", "--sm-disable"], env=environment, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "openbox.log"), "wb"),
            preexec_fn=_die_with_parent)
        self.processes.append(manager)
        # openbox announces itself on the root window once it manages windows.
        check(wait_until(lambda: self.run(["wmctrl", "-m"], check_status=False).returncode == 0, 10),
              "openbox did not start: " + self._log("openbox.log"))
        return self

    def _log(self, name):
        with open(os.path.join(self.work, name), "rb") as stream:
            return stream.read().decode(errors="replace").strip()[-2000:]

    def run(self, command, check_status=True, timeout_seconds=20, **options):
        try:
            completed = subprocess.run(command, env=self.environment, stdin=subprocess.DEVNULL,
                                       capture_output=True, timeout=timeout_seconds, **options)
        except subprocess.TimeoutExpired as expired:
            raise TestFailure(f"{' '.join(command)} did not finish within {timeout_seconds} s") from expired
        if check_status and completed.returncode != 0:
            raise TestFailure(f"{' '.join(command)} failed ({completed.returncode}): "
                              f"{completed.stderr.decode(errors='replace').strip()}")
        return completed

    def stop(self):
        for process in reversed(self.processes):
            # A program started through a wrapper (faketime) leads a process
            # group of its own, so that the wrapper's child goes too.
            leads_group = os.getpgid(process.pid) == process.pid if process.poll() is None else False
            if process.poll() is None:
                self._signal(process, leads_group, signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    self._signal(process, leads_group, signal.SIGKILL)
                    process.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    @staticmethod
    def _signal(process, leads_group, number):
        try:
            if leads_group:
                os.killpg(process.pid, number)
            else:
                process.send_signal(number)
        except ProcessLookupError:
            pass

    def __enter__(self):
        try:
            return self.start()
        except BaseException:
            self.stop()
            raise

    def __exit__(self, *exception):
        self.stop()
        return False


class WindowProgram:
    """The window program on an XSession, in a directory of its own (so that
    no "bio" file is found unless a test puts one there)."""

    def __init__(self, session, program, arguments=(), prefix=(), extra_environment=None, bio_file=None):
        self.session = session
        self.directory = tempfile.mkdtemp(prefix="run-", dir=session.work)
        if bio_file is not None:
            with open(os.path.join(self.directory, "bio"), "wb") as stream:
                stream.write(bio_file)
        environment = dict(session.environment)
        environment.update(extra_environment or {})
        self.output_path = os.path.join(self.directory, "output")
        self.process = subprocess.Popen(
            [*prefix, os.path.abspath(program), *arguments], cwd=self.directory, env=environment,
            stdin=subprocess.DEVNULL, stdout=open(self.output_path, "wb"), stderr=subprocess.STDOUT,
            preexec_fn=_lead_group_and_die_with_parent)
        session.processes.append(self.process)
        self.window = None

    def find_window(self, timeout_seconds=15):
        """The program's top-level window, once it is mapped."""
        def probe():
            check(self.process.poll() is None,
                  f"the program ended ({self.process.returncode}) before showing a window: {self.output()}")
            found = self.session.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                      "--name", "^Biorhythms$"], check_status=False)
            identifiers = found.stdout.split()
            return identifiers[0].decode() if identifiers else None
        self.window = wait_until(probe, timeout_seconds)
        check(self.window is not None, "no window titled Biorhythms appeared")
        return self.window

    def output(self):
        with open(self.output_path, "rb") as stream:
            return stream.read().decode(errors="replace")

    def focus(self):
        """Puts the pointer in the window and gives it the keyboard, as a
        user's click would."""
        self.session.run(["xdotool", "mousemove", "--window", self.window, "20", "20"])
        self.session.run(["xdotool", "windowactivate", "--sync", self.window], check_status=False)
        self.session.run(["xdotool", "windowfocus", "--sync", self.window])

    def type(self, text, delay_milliseconds=15):
        """Types text on the keyboard; a carriage return is the Enter key (a
        line feed would be the Linefeed key, which types nothing)."""
        self.focus()
        self.session.run(["xdotool", "type", "--delay", str(delay_milliseconds), text])

    def key(self, *names):
        self.focus()
        self.session.run(["xdotool", "key", "--delay", "40", *names])

    def capture(self):
        dump = self.session.run(["xwd", "-silent", "-id", self.window]).stdout
        return pictures.read_xwd(dump)

    def size(self):
        shown = self.session.run(["xdotool", "getwindowgeometry", "--shell", self.window]).stdout.decode()
        values = dict(line.split("=", 1) for line in shown.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def wait_for_screen(self, screen, description, timeout_seconds=15, keep_as=None):
        """Waits until the window shows `screen`; fails with what differs
        (and keeps the last capture as a PPM file) when it never does."""
        last = {}

        def probe():
            check(self.process.poll() is None,
                  f"the program ended ({self.process.returncode}) while waiting for {description}: "
                  f"{self.output()}")
            capture = self.capture()
            comparison = pictures.compare(capture, screen)
            last.update(capture=capture, comparison=comparison)
            return comparison if comparison.matches else None

        comparison = wait_until(probe, timeout_seconds, interval_seconds=0.1)
        if comparison is None:
            detail = last["comparison"].describe() if last else "no capture"
            if last and keep_as:
                pictures.write_ppm(keep_as, last["capture"])
                detail += f" (last capture kept as {keep_as})"
            raise TestFailure(f"the window never showed {description}: {detail}")
        return last["capture"]

    def wait_for_exit(self, timeout_seconds=10):
        try:
            return self.process.wait(timeout=timeout_seconds)
        except subprocess.TimeoutExpired as expired:
            raise TestFailure(f"the program did not end within {timeout_seconds} s") from expired

    def window_exists(self):
        found = self.session.run(["xdotool", "search", "--name", "^Biorhythms$"], check_status=False)
        return bool(found.stdout.split())


def render_shot(shot_program, directory, name, keys="", today=None, arguments=()):
    """The screen the headless renderer leaves after the same keys."""
    path = os.path.join(directory, name + ".png")
    command = [os.path.abspath(shot_program), "--out", path]
    if keys:
        command += ["--keys", keys]
    if today:
        command += ["--today", today]
    command += ["--", *arguments]
    # Its own empty directory, as for the window program: no "bio" file.
    run_directory = tempfile.mkdtemp(prefix="shot-", dir=directory)
    completed = subprocess.run(command, cwd=run_directory, stdin=subprocess.DEVNULL, capture_output=True,
                               timeout=30)
    check(completed.returncode == 0,
          f"biorhythm-shot failed for {name}: {completed.stderr.decode(errors='replace')}")
    return pictures.read_indexed_png(path)


def different_screens_are_told_apart(capture, other_screen, description):
    """The comparison that passed must fail for another chart, or it proves
    nothing."""
    comparison = pictures.compare(capture, other_screen)
    check(not comparison.matches, f"the capture matched {description} as well; the comparison is blind")


def main(test):
    """Runs test(arguments) and turns its outcome into an exit status."""
    skip_without(*TOOLS)
    try:
        test(sys.argv[1:])
    except TestFailure as failure:
        print("FAILED: " + str(failure))
        sys.exit(1)
    print("passed")
