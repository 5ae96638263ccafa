#!/usr/bin/env python3
"""Measures the Windows programs under Wine beside programs built by the same
toolchain that do the least (bench/windows/), in one run, under one Wine
prefix (its wine server kept running, as a Windows desktop's system is) and
one X server with a window manager, and prints the figures:

1. Whole-process time of biorhythm-shot.exe drawing the road example chart
   (9-15-73 on 15 March 1987) into a PNG, beside minimal_console.exe (a
   MinGW console program that writes a few bytes and ends), each started by
   wine64: hyperfine, the two commands taken in turn in rounds of a few runs
   each, as bench/measure.py takes biorhythm-shot beside /bin/true; medians
   and their ratio.
2. Time from starting biorhythm.exe to its chart on screen, beside
   minimal_window.exe (an SDL2 program that opens a window of the same
   size, shows one 640 x 350 texture stretched to 4:3 with the same
   renderer and hints, and pumps events), run in turn. The frame is seen
   where a user sees it, in the X server: from just before wine64 starts,
   the window is looked for (xdotool, by title and process) and its pixels
   read (XGetImage) again and again until they are those of the finished
   picture. Which pixels those are is learnt from a first run of each,
   not counted: for the window program the chart biorhythm-shot.exe draws
   (today's, for the birth date 9-15-73), for the minimal program its blue
   field, each compared at the window's scale as the window tests compare.

Builds what is missing: the programs with scripts/build-windows, the
yardsticks with the same toolchain file and SDL2 (bench/windows, into
WINDOWS_BUILD/bench-floors); installs hyperfine when it is missing.

usage: bench/windows_measure.py [--build WINDOWS_BUILD] [--runs N]
"""

import argparse
import ctypes
import json
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "e2e"))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "windows"))
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree

import measure  # noqa: E402  (its hyperfine rounds' settling work, the machine's description)
import pictures  # noqa: E402  (the window tests' screen comparison)
import wine  # noqa: E402  (the Wine tests' prefix)
import xsession  # noqa: E402  (their private X server with a window manager)

BIRTH_DATE = "9-15-73"
TODAY = "03-15-1987"
# A start takes well under a second; this long means it is stuck.
START_SECONDS = 60
MINIMAL_BLUE = 0x0000AA
MINIMAL_WHITE = 0xFFFFFF


def build_floors(windows_build):
    """minimal_window.exe and minimal_console.exe, built against the SDL2
    that scripts/build-windows uses."""
    prefix = subprocess.run([os.path.join(REPOSITORY, "scripts", "build-sdl2-mingw")], check=True,
                            stdout=subprocess.PIPE, text=True).stdout.strip()
    floors = os.path.join(windows_build, "bench-floors")
    environment = dict(os.environ, PKG_CONFIG_LIBDIR=os.path.join(prefix, "lib", "pkgconfig"))
    # Built anew against another SDL2 (a new Debian source or compiler).
    stamp = os.path.join(floors, "sdl2-prefix")
    if os.path.exists(floors) and (not os.path.exists(stamp) or open(stamp).read() != prefix):
        shutil.rmtree(floors)
    if not os.path.exists(os.path.join(floors, "build.ninja")):
        subprocess.run(["cmake", "-S", os.path.join(REPOSITORY, "bench", "windows"), "-B", floors, "-G", "Ninja",
                        "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(REPOSITORY, "cmake", "mingw-w64.cmake")],
                       check=True, env=environment, stdout=subprocess.DEVNULL)
        with open(stamp, "w") as stream:
            stream.write(prefix)
    subprocess.run(["cmake", "--build", floors], check=True, env=environment, stdout=subprocess.DEVNULL)
    return os.path.join(floors, "minimal_window.exe"), os.path.join(floors, "minimal_console.exe")


def ensure_hyperfine():
    if shutil.which("hyperfine"):
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    lock = ["-o", "DPkg::Lock::Timeout=600"]
    subprocess.run([*sudo, "apt-get", *lock, "install", "-y", "-qq", "--no-install-recommends", "hyperfine"],
                   check=True, env=environment)


def interleaved_times(commands, environment, work, runs):
    """Seconds of each run of each named command, as bench/measure.py takes
    them: hyperfine in rounds of a few runs of every command, each round
    after the same settling work and with the commands in an order turned
    by one place from the round before, so that all meet the same moments
    of the machine. hyperfine runs the commands with `environment`; a
    failing one stops the measurement with what hyperfine said."""
    times = {name: [] for name in commands}
    results = os.path.join(work, "hyperfine.json")
    names = list(commands)
    for number in range(max(1, -(-runs // measure.ROUND_RUNS))):
        arguments = ["hyperfine", "--shell=none", "--warmup", "3" if number == 0 else "1",
                     "--runs", str(measure.ROUND_RUNS), "--style", "none", "--export-json", results,
                     "--command-name", measure.SETTLING_NAME, shlex.join(measure.SETTLING_COMMAND)]
        turn = number % len(names)
        for name in names[turn:] + names[:turn]:
            arguments += ["--command-name", name, shlex.join(commands[name])]
        completed = subprocess.run(arguments, cwd=work, env=environment, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if completed.returncode != 0:
            raise RuntimeError(f"hyperfine failed ({completed.returncode}): {completed.stderr.strip()}")
        with open(results) as stream:
            for entry in json.load(stream)["results"]:
                if entry["command"] != measure.SETTLING_NAME:
                    times[entry["command"]] += entry["times"]
    return times


def measure_processes(prefix, shot, console, work, runs):
    """Median whole-process times in ms of biorhythm-shot.exe and the
    minimal console program, each started by wine64."""
    commands = {
        "biorhythm-shot.exe": [wine.WINE, shot, "--today", TODAY, "--out",
                               prefix.windows_path(os.path.join(work, "chart.png")), BIRTH_DATE],
        "minimal_console.exe": [wine.WINE, console],
    }
    times = interleaved_times(commands, prefix.environment(), work, runs)
    return {name: statistics.median(values) * 1000 for name, values in times.items()}, len(times[next(iter(times))])


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class WindowReader:
    """A window's pixels straight from the X server (XGetImage), without a
    process of its own for each look: quick enough to look every few ms."""

    _Z_PIXMAP = 2
    _ALL_PLANES = 0xFFFFFFFF

    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(_XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XFree.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xlib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
        # A window that goes or is not yet mapped makes XGetImage fail;
        # Xlib's own handler would end this process.
        self.handler = _ERROR_HANDLER(lambda display, event: 0)
        self.xlib.XSetErrorHandler(self.handler)
        self.display = self.xlib.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open the display {display}")

    def read(self, window, width, height):
        """The window's pixels as 0xRRGGBB, or None where it cannot be read."""
        image = self.xlib.XGetImage(self.display, window, 0, 0, width, height, self._ALL_PLANES, self._Z_PIXMAP)
        if not image:
            return None
        try:
            shown = image.contents
            if shown.bits_per_pixel != 32:
                raise RuntimeError(f"a window of {shown.bits_per_pixel} bits per pixel")
            rows = numpy.ctypeslib.as_array(ctypes.cast(shown.data, ctypes.POINTER(ctypes.c_uint32)),
                                            shape=(height, shown.bytes_per_line // 4))
            return rows[:, :width] & 0xFFFFFF
        finally:
            self.xlib.XFree(ctypes.c_void_p(shown.data))
            self.xlib.XFree(image)

    def close(self):
        self.xlib.XCloseDisplay(self.display)


class Starts:
    """Starts a program under Wine and times it to a picture in its window."""

    def __init__(self, session, prefix, work):
        self.session = session
        self.prefix = prefix
        self.work = work
        self.reader = WindowReader(session.display)

    def _window(self, process):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid), "--name",
                                xsession.WINDOW_TITLE], env=self.session.environment, capture_output=True, text=True)
        words = found.stdout.split()
        return int(words[0]) if words else None

    def _size(self, window):
        shown = self.session.run(["xdotool", "getwindowgeometry", "--shell", str(window)]).stdout.decode()
        values = dict(line.split("=", 1) for line in shown.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def start(self, command):
        directory = tempfile.mkdtemp(prefix="run-", dir=self.work)
        started = time.monotonic()
        process = self.prefix.start(command, cwd=directory, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return process, started

    def learn(self, command, matches):
        """A first run: the size of the window and its pixels once
        `matches(capture)` holds."""
        process, _ = self.start(command)
        try:
            deadline = time.monotonic() + START_SECONDS
            while time.monotonic() < deadline:
                window = self._window(process)
                if window is not None:
                    size = self._size(window)
                    pixels = self.reader.read(window, *size)
                    if pixels is not None and matches(pixels, size):
                        return size, pixels.copy()
                time.sleep(0.05)
            raise RuntimeError(f"{' '.join(command)} showed no matching picture within {START_SECONDS} s")
        finally:
            self.stop(process)

    def time_to(self, command, size, picture):
        """Milliseconds from just before wine64 starts to `picture` in the
        window."""
        process, started = self.start(command)
        try:
            deadline = started + START_SECONDS
            window = None
            while time.monotonic() < deadline:
                window = window or self._window(process)
                if window is not None:
                    pixels = self.reader.read(window, *size)
                    if pixels is not None and numpy.array_equal(pixels, picture):
                        return (time.monotonic() - started) * 1000
                # Looks every few ms, leaving the processors to the program.
                time.sleep(0.002)
            raise RuntimeError(f"{' '.join(command)} did not show its picture within {START_SECONDS} s")
        finally:
            self.stop(process)

    def stop(self, process):
        process.kill()
        process.wait()
        # The next start must not find this one's window.
        xsession.wait_for(lambda: self._window(process) is None, "the window gone", START_SECONDS, lambda: "")


def minimal_screen():
    """The minimal program's 640 x 350 picture: a blue field, its top and
    bottom rows white."""
    indices = numpy.zeros((pictures.SCREEN_HEIGHT, pictures.SCREEN_WIDTH), dtype=numpy.uint8)
    indices[0] = indices[-1] = 1
    return pictures.IndexedScreen(pictures.SCREEN_WIDTH, pictures.SCREEN_HEIGHT, indices,
                                  [MINIMAL_BLUE, MINIMAL_WHITE])


def measure_window(session, prefix, program, shot, minimal, work, runs):
    """Milliseconds from start to the picture of each, run in turn; the
    window's size."""
    today = os.path.join(work, "today.png")
    completed = prefix.run([shot, "--out", prefix.windows_path(today), BIRTH_DATE])
    if completed.returncode != 0:
        raise RuntimeError(f"biorhythm-shot.exe drew no chart: {completed.stderr!r}")
    chart = pictures.read_indexed_png(today)
    starts = Starts(session, prefix, work)
    try:
        def shows(screen):
            return lambda pixels, size: pictures.compare(pictures.Capture(*size, pixels), screen).matches
        program_command = [program, BIRTH_DATE]
        size, chart_pixels = starts.learn(program_command, shows(chart))
        minimal_command = [minimal, str(size[0]), str(size[1])]
        minimal_size, minimal_pixels = starts.learn(minimal_command, shows(minimal_screen()))
        if minimal_size != size:
            raise RuntimeError(f"the minimal program's window is {minimal_size}, the program's {size}")
        commands = {"biorhythm.exe": (program_command, chart_pixels), "minimal_window.exe": (minimal_command,
                                                                                             minimal_pixels)}
        times = {name: [] for name in commands}
        for _ in range(runs):
            for name, (command, picture) in commands.items():
                times[name].append(starts.time_to(command, size, picture))
        return times, size
    finally:
        starts.reader.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(REPOSITORY, "build-windows"))
    parser.add_argument("--runs", type=int, default=20, help="timed runs of each command (default 20)")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    program, shot = os.path.join(build, "biorhythm.exe"), os.path.join(build, "biorhythm-shot.exe")
    if not all(os.path.exists(path) for path in (program, shot)):
        subprocess.run([os.path.join(REPOSITORY, "scripts", "build-windows")], check=True,
                       env=dict(os.environ, BUILD_DIR=build))
    minimal, console = build_floors(build)
    ensure_hyperfine()

    with tempfile.TemporaryDirectory(prefix="biorhythm-windows-measure-") as work:
        with xsession.XSession() as session:
            with wine.WinePrefix(os.path.join(build, "wine", "bench-prefix"), session.display) as prefix:
                process_ms, process_runs = measure_processes(prefix, shot, console, work, arguments.runs)
                window_ms, size = measure_window(session, prefix, program, shot, minimal, work, arguments.runs)
        wine_version = subprocess.run([wine.WINE, "--version"], capture_output=True, text=True).stdout.strip()

    median = statistics.median
    shot_ms, console_ms = process_ms["biorhythm-shot.exe"], process_ms["minimal_console.exe"]
    chart_ms, floor_ms = median(window_ms["biorhythm.exe"]), median(window_ms["minimal_window.exe"])
    print(f"machine: {measure.describe_machine()}; {wine_version}; window {size[0]} x {size[1]} under Xvfb + openbox")
    print(f"  biorhythm-shot.exe, whole process, median of {process_runs}: {shot_ms:.1f} ms")
    print(f"  minimal_console.exe, whole process, median of {process_runs}: {console_ms:.1f} ms")
    print(f"  biorhythm-shot.exe / minimal_console.exe: {shot_ms / console_ms:.2f} x (at most 1.5 x)")
    print(f"  biorhythm.exe, start to the chart on screen, median of {arguments.runs}: {chart_ms:.1f} ms "
          f"({min(window_ms['biorhythm.exe']):.1f} to {max(window_ms['biorhythm.exe']):.1f})")
    print(f"  minimal_window.exe, start to its picture on screen, median of {arguments.runs}: {floor_ms:.1f} ms "
          f"({min(window_ms['minimal_window.exe']):.1f} to {max(window_ms['minimal_window.exe']):.1f})")
    print(f"  biorhythm.exe / minimal_window.exe: {chart_ms / floor_ms:.2f} x (at most 1.1 x)")


if __name__ == "__main__":
    main()
