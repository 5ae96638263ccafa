#!/usr/bin/env python3
"""Measures the two programs as a user meets them, on this machine, in one
run, and prints the figures:

1. Whole-process time of biorhythm-shot drawing the road example chart
   (9-15-73 on 15 March 1987) into a PNG, beside gnuplot (pngcairo) drawing
   the same three cycles over the same 39 days, a frame, a legend and a
   title into a 640 x 350 PNG: hyperfine medians, and their ratio.
2. Processor use of the window program under Xvfb while it waits at the
   Y/N question and in the line editor of the entry screen, 10 s each:
   utime + stime from /proc/PID/stat, and the run time of all its threads
   from /proc/PID/task/*/schedstat.
3. Time from starting `biorhythm 9-15-73` to the chart in its window: the
   window and its pixels are read straight from the X server (libX11
   through ctypes) in a tight loop, so that the poll adds little time.
4. Peak memory (maximum resident set size, from GNU time) of biorhythm-shot,
   of the window program through a session, and of gnuplot.

Installs what it needs (gnuplot-nox, hyperfine, xvfb, openbox, xdotool,
x11-apps, wmctrl) with apt-get when they are missing.

usage: bench/measure.py [--build DIRECTORY] [--runs N]
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "e2e"))
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree

import pictures  # noqa: E402  (the window tests' screen reader and letterbox rule)
import xsession  # noqa: E402  (their private X server with a window manager)

PACKAGES = {
    "gnuplot": "gnuplot-nox",
    "hyperfine": "hyperfine",
    "Xvfb": "xvfb",
    "openbox": "openbox",
    "xdotool": "xdotool",
    "xwd": "x11-apps",
    "wmctrl": "wmctrl",
}

BIRTH_DATE = "9-15-73"
TODAY = "03-15-1987"
DAYS_LIVED = 4929  # from 15 September 1973 to 15 March 1987
IDLE_SECONDS = 10.0

GNUPLOT_SCRIPT = """\
set terminal pngcairo size 640,350
set output "{output}"
set title "Chart for March 15, 1987 - Born September 15, 1973 - You have lived 4929 days"
set border
set key top right
set xrange [0:38]
set yrange [-1.2:1.2]
set xlabel "days from March 8, 1987"
set samples 100
first = {first_day}.0
plot sin(2*pi*(first + x)/23) title "Physical" with lines, \\
     sin(2*pi*(first + x)/33) title "Intellectual" with lines, \\
     sin(2*pi*(first + x)/28) title "Emotional" with lines
"""


GNU_TIME = "/usr/bin/time"


def ensure_packages():
    missing = {package for tool, package in PACKAGES.items() if shutil.which(tool) is None}
    if not os.access(GNU_TIME, os.X_OK):
        missing.add("time")
    missing = sorted(missing)
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    print("installing: " + " ".join(missing), file=sys.stderr)
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run([*sudo, "apt-get", "update", "-qq"], check=True, env=environment)
    subprocess.run([*sudo, "apt-get", "install", "-y", "-qq", "--no-install-recommends", *missing], check=True,
                   env=environment)


def tool_version(command):
    completed = subprocess.run(command, capture_output=True, text=True)
    return (completed.stdout or completed.stderr).strip().splitlines()[0]


def peak_memory_kib(command, cwd, environment=None, while_running=None):
    """Runs command to its end under GNU time; its maximum resident set size
    in KiB. (wait4 straight from this process would count the pages of the
    Python process it was forked from.)"""
    report = os.path.join(cwd, "peak-memory")
    process = subprocess.Popen([GNU_TIME, "--format", "%M", "--output", report, *command], cwd=cwd,
                               env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    if while_running is not None:
        while_running(process)
    if process.wait(timeout=60) != 0:
        raise RuntimeError(f"{command[0]} failed with status {process.returncode}")
    with open(report) as stream:
        return int(stream.read().split()[-1])


def measure_process_times(shot, work, runs):
    chart = os.path.join(work, "shot.png")
    plot = os.path.join(work, "gnuplot.png")
    script = os.path.join(work, "chart.gp")
    with open(script, "w") as stream:
        stream.write(GNUPLOT_SCRIPT.format(output=plot, first_day=DAYS_LIVED - 7))
    shot_command = [shot, "--today", TODAY, "--out", chart, BIRTH_DATE]
    gnuplot_command = ["gnuplot", script]
    results = os.path.join(work, "hyperfine.json")
    subprocess.run(["hyperfine", "--shell=none", "--warmup", "3", "--runs", str(runs), "--style", "none",
                    "--export-json", results,
                    "--command-name", "biorhythm-shot", " ".join(shot_command),
                    "--command-name", "gnuplot", " ".join(gnuplot_command)],
                   check=True, cwd=work, stdout=subprocess.DEVNULL)
    with open(results) as stream:
        measured = {entry["command"]: entry for entry in json.load(stream)["results"]}
    return {
        "shot_median_ms": measured["biorhythm-shot"]["median"] * 1000,
        "shot_min_ms": measured["biorhythm-shot"]["min"] * 1000,
        "gnuplot_median_ms": measured["gnuplot"]["median"] * 1000,
        "gnuplot_min_ms": measured["gnuplot"]["min"] * 1000,
        "shot_peak_kib": peak_memory_kib(shot_command, work),
        "gnuplot_peak_kib": peak_memory_kib(gnuplot_command, work),
        "shot_png_bytes": os.path.getsize(chart),
        "gnuplot_png_bytes": os.path.getsize(plot),
    }


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("window_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XServer:
    """The few libX11 calls needed to watch a window appear and read its
    pixels, without starting a process for each look."""

    IS_VIEWABLE = 2
    Z_PIXMAP = 2
    ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)

    def __init__(self, display_name):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                ctypes.POINTER(XWindowAttributes)]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.display = self.x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        # A window may vanish between two calls; the default handler would
        # end this process for it.
        self._ignore_errors = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        self.x.XSetErrorHandler(ctypes.cast(self._ignore_errors, ctypes.c_void_p))
        self.root = self.x.XDefaultRootWindow(self.display)
        self.pid_atom = self.x.XInternAtom(self.display, b"_NET_WM_PID", 0)

    def _children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.c_void_p(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return []
        if not children.value:
            return []
        found = list((ctypes.c_ulong * count.value).from_address(children.value))
        self.x.XFree(children)
        return found

    def _name(self, window):
        name = ctypes.c_char_p()
        if not self.x.XFetchName(self.display, window, ctypes.byref(name)) or not name.value:
            return None
        text = name.value.decode(errors="replace")
        self.x.XFree(ctypes.cast(name, ctypes.c_void_p))
        return text

    def _pid(self, window):
        kind, size_format = ctypes.c_ulong(), ctypes.c_int()
        count, remaining, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        any_type = 0
        if self.x.XGetWindowProperty(self.display, window, self.pid_atom, 0, 1, 0, any_type, ctypes.byref(kind),
                                     ctypes.byref(size_format), ctypes.byref(count), ctypes.byref(remaining),
                                     ctypes.byref(data)) != 0 or not data.value:
            return None
        pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if count.value == 1 else None
        self.x.XFree(data)
        return pid

    def size(self, window):
        attributes = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        return attributes.width, attributes.height

    def viewable_window(self, title, pid):
        """A viewable window of that title, of the process pid, and its size;
        or None. (The window of the run before may not be gone yet.)"""
        pending = [self.root]
        while pending:
            window = pending.pop()
            for child in self._children(window):
                if self._name(child) == title and self._pid(child) == pid:
                    attributes = XWindowAttributes()
                    if (self.x.XGetWindowAttributes(self.display, child, ctypes.byref(attributes))
                            and attributes.map_state == self.IS_VIEWABLE):
                        return child, attributes.width, attributes.height
                pending.append(child)
        return None

    def pixels(self, window, width, height):
        """The window's pixels as 32-bit values, row by row, or None."""
        image = self.x.XGetImage(self.display, window, 0, 0, width, height, self.ALL_PLANES, self.Z_PIXMAP)
        if not image:
            return None
        contents = image.contents
        if contents.bits_per_pixel != 32:
            self.x.XDestroyImage(image)
            raise RuntimeError(f"{contents.bits_per_pixel} bits per pixel; only 32 are read")
        data = ctypes.string_at(contents.data, contents.bytes_per_line * contents.height)
        stride = contents.bytes_per_line // 4
        self.x.XDestroyImage(image)
        return memoryview(data).cast("I"), stride


# The question's row: the arrows beside the question are drawn only after
# the first look for a key has found none, which waits up to 50 ms.
QUESTION_ROW_PIXELS = range(3 * 14, 4 * 14)


def chart_samples(screen, width, height):
    """Where, in a window of width x height, the lit pixels of `screen` must
    show, and in which colour: the output pixel at the centre of each lit
    screen pixel. Two lists: outside the question's row, and in it."""
    picture = pictures.letterbox(width, height)
    chart, question = [], []
    for screen_y in range(screen.height):
        output_y = picture.y + ((2 * screen_y + 1) * picture.height) // (2 * screen.height)
        for screen_x in range(screen.width):
            colour = screen.colour(screen_x, screen_y)
            if colour == 0:
                continue
            output_x = picture.x + ((2 * screen_x + 1) * picture.width) // (2 * screen.width)
            (question if screen_y in QUESTION_ROW_PIXELS else chart).append((output_x, output_y, colour))
    return chart, question


def shows(pixels, stride, samples):
    return all((pixels[y * stride + x] & 0xFFFFFF) == colour for x, y, colour in samples)


def cpu_seconds(pid):
    """utime + stime of the process from /proc/PID/stat, and the run time of
    all its threads from their schedstat, in seconds."""
    with open(f"/proc/{pid}/stat") as stream:
        fields = stream.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime and stime, fields 14 and 15
    run_nanoseconds = 0
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/schedstat") as stream:
                run_nanoseconds += int(stream.read().split()[0])
        except FileNotFoundError:
            pass
    return ticks / os.sysconf("SC_CLK_TCK"), run_nanoseconds / 1e9


def start_window_program(session, program, arguments, work):
    directory = tempfile.mkdtemp(prefix="run-", dir=work)
    started = time.perf_counter()
    process = subprocess.Popen([program, *arguments], cwd=directory, env=session.environment,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return process, started


def only_child(pid, timeout_seconds=10):
    """The process that pid started (GNU time's program)."""
    deadline = time.perf_counter() + timeout_seconds
    while time.perf_counter() < deadline:
        with open(f"/proc/{pid}/task/{pid}/children") as stream:
            children = stream.read().split()
        if children:
            return int(children[0])
        time.sleep(0.001)
    raise RuntimeError(f"process {pid} started nothing")


def wait_for_chart(server, process, started, chart, timeout_seconds=10, pid=None):
    """Milliseconds from the start to a window of the program first being
    viewable, to its showing the chart (all but the question's row), and to
    its showing the whole screen; the number of looks at its pixels; the
    window. SDL may replace its first window by another one when it sets up
    OpenGL, so a window that goes away is looked for again."""
    deadline = started + timeout_seconds
    times = {}
    samples_by_size = {}
    window = None
    looks = 0
    while True:
        now = time.perf_counter()
        if now > deadline or process.poll() is not None:
            raise RuntimeError("the chart never appeared" if times else "the window never appeared")
        if window is None:
            found = server.viewable_window("Biorhythms", pid or process.pid)
            if found is None:
                continue
            window = found[0]
            times.setdefault("viewable", time.perf_counter() - started)
        # The window manager may still change the size the window came with.
        size = server.size(window)
        grabbed = server.pixels(window, *size) if size else None
        now = time.perf_counter()
        if grabbed is None:
            window = None
            continue
        looks += 1
        if size not in samples_by_size:
            samples_by_size[size] = chart_samples(chart, *size)
        chart_part, question_part = samples_by_size[size]
        if shows(*grabbed, chart_part):
            times.setdefault("chart", now - started)
            if shows(*grabbed, question_part):
                times["complete"] = now - started
                return {key: value * 1000 for key, value in times.items()}, looks, window


def answer_n(session, window):
    """Answers "n" as a user would."""
    session.run(["xdotool", "mousemove", "--window", str(window), "20", "20"])
    session.run(["xdotool", "windowfocus", "--sync", str(window)])
    session.run(["xdotool", "type", "n"])


def end_with_n(session, process, window):
    answer_n(session, window)
    if process.wait(timeout=10) != 0:
        raise RuntimeError(f"biorhythm ended with {process.returncode}")


def idle_use(process):
    """Share of one core used over IDLE_SECONDS, by both counts."""
    before_ticks, before_run = cpu_seconds(process.pid)
    wall_before = time.perf_counter()
    time.sleep(IDLE_SECONDS)
    after_ticks, after_run = cpu_seconds(process.pid)
    wall = time.perf_counter() - wall_before
    return 100 * (after_ticks - before_ticks) / wall, 100 * (after_run - before_run) / wall


def measure_startup(session, server, program, chart, work, runs):
    """Start-up times of `runs` starts, each ended with "n"."""
    measured = {"viewable": [], "chart": [], "complete": [], "looks": []}
    for _ in range(runs):
        process, started = start_window_program(session, program, [BIRTH_DATE], work)
        times, looks, window = wait_for_chart(server, process, started, chart)
        for key, value in times.items():
            measured[key].append(value)
        measured["looks"].append(looks)
        end_with_n(session, process, window)
    return measured


def measure_window(program, shot, work, runs):
    today_chart = os.path.join(work, "today.png")
    subprocess.run([shot, "--out", today_chart, BIRTH_DATE], check=True, cwd=work)
    chart = pictures.read_indexed_png(today_chart)
    results = {}
    with xsession.XSession() as session:
        server = XServer(session.display)
        # A first start warms the caches, as a user's first start ever does;
        # it is not counted.
        measure_startup(session, server, program, chart, work, 1)
        results["startup"] = measure_startup(session, server, program, chart, work, runs)

        # For comparison, SDL's OpenGL renderer (Mesa's llvmpipe under Xvfb),
        # which the program would get without its own choice of renderer.
        default_environment = session.environment
        session.environment = dict(default_environment, SDL_RENDER_DRIVER="opengl",
                                   SDL_FRAMEBUFFER_ACCELERATION="1")
        measure_startup(session, server, program, chart, work, 1)
        results["software_startup"] = measure_startup(session, server, program, chart, work, runs)
        results["software_peak_kib"] = peak_memory_kib(
            [program, BIRTH_DATE], work, session.environment,
            lambda timed: answer_n(session, wait_for_chart(server, timed, time.perf_counter(), chart,
                                                           pid=only_child(timed.pid))[2]))
        session.environment = default_environment

        results["window_peak_kib"] = peak_memory_kib(
            [program, BIRTH_DATE], work, session.environment,
            lambda timed: answer_n(session, wait_for_chart(server, timed, time.perf_counter(), chart,
                                                           pid=only_child(timed.pid))[2]))

        process, started = start_window_program(session, program, [BIRTH_DATE], work)
        _, _, window = wait_for_chart(server, process, started, chart)
        time.sleep(1)
        results["question_ticks_percent"], results["question_run_percent"] = idle_use(process)
        end_with_n(session, process, window)

        # No birth date anywhere: the entry screen waits in the line editor.
        process, started = start_window_program(session, program, [], work)
        found = None
        while found is None and process.poll() is None:
            found = server.viewable_window("Biorhythms", process.pid)
        time.sleep(1)
        results["editor_ticks_percent"], results["editor_run_percent"] = idle_use(process)
        process.terminate()
        process.wait()
    return results


def describe_machine():
    model = "unknown processor"
    with open("/proc/cpuinfo") as stream:
        for line in stream:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return f"{model}, {os.cpu_count()} cores, Linux {platform.release()}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(REPOSITORY, "build"))
    parser.add_argument("--runs", type=int, default=20, help="timed runs of each command (default 20)")
    arguments = parser.parse_args()
    program = os.path.abspath(os.path.join(arguments.build, "biorhythm"))
    shot = os.path.abspath(os.path.join(arguments.build, "src", "app", "biorhythm-shot"))
    if not (os.access(program, os.X_OK) and os.access(shot, os.X_OK)):
        subprocess.run([os.path.join(REPOSITORY, "scripts", "build")], check=True,
                       env=dict(os.environ, BUILD_DIR=arguments.build))
    ensure_packages()

    with tempfile.TemporaryDirectory(prefix="biorhythm-measure-") as work:
        process = measure_process_times(shot, work, arguments.runs)
        window = measure_window(program, shot, work, min(arguments.runs, 10))

    ratio = process["gnuplot_median_ms"] / process["shot_median_ms"]
    median = statistics.median
    print(f"machine: {describe_machine()}")
    print(f"peer: {tool_version(['gnuplot', '--version'])}, pngcairo; timer: {tool_version(['hyperfine', '--version'])}")
    print()
    print(f"whole-process time, road example chart to PNG, median of {arguments.runs} runs (min):")
    print(f"  biorhythm-shot  {process['shot_median_ms']:8.2f} ms  ({process['shot_min_ms']:.2f})")
    print(f"  gnuplot         {process['gnuplot_median_ms']:8.2f} ms  ({process['gnuplot_min_ms']:.2f})")
    print(f"  gnuplot / biorhythm-shot: {ratio:.1f} x")
    print()
    for key, label in (("startup", "as the program chooses (SDL's software renderer)"),
                       ("software_startup", "SDL_RENDER_DRIVER=opengl (Mesa's llvmpipe under Xvfb)")):
        startup = window[key]
        print(f"start of biorhythm {BIRTH_DATE} to the screen in its window, under Xvfb + openbox, "
              f"median of {len(startup['chart'])} runs (min to max), {label}:")
        for part, name in (("viewable", "window viewable"), ("chart", "chart shown"),
                           ("complete", "with the question's arrows")):
            print(f"  {name:27s} {median(startup[part]):6.1f} ms  "
                  f"({min(startup[part]):.1f} to {max(startup[part]):.1f})")
        look_period = median([(complete - viewable) / looks for complete, viewable, looks
                              in zip(startup["complete"], startup["viewable"], startup["looks"])])
        print(f"  (the window's pixels read every {look_period:.1f} ms once it is viewable)")
    print()
    print(f"processor use while waiting, {IDLE_SECONDS:.0f} s each (utime+stime / thread run time):")
    print(f"  at the Y/N question:    {window['question_ticks_percent']:.2f} % / "
          f"{window['question_run_percent']:.3f} % of one core")
    print(f"  in the line editor:     {window['editor_ticks_percent']:.2f} % / "
          f"{window['editor_run_percent']:.3f} % of one core")
    print()
    print("peak memory (maximum resident set size):")
    print(f"  biorhythm-shot                      {process['shot_peak_kib'] / 1024:6.1f} MiB")
    print(f"  biorhythm, one chart                {window['window_peak_kib'] / 1024:6.1f} MiB")
    print(f"  biorhythm, one chart, OpenGL SDL    {window['software_peak_kib'] / 1024:6.1f} MiB")
    print(f"  gnuplot                             {process['gnuplot_peak_kib'] / 1024:6.1f} MiB")


if __name__ == "__main__":
    main()
