"""Windows programs run under Wine: one prefix made once for a whole run and
reused by every test in it, its wine server kept running meanwhile, and each
program run with a bound on its time, so that a test never hangs on Wine.

Wine's first start in a prefix takes seconds (it lays out the registry and
drive_c); every start after it takes a fraction of one. The prefix lives in
the Windows build folder, never in the user's ~/.wine, and is made anew at
the start of each run.
"""

import os
import fcntl
import pwd
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import threading
import time

import xsession
from xsession import TestFailure

WINE = "/usr/lib/wine/wine64"
WINE_SERVER = "/usr/lib/wine/wineserver"

# Bounds: each far above what the step takes on a loaded two-core machine,
# so that reaching one means Wine is stuck, not slow.
PREFIX_SECONDS = 180
PROGRAM_SECONDS = 60
SERVER_STOP_SECONDS = 30
PIPE_END_SECONDS = 10
TERMINAL_ROWS = 60
TERMINAL_COLUMNS = 200


def _read(stream):
    stream.seek(0)
    return stream.read()


class _Reader:
    """Reads a pipe to its end on a thread of its own."""

    def __init__(self, pipe):
        self.pipe = pipe
        self.chunks = []
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for chunk in iter(lambda: self.pipe.read1(65536), b""):
            self.chunks.append(chunk)

    def finish(self):
        """What came through the pipe, once its writer has ended: the end of
        the stream, or, where a program Wine started on the side still holds
        it open, what the bound lets through."""
        self.thread.join(timeout=PIPE_END_SECONDS)
        return b"".join(self.chunks)


def _tail(data, limit=2000):
    text = data.decode(errors="replace").strip() if isinstance(data, bytes) else (data or "").strip()
    return (text[-limit:] if len(text) > limit else text) or "(nothing)"


class WinePrefix:
    """A Wine prefix in `directory`, on the X display `display` (None: no
    display, for console programs only).

    Wine links the user's Desktop, Documents, Pictures and other folders in
    the prefix to the Unix home's, so the prefix gets a home of its own
    beside it (`directory`-home, with a Pictures folder): nothing a program
    saves there lands in the real home."""

    def __init__(self, directory, display=None):
        self.directory = os.path.abspath(directory)
        self.home = self.directory + "-home"
        self.display = display
        self.server = None

    def environment(self, extra=None):
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith(("WINE", "XDG_")) and key not in ("WAYLAND_DISPLAY", "DISPLAY")}
        environment["HOME"] = self.home
        # No debugging output, and no offer to download Mono or Gecko: the
        # programs need neither, and the offer is a dialog that waits. No
        # menu entries of the Unix desktop made from Start-menu shortcuts
        # either: those are Wine's, and would outlive the prefix.
        environment.update(WINEPREFIX=self.directory, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        # Wine reads the command line and file names in the Unix locale's
        # character set: UTF-8, whatever the machine's locale is.
        environment.update(LC_ALL="C.UTF-8")
        if self.display is not None:
            environment["DISPLAY"] = self.display
        environment.update(extra or {})
        return environment

    def make(self):
        """Makes the prefix afresh and starts its wine server, kept running
        until stop() so that each program after the first starts at once."""
        for folder in (self.directory, self.home):
            shutil.rmtree(folder, ignore_errors=True)
        # The server works in the prefix's folder, so it must be there first.
        os.makedirs(self.directory)
        os.makedirs(os.path.join(self.home, "Pictures"))
        started = time.monotonic()
        self.server = subprocess.Popen([WINE_SERVER, "--foreground", "--persistent"], env=self.environment(),
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, preexec_fn=xsession._die_with_parent)
        completed = self.run(["wineboot", "--init"], timeout_seconds=PREFIX_SECONDS)
        if completed.returncode != 0:
            raise TestFailure(f"wineboot --init failed ({completed.returncode}): {_tail(completed.stderr)}")
        if not os.path.isdir(self.user_folder()):
            raise TestFailure(f"wineboot --init made no {self.user_folder()}: {_tail(completed.stderr)}")
        xsession.note(f"Wine prefix {self.directory} ready: {time.monotonic() - started:.2f} s")
        return self

    def stop(self):
        """Ends every Windows program of the prefix and its wine server."""
        if self.server is None:
            return
        subprocess.run([WINE_SERVER, "--kill"], env=self.environment(), stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=SERVER_STOP_SECONDS)
        try:
            self.server.wait(timeout=SERVER_STOP_SECONDS)
        except subprocess.TimeoutExpired:
            self.server.send_signal(signal.SIGKILL)
            self.server.wait()
        self.server = None

    def start(self, command, cwd=None, extra_environment=None, **options):
        """Starts `command` (a Windows program's path or name, then its
        arguments) under Wine; it dies with the test, however the test ends."""
        options.setdefault("stdin", subprocess.DEVNULL)
        return subprocess.Popen([WINE, *command], env=self.environment(extra_environment), cwd=cwd,
                                preexec_fn=xsession._die_with_parent, **options)

    def run(self, command, timeout_seconds=PROGRAM_SECONDS, cwd=None, extra_environment=None, stdout=None):
        """Runs `command` under Wine to its end, and returns its status and
        output; a program still running when the time is up is killed, and
        the test fails, saying what it wrote. The output goes through files,
        not pipes: a program Wine starts on the side (its services, at the
        first start in a prefix) keeps the streams it was handed open long
        after the program itself has ended. With `stdout` (an open file, or
        subprocess.PIPE), standard output goes there instead."""
        with tempfile.TemporaryFile() as output, tempfile.TemporaryFile() as errors:
            piped = stdout is subprocess.PIPE
            process = self.start(command, cwd=cwd, extra_environment=extra_environment,
                                 stdout=output if stdout is None else stdout, stderr=errors)
            reader = _Reader(process.stdout) if piped else None
            try:
                status = process.wait(timeout=timeout_seconds)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
                raise TestFailure(f"{' '.join(command)} under Wine did not end within {timeout_seconds} s; "
                                  f"its output: {_tail(_read(output))}; its errors: {_tail(_read(errors))}")
            written = reader.finish() if piped else _read(output)
            return subprocess.CompletedProcess(process.args, status, written, _read(errors))

    def run_on_terminal(self, command, timeout_seconds=PROGRAM_SECONDS, cwd=None):
        """Runs `command` under Wine on a pseudo-terminal of its own, where
        Wine gives a console program a console; returns its status and what
        the terminal showed, as bytes with the console's escape sequences."""
        controller, terminal = os.openpty()
        # Wide enough that the console wraps none of the programs' lines.
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", TERMINAL_ROWS, TERMINAL_COLUMNS, 0, 0))
        try:
            process = self.start(command, cwd=cwd, stdin=terminal, stdout=terminal, stderr=terminal)
        finally:
            os.close(terminal)
        shown = b""
        deadline = time.monotonic() + timeout_seconds
        try:
            # Until the program has ended and nothing more comes, or the
            # terminal's last writer closes it.
            while True:
                if time.monotonic() >= deadline:
                    process.kill()
                    process.wait()
                    raise TestFailure(f"{' '.join(command)} on a terminal under Wine did not end within "
                                      f"{timeout_seconds} s; it showed {_tail(shown)}")
                if not select.select([controller], [], [], 0.2)[0]:
                    if process.poll() is not None:
                        break
                    continue
                try:
                    chunk = os.read(controller, 65536)
                except OSError:  # every writer has closed the terminal
                    break
                if not chunk:
                    break
                shown += chunk
        finally:
            os.close(controller)
        return process.wait(), shown

    def user_folder(self):
        """drive_c/users/NAME, the folder of the Unix user Wine runs as."""
        return os.path.join(self.directory, "drive_c", "users", pwd.getpwuid(os.getuid()).pw_name)

    def application_data(self):
        """%APPDATA%."""
        return os.path.join(self.user_folder(), "AppData", "Roaming")

    def pictures(self):
        """The Pictures known folder, as Wine lays it out in the prefix."""
        return os.path.join(self.user_folder(), "Pictures")

    def program_files(self):
        return os.path.join(self.directory, "drive_c", "Program Files")

    @staticmethod
    def windows_path(path):
        """A Unix path as Windows programs under Wine name it: drive Z: is /."""
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def __enter__(self):
        try:
            return self.make()
        except BaseException:
            self.stop()
            raise

    def __exit__(self, *exception):
        self.stop()
        return False
