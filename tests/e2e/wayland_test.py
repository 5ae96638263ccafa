"""The window on a Wayland compositor, with no X server for the program:
weston's X11 back end draws its output into a window of a private Xvfb (it
has a seat there, which SDL needs), and the program, given only
WAYLAND_DISPLAY, opens its window in weston: at the size the output calls
for, under a title bar, showing what the headless renderer draws after the
same keys, in full screen too, asleep while it waits for one. SDL_VIDEODRIVER=wayland chooses
Wayland where DISPLAY names a working X server too. With no compositor at
the named socket no window opens, and the line on standard error says why;
so it does with a compositor that offers no seat (weston's headless back
end), unless an X display is named, where the window opens instead. On an
output weston scales by 2 the window has the same size in weston's units
and is drawn in device pixels, whole rows counting device rows.

usage: wayland_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os
import subprocess
import time

import numpy

import pictures
import window_scaling_test
import xsession
from xsession import check, note, wait_for

OUTPUT_SIZE = (1920, 1080)
# Where the pointer waits, by the output's scale: on weston's panel, the
# top strip no window covers, so that weston draws no pointer over the
# window, and clear of the panel's clock. In full screen it is over the
# black border, and its picture is left out there.
POINTER_PLACES = {1: (OUTPUT_SIZE[0] - 60, 8), 2: (140, 4)}
POINTER_SIZE = 48
# The X screen is this much taller than weston's window, which lies at its
# top; below it the pointer waits while weston starts.
SPARE_ROWS = 64
OUTSIDE_PLACE = (OUTPUT_SIZE[0] // 2, OUTPUT_SIZE[1] + SPARE_ROWS // 2)
# Weston draws the pointer's outline in pure white; scaled, in shades of
# light grey, each channel at least this bright.
POINTER_OUTLINE = 0xFFFFFF
SCALED_OUTLINE_LEAST = 0xC0
# The window's first size on that output: the largest whole multiple of
# 640 x 480 within nine tenths of it.
WINDOW_SIZE = (1280, 960)
# At scale 2 the same first size in weston's units (640 x 480 of them, the
# largest multiple within nine tenths of 960 x 540), drawn in as many
# device pixels as at scale 1.
SCALED_WINDOW_UNITS = (640, 480)
SOCKET = "biorhythm-test"
# A second weston, without any input devices: its headless back end offers
# no seat.
SEATLESS_SOCKET = "biorhythm-no-seat"
CHART_KEYS = "9-15-73\r3-15-1987\r"
CHART_SCRIPT = r"9-15-73\r3-15-1987\r"
# A waiting program wakes for nothing; a loop that polls would burn most
# of a processor in this time. The bound leaves room for a slow machine
# finishing the first frame.
IDLE_SECONDS = 2.0
IDLE_CPU_SECONDS_AT_MOST = 0.25


class WestonSession(xsession.XSession):
    """Xvfb with weston in it and no X window manager: weston's output
    window lies at the top of the X screen, as wide as it, the X focus on
    it; the pointer over weston's panel at its place in POINTER_PLACES. The
    output is OUTPUT_SIZE device pixels at any scale: at scale 2, 960 x 540
    of weston's units."""

    def __init__(self, scale=1):
        super().__init__(OUTPUT_SIZE[0], OUTPUT_SIZE[1] + SPARE_ROWS)
        self.scale = scale
        self.pointer_place = POINTER_PLACES[scale]

    def start(self):
        self._start_server()
        # Weston must see the pointer come into its window only once its
        # output is set up: a pointer event read before that (Xvfb starts
        # the pointer in the middle of its screen, where weston's window
        # opens) puts weston's pointer somewhere other than X's, at (0, 0)
        # or so, and weston follows X's pointer only by its moves from then
        # on, so that the two stay apart.
        self.run(["xdotool", "mousemove", *map(str, OUTSIDE_PLACE)])
        self.runtime = os.path.join(self.work, "runtime")
        os.mkdir(self.runtime, 0o700)
        log = os.path.join(self.work, "weston.log")
        self.weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", f"--socket={SOCKET}", f"--width={OUTPUT_SIZE[0] // self.scale}",
             f"--height={OUTPUT_SIZE[1] // self.scale}", f"--scale={self.scale}", "--idle-time=0"],
            env=dict(self.environment, XDG_RUNTIME_DIR=self.runtime), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=open(log, "wb"), preexec_fn=xsession._die_with_parent)
        self.processes.append(self.weston)

        def output_window():
            if self.weston.poll() is not None:
                raise xsession.TestFailure(f"weston ended ({self.weston.returncode}): {xsession._tail(log)}")
            if not os.path.exists(os.path.join(self.runtime, SOCKET)):
                return None
            tree = self.run(["xwininfo", "-root", "-children"], check_status=False).stdout.decode(errors="replace")
            for line in tree.splitlines():
                if '"Weston Compositor' in line:
                    return line.split()[0]
            return None
        self.output_window = wait_for(output_window, "weston's output window", xsession.SERVER_START_SECONDS,
                                      lambda: xsession._tail(log))
        # The keyboard's X focus is given to weston's window once, before
        # any Wayland client connects, and never moved again. Each move
        # takes the seat's keyboard focus from the Wayland window (FocusOut)
        # and gives it back only when weston reads the KeymapNotify that
        # follows the FocusIn in the same batch of X events; weston 10 drops
        # a FocusIn left last in a batch, so that on a loaded machine the
        # window kept no keyboard focus and every key typed after was lost.
        self.run(["xdotool", "windowfocus", "--sync", self.output_window])

        # Its wallpaper drawn, weston has painted its output at least once,
        # and set it up for that; then the pointer comes in.
        def desktop_drawn():
            dump = self.run(["xwd", "-silent", "-id", self.output_window], check_status=False)
            if dump.returncode != 0:
                return False
            middle_row = pictures.read_xwd(dump.stdout).pixels[OUTPUT_SIZE[1] // 2]
            return bool((middle_row != 0).all())
        wait_for(desktop_drawn, "weston's desktop drawn", xsession.SERVER_START_SECONDS, lambda: xsession._tail(log))
        self.run(["xdotool", "mousemove", *map(str, self.pointer_place)])

        def pointer_elsewhere():
            outline = pictures.lit_bounds(self.pointer_outline(self.capture().pixels))
            return f"the pointer's outline lies within {outline}" if outline else "no pointer drawn"
        wait_for(lambda: self.pointer_outline(self.pointer_square(self.capture())).any(),
                 f"weston's pointer drawn at {self.pointer_place}", xsession.SCREEN_SECONDS, pointer_elsewhere)
        return self

    def pointer_outline(self, pixels):
        """Where `pixels` have the colour of weston's pointer outline."""
        if self.scale == 1:
            return pixels == POINTER_OUTLINE
        least = SCALED_OUTLINE_LEAST
        return ((pixels >> 16) >= least) & (((pixels >> 8) & 0xFF) >= least) & ((pixels & 0xFF) >= least)

    def pointer_square(self, capture):
        """The part of a capture where weston draws the pointer (a view)."""
        x, y = self.pointer_place
        size = POINTER_SIZE * self.scale
        return capture.pixels[max(0, y - 8):y + size, max(0, x - 8):x + size]

    def without_pointer(self, capture):
        """The capture with the square where weston draws the pointer black."""
        blanked = pictures.Capture(capture.width, capture.height, capture.pixels.copy())
        self.pointer_square(blanked)[...] = 0
        return blanked

    def wayland_environment(self, keep_x_display=False, **extra):
        environment = dict(self.environment, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=SOCKET)
        environment.update(extra)
        if not keep_x_display:
            del environment["DISPLAY"]
        return environment

    def capture(self):
        return pictures.read_xwd(self.window_dump(self.output_window))


def black_bounds(capture):
    """The rectangle (x, y, width, height) of the rows and columns that are
    mostly pure black: the emulated screen's background, which nothing
    weston draws around it (wallpaper, panel, the window's shadow and title
    bar) is."""
    black = capture.pixels == 0
    rows = numpy.flatnonzero(black.sum(axis=1) * 2 > capture.width // 3)
    if rows.size == 0:
        return None
    columns = numpy.flatnonzero(black[rows].sum(axis=0) * 2 > rows.size)
    if columns.size == 0:
        return None
    return (int(columns[0]), int(rows[0]), int(columns[-1] - columns[0] + 1), int(rows[-1] - rows[0] + 1))


def crop(capture, bounds):
    x, y, width, height = bounds
    return pictures.Capture(width, height, capture.pixels[y:y + height, x:x + width])


class WaylandProgram:
    """The window program as a Wayland client of the session's weston."""

    def __init__(self, session, program, environment, arguments=()):
        self.session = session
        self.directory = xsession.scratch_directory("wayland-run")
        self.output_path = os.path.join(self.directory, "output")
        self.process = subprocess.Popen(
            [os.path.abspath(program), *arguments], cwd=self.directory, env=environment,
            stdin=subprocess.DEVNULL, stdout=open(self.output_path, "wb"), stderr=subprocess.STDOUT,
            preexec_fn=xsession._lead_group_and_die_with_parent)
        session.processes.append(self.process)
        self.last = None

    def output(self):
        with open(self.output_path, "rb") as stream:
            return stream.read().decode(errors="replace")

    def report(self):
        return "\n".join([xsession._state("the program", self.process, self.output_path),
                          xsession._state("weston", self.session.weston, os.path.join(self.session.work,
                                                                                      "weston.log"))])

    def wait_for_screen(self, screen, description, keep_as, size=None):
        """The capture of the program's window (weston's frame left out),
        once it shows `screen`, and is `size` (width, height) when given:
        just after a change of size the compositor may still show the
        window as it was."""
        def probe():
            if self.process.poll() is not None:
                raise xsession.TestFailure(f"the program ended ({self.process.returncode}) while waiting for "
                                           f"{description}. {self.report()}")
            whole = self.session.capture()
            bounds = black_bounds(whole)
            self.last = (whole, bounds)
            if bounds is None or (size is not None and tuple(bounds[2:]) != tuple(size)):
                return None
            window = crop(whole, bounds)
            return (whole, bounds) if pictures.compare(window, screen, first_fault_only=True).matches else None

        def report():
            if self.last is None:
                return self.report()
            whole, bounds = self.last
            pictures.write_ppm(keep_as, whole)
            detail = ("no window found" if bounds is None
                      else f"window at {bounds}: {pictures.compare(crop(whole, bounds), screen).describe()}")
            return f"The last capture: {detail} (kept as {keep_as})\n{self.report()}"

        return wait_for(probe, f"the window showing {description}", xsession.SCREEN_SECONDS, report,
                        interval_seconds=0.2)

    def keys(self, *xdotool_arguments):
        """Keys typed into weston's X window, which has the X focus and
        hands them to the active Wayland window: the program's, the only
        one."""
        self.session.run(["xdotool", *xdotool_arguments])

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat", "rb") as stream:
            fields = stream.read().rsplit(b")", 1)[1].split()
        # After the name: utime and stime are the 12th and 13th fields.
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def wait_for_exit(self):
        try:
            return self.process.wait(timeout=xsession.EXIT_SECONDS)
        except subprocess.TimeoutExpired as expired:
            raise xsession.TestFailure(f"the program did not end. {self.report()}") from expired


def check_title_bar(whole, bounds):
    """Above the window's pixels, a title bar: rows of one colour across
    the window's width, where without decorations weston's wallpaper (a
    pattern) or the panel would show."""
    x, y, width, _ = bounds
    check(y >= 20, f"the window's pixels begin at row {y} of the output: no room for a title bar above them")
    strip = whole.pixels[y - 20:y - 2, x + width // 8:x + width // 4]
    colours, counts = numpy.unique(strip, return_counts=True)
    colour, count = int(colours[numpy.argmax(counts)]), int(counts.max())
    check(count * 10 >= strip.size * 7,
          f"no title bar above the window: the most common colour there, {colour:06x}, covers only "
          f"{count} of {strip.size} pixels")
    check(colour != 0, "the rows above the window are black: no title bar drawn")


def start_seatless_weston(session):
    """A headless weston beside the session's, in its runtime folder."""
    log = os.path.join(session.work, "weston-seatless.log")
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", f"--socket={SEATLESS_SOCKET}", "--idle-time=0"],
        env=dict(session.environment, XDG_RUNTIME_DIR=session.runtime), stdin=subprocess.DEVNULL,
        stdout=subprocess.DEVNULL, stderr=open(log, "wb"), preexec_fn=xsession._die_with_parent)
    session.processes.append(weston)

    def listening():
        if weston.poll() is not None:
            raise xsession.TestFailure(f"the headless weston ended ({weston.returncode}): {xsession._tail(log)}")
        return os.path.exists(os.path.join(session.runtime, SEATLESS_SOCKET))
    wait_for(listening, "the headless weston's socket", xsession.SERVER_START_SECONDS, lambda: xsession._tail(log))


def check_seatless_compositor(session, program):
    """SDL's Wayland driver crashes as it starts on a compositor that offers
    no seat (SIGSEGV, status 139, nothing said). Without an X display the
    program says why no window opens; with one it opens its window there,
    and says so."""
    start_seatless_weston(session)
    expected_reason = ("biorhythm: cannot open a window: the Wayland compositor offers no seat: no keyboard or "
                       f'pointer could reach the window (tried WAYLAND_DISPLAY="{SEATLESS_SOCKET}"')
    for description, keep_x_display, driver in [("only WAYLAND_DISPLAY", False, None),
                                                ("SDL_VIDEODRIVER=wayland, no DISPLAY", False, "wayland")]:
        extra = {"WAYLAND_DISPLAY": SEATLESS_SOCKET}
        if driver:
            extra["SDL_VIDEODRIVER"] = driver
        failed = subprocess.run([os.path.abspath(program), "9-15-73"],
                                env=session.wayland_environment(keep_x_display, **extra), stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=xsession.EXIT_SECONDS)
        message = failed.stderr.decode(errors="replace")
        check(failed.returncode == 1,
              f"{description}, a compositor without a seat: exit status {failed.returncode}, expected 1: {message!r}")
        check(message.startswith(expected_reason),
              f"{description}, a compositor without a seat: standard error does not say why: {message!r}")

    # Asked for Wayland beside a working X display: the window opens on X.
    run = WaylandProgram(session, program, session.wayland_environment(
        keep_x_display=True, WAYLAND_DISPLAY=SEATLESS_SOCKET, SDL_VIDEODRIVER="wayland"), ["9-15-73"])

    def x_window():
        if run.process.poll() is not None:
            raise xsession.TestFailure(f"the program ended ({run.process.returncode}) with no window on the X "
                                       f"display: {run.output()!r}")
        for window in session._search("--onlyvisible", "--name", xsession.WINDOW_TITLE):
            pid = session.run(["xdotool", "getwindowpid", window], check_status=False)
            if pid.returncode == 0 and int(pid.stdout) == run.process.pid:
                return window
        return None
    wait_for(x_window, "the program's window on the X display", xsession.WINDOW_SECONDS, run.report)
    note_line = (f'biorhythm: the Wayland compositor at WAYLAND_DISPLAY="{SEATLESS_SOCKET}" offers no seat: the '
                 f'window opens on the X display DISPLAY="{session.display}"\n')
    check(run.output() == note_line, f"standard error on falling back to X11: {run.output()!r}")
    run.process.terminate()
    status = run.wait_for_exit()
    check(status == 128 + 15, f"exit status {status} after SIGTERM, expected 143: {run.output()!r}")


def wait_for_fault_free(probe_capture, fault_of, screen, description, keep_as):
    """Waits until fault_of(capture, screen) finds nothing in the capture
    probe_capture() returns (None while there is none to judge)."""
    last = {}

    def probe():
        capture = probe_capture()
        if capture is None:
            return False
        last["capture"] = capture
        last["fault"] = fault_of(capture, screen)
        return last["fault"] is None

    def report():
        if "capture" not in last:
            return "no capture"
        pictures.write_ppm(keep_as, last["capture"])
        return f"{last['fault']} (the last capture kept as {keep_as})"
    wait_for(probe, description, xsession.SCREEN_SECONDS, report, interval_seconds=0.2)


def check_scale_two(program, screens, keep):
    """On an output weston scales by 2, the window opens at the same size in
    weston's units as at scale 1 and is drawn in the output's device pixels:
    in whole-row scaling every screen row is the same whole number of
    device rows, as many as fit the device pixels (3 in full screen, where
    the picture drawn in weston's units would have 2)."""
    entry, chart = screens
    with WestonSession(scale=2) as session:
        run = WaylandProgram(session, program, session.wayland_environment())
        _, bounds = run.wait_for_screen(entry, "the entry screen at scale 2", keep("scale-2-entry"))
        units = (bounds[2] // 2, bounds[3] // 2)
        check(units == SCALED_WINDOW_UNITS,
              f"at scale 2 the window is {units[0]} x {units[1]} of weston's units ({bounds[2]} x {bounds[3]} "
              f"device pixels), expected {SCALED_WINDOW_UNITS[0]} x {SCALED_WINDOW_UNITS[1]}")
        run.keys("type", "--delay", "15", CHART_KEYS)
        run.wait_for_screen(chart, "the chart at scale 2", keep("scale-2-chart"))

        run.keys("key", "ctrl+F11")

        def window_capture():
            whole = session.capture()
            bounds = black_bounds(whole)
            return crop(whole, bounds) if bounds is not None and bounds[2:] == WINDOW_SIZE else None
        wait_for_fault_free(window_capture, window_scaling_test.whole_rows_fault, chart,
                            "whole rows in the window at scale 2", keep("scale-2-whole-rows"))
        run.keys("key", "F11")
        wait_for_fault_free(lambda: session.without_pointer(session.capture()),
                            window_scaling_test.whole_rows_fault, chart,
                            "whole rows in full screen at scale 2", keep("scale-2-whole-rows-full-screen"))
        run.keys("type", "n")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after \"n\" at scale 2, expected 0: {run.output()}")


def test(arguments):
    program, shot_program, keep_directory = arguments
    xsession.skip_without("weston")
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("wayland-shots")

    def keep(name):
        return os.path.join(keep_directory, f"wayland-{name}-actual.ppm")

    entry = xsession.render_shot(shot_program, shots, "entry")
    chart = xsession.render_shot(shot_program, shots, "chart", keys=CHART_SCRIPT)
    next_day = xsession.render_shot(shot_program, shots, "next-day", keys=r"9-15-73\r3-16-1987\r")

    with WestonSession() as session:
        # Only WAYLAND_DISPLAY: SDL finds no X server and takes Wayland.
        run = WaylandProgram(session, program, session.wayland_environment())
        whole, bounds = run.wait_for_screen(entry, "the entry screen", keep("entry"))
        check(bounds[2:] == WINDOW_SIZE,
              f"the window is {bounds[2]} x {bounds[3]} on a {OUTPUT_SIZE[0]} x {OUTPUT_SIZE[1]} output, "
              f"expected {WINDOW_SIZE[0]} x {WINDOW_SIZE[1]}")
        check_title_bar(whole, bounds)

        run.keys("type", "--delay", "15", CHART_KEYS)
        whole, bounds = run.wait_for_screen(chart, "the chart of 15 March 1987", keep("chart"))
        xsession.different_screens_are_told_apart(crop(whole, bounds), next_day, "the chart of 16 March 1987")

        # Full screen: the whole output, the picture at 4:3 in its middle
        # and black around it, as on X11.
        run.keys("key", "F11")
        last = {}

        def full_screen_shown():
            last["capture"] = session.without_pointer(session.capture())
            return pictures.compare(last["capture"], chart, first_fault_only=True).matches

        def full_screen_report():
            pictures.write_ppm(keep("full-screen"), last["capture"])
            return (f"{pictures.compare(last['capture'], chart).describe()} (the last capture, the pointer's square "
                    f"blanked, kept as {keep('full-screen')})")
        wait_for(full_screen_shown, "the chart over the whole output", xsession.SCREEN_SECONDS, full_screen_report)
        run.keys("key", "F11")
        whole, bounds = run.wait_for_screen(chart, f"the chart in a window of {WINDOW_SIZE[0]} x {WINDOW_SIZE[1]} again",
                                            keep("window-again"), size=WINDOW_SIZE)

        before = run.cpu_seconds()
        time.sleep(IDLE_SECONDS)
        spent = run.cpu_seconds() - before
        note(f"processor time while the question waited {IDLE_SECONDS} s: {spent:.2f} s")
        check(spent <= IDLE_CPU_SECONDS_AT_MOST,
              f"the program used {spent:.2f} s of processor time in {IDLE_SECONDS} s of waiting for a key")

        run.keys("type", "n")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after \"n\", expected 0: {run.output()}")
        check(run.output() == "", f"the program wrote, where it should have written nothing: {run.output()!r}")

        # SDL_VIDEODRIVER=wayland beside a working DISPLAY: the window opens
        # in weston, and none on the X server.
        run = WaylandProgram(session, program, session.wayland_environment(keep_x_display=True,
                                                                           SDL_VIDEODRIVER="wayland"))
        run.wait_for_screen(entry, "the entry screen, asked for Wayland", keep("asked-for"))
        x_windows = session._search("--name", xsession.WINDOW_TITLE)
        check(not x_windows, f"the program opened X windows {x_windows} though Wayland was asked for")
        run.keys("key", "ctrl+q")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after Ctrl+Q, expected 0: {run.output()}")

        # No compositor at the socket named: a reason, not "no reason given".
        environment = session.wayland_environment(WAYLAND_DISPLAY="nobody-listens", SDL_VIDEODRIVER="wayland")
        failed = subprocess.run([os.path.abspath(program), "9-15-73"], env=environment, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=xsession.EXIT_SECONDS)
        message = failed.stderr.decode(errors="replace")
        check(failed.returncode == 1, f"exit status {failed.returncode} with no compositor, expected 1: {message}")
        check(message.startswith("biorhythm: cannot open a window: ") and "no reason given" not in message
              and 'WAYLAND_DISPLAY="nobody-listens"' in message,
              f"standard error does not say why no window opened: {message!r}")

        check_seatless_compositor(session, program)

    check_scale_two(program, (entry, chart), keep)


if __name__ == "__main__":
    xsession.main(test)
