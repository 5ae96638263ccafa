#!/usr/bin/env python3
"""The Windows programs under Wine: one X server and one Wine prefix for the
whole run, made once, then every test of the modules below in turn. The
tests run one after another, not side by side: they share the prefix, and
with it %APPDATA% and the Pictures folder.

Each test is a function test_NAME(run) of one of MODULES; it fails by raising
TestFailure (xsession.check). The last line is "wine: N passed, N failed".

usage: run_tests.py WINDOWS_BUILD LINUX_BUILD [NAME ...]

WINDOWS_BUILD holds biorhythm.exe, biorhythm-shot.exe and the MSI that
scripts/build-windows makes; LINUX_BUILD the Linux build's biorhythm-shot,
whose pictures the Windows programs must match. The prefix is
WINDOWS_BUILD/wine/prefix; a failing window test keeps its last capture in
WINDOWS_BUILD/wine/failed-captures. With NAMEs, only the tests whose names
hold one of them.
"""

import importlib
import os
import shutil
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
# After this folder: tests/e2e has modules of the same names.
sys.path.insert(1, os.path.join(os.path.dirname(HERE), "e2e"))
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree

import wine  # noqa: E402
import xsession  # noqa: E402
from xsession import TestFailure  # noqa: E402

MODULES = ["shot_test", "console_test", "window_test", "msi_test"]
SKIPPED = 77


class WineSession(xsession.XSession):
    """Xvfb without a window manager: Windows has none, and Wine then places
    and sizes its windows itself, as Windows does. Under openbox a window
    that turns to full screen may keep its size with the full-screen state
    set (the window manager sees the size Wine fixes for a window without a
    resizable frame before the new one), now and then, which is openbox's
    and Wine's race, not the program's."""

    def _start_window_manager(self):
        pass


class Run:
    """What every test is handed: the prefix, the X session, the programs
    and a scratch folder of the run's own."""

    def __init__(self, windows_build, linux_build, prefix, session, scratch):
        self.windows_build = windows_build
        self.shot = os.path.join(windows_build, "biorhythm-shot.exe")
        self.window = os.path.join(windows_build, "biorhythm.exe")
        self.linux_shot = os.path.join(linux_build, "biorhythm-shot")
        self.prefix = prefix
        self.session = session
        self.scratch = scratch
        self.captures = os.path.join(windows_build, "wine", "failed-captures")

    def folder(self, name):
        """A new empty folder in the scratch folder."""
        return tempfile.mkdtemp(prefix=name + "-", dir=self.scratch)


def collect(names):
    tests = []
    for module_name in MODULES:
        module = importlib.import_module(module_name)
        for name, function in vars(module).items():
            if name.startswith("test_") and callable(function):
                full_name = f"{module_name[:-len('_test')]}.{name[len('test_'):]}"
                if not names or any(wanted in full_name for wanted in names):
                    tests.append((full_name, function))
    return tests


def run_all(tests, run):
    passed, failed = 0, 0
    for name, function in tests:
        xsession.note(f"--- {name}")
        started = time.monotonic()
        try:
            function(run)
        except TestFailure as failure:
            failed += 1
            xsession.note(f"FAILED {name}: {failure}")
        except Exception:  # a fault in the test itself fails that test only
            failed += 1
            xsession.note(f"FAILED {name}: {traceback.format_exc()}")
        else:
            passed += 1
            xsession.note(f"passed {name} ({time.monotonic() - started:.1f} s)")
    return passed, failed


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    windows_build, linux_build = (os.path.abspath(path) for path in sys.argv[1:3])
    xsession.skip_without(*xsession.TOOLS)
    if not os.access(wine.WINE, os.X_OK):
        print(f"skipped: {wine.WINE} is not installed (Debian's wine64)")
        sys.exit(SKIPPED)
    tests = collect(sys.argv[3:])
    scratch = tempfile.mkdtemp(prefix="biorhythm-wine-")
    try:
        # Wine's own windows (none are expected) and the programs' appear on
        # this one display.
        with WineSession() as session:
            with wine.WinePrefix(os.path.join(windows_build, "wine", "prefix"), session.display) as prefix:
                passed, failed = run_all(tests, Run(windows_build, linux_build, prefix, session, scratch))
    except TestFailure as failure:
        xsession.note(f"FAILED: the X session or the Wine prefix: {failure}")
        passed, failed = 0, len(tests)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"wine: {passed} passed, {failed} failed")
    sys.exit(1 if failed or not passed else 0)


if __name__ == "__main__":
    main()
