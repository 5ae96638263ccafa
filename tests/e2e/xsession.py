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
import re
import select
import shlex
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


# The program's window by its title: its name, which names the help key
# for the first seconds of a run.
WINDOW_TITLE = "^Biorhythms( - .*)?$"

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


# Bounds of the waits: each far above what the step takes on a loaded
# two-core machine (well under a second for most), so that reaching one
# means the step is stuck, not slow.
SERVER_START_SECONDS = 60
WINDOW_MANAGER_START_SECONDS = 60
WINDOW_SECONDS = 60
SCREEN_SECONDS = 60
EXIT_SECONDS = 30
TOOL_SECONDS = 60


def wait_for(probe, what, timeout_seconds, report, interval_seconds=0.05):
    """wait_until that fails when the time is up, saying what was waited
    for and what report() finds instead; it notes on standard output how
    long each wait took, so that a slow step shows in a failing test's
    output."""
    started = time.monotonic()
    outcome = wait_until(probe, timeout_seconds, interval_seconds)
    elapsed = time.monotonic() - started
    if not outcome:
        raise TestFailure(f"{what}: not within {timeout_seconds} s. {report()}")
    note(f"{what}: {elapsed:.2f} s")
    return outcome


def note(text):
    print(text, flush=True)


def _tail(path, limit=2000):
    try:
        with open(path, "rb") as stream:
            text = stream.read().decode(errors="replace").strip()
    except OSError as error:
        return f"(unreadable: {error})"
    return (text[-limit:] if len(text) > limit else text) or "(nothing)"


def _state(name, process, log_path):
    status = process.poll()
    running = "is running" if status is None else f"ended with status {status}"
    return f"{name} (pid {process.pid}) {running}; its output: {_tail(log_path)}"


def _read_line(descriptor, timeout_seconds):
    """The first line written to descriptor; what came before the end of
    the stream or the time being up when no whole line came."""
    received = b""
    deadline = time.monotonic() + timeout_seconds
    while not received.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([descriptor], [], [], remaining)[0]:
            break
        chunk = os.read(descriptor, 64)
        if not chunk:
            break
        received += chunk
    return received


def _process_group(leader):
    """The processes in the group that leader leads: the program and, when
    a wrapper (faketime) started it, the wrapper too."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stream:
                fields = stream.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        # After the name: state, parent, process group.
        if int(fields[2]) == leader:
            members.append(int(entry))
    return members


class XSession:
    """Xvfb on a display number it picks itself, and openbox on it.

    start() returns once the server takes connections and openbox manages
    windows; every wait is bounded and, when it fails, says what it saw."""

    def __init__(self, width=1920, height=1080, depth=24):
        self.work = tempfile.mkdtemp(prefix="biorhythm-e2e-")
        self.processes = []
        self.server = None
        self.manager = None
        self.display = None
        self.environment = None
        self.size = (width, height)
        self.depth = depth

    def start(self):
        started = time.monotonic()
        self._start_server()
        self._start_window_manager()
        note(f"X session {self.display} ready: {time.monotonic() - started:.2f} s")
        return self

    def _start_server(self):
        # Xvfb writes its display number to this pipe once it takes
        # connections.
        read_end, write_end = os.pipe()
        started = time.monotonic()
        try:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.size[0]}x{self.size[1]}x{self.depth}",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=open(os.path.join(self.work, "xvfb.log"), "wb"), preexec_fn=_die_with_parent)
        finally:
            os.close(write_end)
        self.processes.append(self.server)
        with os.fdopen(read_end, "rb") as announcement:
            number = _read_line(announcement.fileno(), SERVER_START_SECONDS).strip()
        if not number.isdigit():
            raise TestFailure(f"the X server announced no display within {SERVER_START_SECONDS} s "
                              f"(it wrote {number!r}). {self.report()}")
        self.display = ":" + number.decode()
        note(f"X server {self.display}: {time.monotonic() - started:.2f} s")

        home = os.path.join(self.work, "home")
        os.makedirs(home)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY")}
        environment.update(DISPLAY=self.display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_CACHE_HOME=os.path.join(home, "cache"))
        self.environment = environment

    def _start_window_manager(self):
        # openbox runs its start-up command once it has the root window's
        # events and its own set-up is done, just before it handles the
        # first one: from then on a window asking to be shown is shown.
        ready = os.path.join(self.work, "window-manager-ready")
        self.manager = subprocess.Popen(
            ["openbox", "--sm-disable", "--startup", "touch " + shlex.quote(ready)], env=self.environment,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.work, "openbox.log"), "wb"), preexec_fn=_die_with_parent)
        self.processes.append(self.manager)

        def probe():
            if self.manager.poll() is not None or self.server.poll() is not None:
                raise TestFailure(f"the window manager or the X server ended while openbox started. "
                                  f"{self.report()}")
            return os.path.exists(ready)
        wait_for(probe, "openbox ready", WINDOW_MANAGER_START_SECONDS, self.report, interval_seconds=0.02)
        # It says so on the root window as well, where clients look.
        announced = self.run(["wmctrl", "-m"], check_status=False)
        if announced.returncode != 0 or b"Openbox" not in announced.stdout:
            raise TestFailure(f"openbox started but names no window manager on the root window: "
                              f"{announced.stdout!r}, {announced.stderr!r}. {self.report()}")

    def report(self):
        """What the session looks like: for a failure's message."""
        lines = [_state("the X server", self.server, os.path.join(self.work, "xvfb.log"))]
        if self.manager is not None:
            lines.append(_state("the window manager", self.manager, os.path.join(self.work, "openbox.log")))
        if self.environment is not None and self.server.poll() is None:
            lines.append(self.windows())
        return "\n".join(lines)

    def windows(self):
        """The windows that exist: those the window manager manages, and
        every window titled Biorhythms with its process and whether it is
        viewable."""
        try:
            managed = self.run(["wmctrl", "-l", "-p"], check_status=False, timeout_seconds=10)
            listing = managed.stdout.decode(errors="replace").strip() or "none"
            lines = [f"windows the window manager manages (id, desktop, pid, host, title): {listing}"]
            titled = self._search("--name", WINDOW_TITLE, timeout_seconds=10)
            viewable = set(self._search("--onlyvisible", "--name", WINDOW_TITLE, timeout_seconds=10))
            described = []
            for window in titled:
                pid = self.run(["xdotool", "getwindowpid", window], check_status=False, timeout_seconds=10)
                described.append(f"{window} (pid {pid.stdout.decode().strip() or 'unknown'}, "
                                 f"{'viewable' if window in viewable else 'not viewable'})")
            lines.append("windows titled Biorhythms: " + (", ".join(described) or "none"))
            return "\n".join(lines)
        except (TestFailure, OSError) as error:
            return f"the windows could not be listed: {error}"

    def _search(self, *criteria, timeout_seconds=TOOL_SECONDS):
        found = self.run(["xdotool", "search", "--all", *criteria], check_status=False,
                         timeout_seconds=timeout_seconds)
        return [word.decode() for word in found.stdout.split()]

    def run(self, command, check_status=True, timeout_seconds=TOOL_SECONDS, **options):
        try:
            completed = subprocess.run(command, env=self.environment, stdin=subprocess.DEVNULL,
                                       capture_output=True, timeout=timeout_seconds, **options)
        except subprocess.TimeoutExpired as expired:
            raise TestFailure(f"{' '.join(command)} did not finish within {timeout_seconds} s") from expired
        if check_status and completed.returncode != 0:
            raise TestFailure(f"{' '.join(command)} failed ({completed.returncode}): "
                              f"{completed.stderr.decode(errors='replace').strip()}")
        return completed

    def window_dump(self, window):
        """`xwd -id WINDOW`'s dump. xwd looks at every window of the screen
        for their visuals, so a window of another client that goes away
        meanwhile (the one a paste asks the clipboard through) fails it with
        BadWindow on that window's id: the dump is then taken again."""
        own_id = f"0x{int(window, 0):x}"
        for _ in range(10):
            completed = self.run(["xwd", "-silent", "-id", str(window)], check_status=False)
            if completed.returncode == 0:
                return completed.stdout
            message = completed.stderr.decode(errors="replace")
            resource = re.search(r"Resource id in failed request:\s+(0x[0-9a-f]+)", message)
            if "BadWindow" not in message or resource is None or resource.group(1) == own_id:
                break
        raise TestFailure(f"xwd -silent -id {window} failed ({completed.returncode}): {message.strip()}")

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

    def report(self):
        """The program's state and the session's: for a failure's message."""
        return "\n".join([_state("the program", self.process, self.output_path), self.session.report()])

    def _check_running(self, doing):
        if self.process.poll() is not None:
            raise TestFailure(f"the program ended ({self.process.returncode}) {doing}. {self.report()}")

    def find_window(self, timeout_seconds=WINDOW_SECONDS):
        """The program's own top-level window, once it is viewable (mapped,
        and its frame too). A window of an earlier run that the server has
        not yet taken away is no match: the window must carry the pid of
        this program (or of the program a wrapper started)."""
        def probe():
            self._check_running("before showing a window")
            for window in self.session._search("--onlyvisible", "--name", WINDOW_TITLE):
                pid = self.session.run(["xdotool", "getwindowpid", window], check_status=False)
                if pid.returncode == 0 and int(pid.stdout) in _process_group(self.process.pid):
                    return window
            return None
        self.window = wait_for(probe, "the program's window viewable", timeout_seconds, self.report,
                               interval_seconds=0.1)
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
        return pictures.read_xwd(self.session.window_dump(self.window))

    def size(self):
        shown = self.session.run(["xdotool", "getwindowgeometry", "--shell", self.window]).stdout.decode()
        values = dict(line.split("=", 1) for line in shown.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def wait_for_screen(self, screen, description, timeout_seconds=SCREEN_SECONDS, keep_as=None):
        """Waits until the window shows `screen`; fails with what differs
        (and keeps the last capture as a PPM file) when it never does."""
        last = {}

        def probe():
            self._check_running(f"while waiting for {description}")
            capture = self.capture()
            last.update(capture=capture)
            return pictures.compare(capture, screen, first_fault_only=True).matches

        def report():
            detail = pictures.compare(last["capture"], screen).describe() if last else "no capture"
            if last and keep_as:
                pictures.write_ppm(keep_as, last["capture"])
                detail += f" (last capture kept as {keep_as})"
            return f"The last capture: {detail}\n{self.report()}"

        wait_for(probe, f"the window showing {description}", timeout_seconds, report, interval_seconds=0.1)
        return last["capture"]

    def wait_for_exit(self, timeout_seconds=EXIT_SECONDS):
        started = time.monotonic()
        try:
            status = self.process.wait(timeout=timeout_seconds)
        except subprocess.TimeoutExpired as expired:
            raise TestFailure(f"the program did not end within {timeout_seconds} s. {self.report()}") from expired
        note(f"the program's exit: {time.monotonic() - started:.2f} s")
        return status

    def window_exists(self):
        found = self.session.run(["xdotool", "search", "--name", WINDOW_TITLE], check_status=False)
        return bool(found.stdout.split())


class TitleSpy:
    """Every title the window takes, as xprop reports it, so that a title
    shown for a moment is seen however slowly the test looks."""

    def __init__(self, session, window):
        self.path = os.path.join(session.work, f"titles-{window}")
        self.process = subprocess.Popen(["xprop", "-spy", "-id", window, "_NET_WM_NAME"], env=session.environment,
                                        stdin=subprocess.DEVNULL, stdout=open(self.path, "wb"),
                                        stderr=subprocess.STDOUT)
        session.processes.append(self.process)
        # xprop prints the title it finds first, once it watches.
        wait_for(lambda: self.titles(), "xprop watching the title", TOOL_SECONDS, lambda: "")

    def titles(self):
        with open(self.path, "rb") as stream:
            text = stream.read().decode(errors="replace")
        # xprop quotes a title's quotes and backslashes with a backslash.
        return [re.sub(r"\\(.)", r"\1", title)
                for title in re.findall(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', text)]


class _CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def pointer_shown(session):
    """Whether the mouse pointer shows anything where it is, as the X server
    draws it (XFixes' cursor image): a hidden pointer is a cursor whose every
    pixel is transparent."""
    xlib = ctypes.CDLL("libX11.so.6")
    xfixes = ctypes.CDLL("libXfixes.so.3")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(session.display.encode())
    check(display, f"cannot open {session.display} to look at the pointer")
    try:
        image = xfixes.XFixesGetCursorImage(display)
        check(image, "XFixes gave no cursor image")
        try:
            cursor = image.contents
            # Each pixel is 0xAARRGGBB in an unsigned long.
            return any((cursor.pixels[index] >> 24) & 0xFF for index in range(cursor.width * cursor.height))
        finally:
            xlib.XFree(ctypes.cast(image, ctypes.c_void_p))
    finally:
        xlib.XCloseDisplay(display)


def render_shot(shot_program, directory, name, keys="", today=None, arguments=(), options=(), environment=None):
    """The screen the headless renderer leaves after the same keys; options
    are more of its own (--palette high-contrast, --bio-file FILE)."""
    path = os.path.join(directory, name + ".png")
    command = [os.path.abspath(shot_program), *options, "--out", path]
    if keys:
        command += ["--keys", keys]
    if today:
        command += ["--today", today]
    command += ["--", *arguments]
    # Its own empty directory, as for the window program: no "bio" file.
    run_directory = tempfile.mkdtemp(prefix="shot-", dir=directory)
    completed = subprocess.run(command, cwd=run_directory, stdin=subprocess.DEVNULL, capture_output=True,
                               timeout=TOOL_SECONDS, env=environment)
    # 3: a date was refused and the picture shows the prompt that follows,
    # as wanted when the test is of that prompt.
    check(completed.returncode in (0, 3),
          f"biorhythm-shot failed for {name}: {completed.stderr.decode(errors='replace')}")
    return pictures.read_indexed_png(path)


def different_screens_are_told_apart(capture, other_screen, description):
    """The comparison that passed must fail for another chart, or it proves
    nothing."""
    comparison = pictures.compare(capture, other_screen, first_fault_only=True)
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
