"""The window's scaling modes, cycled by Ctrl+F11, from real captures: in
whole-row scaling every screen row is the same whole number of device rows
(the width 4:3 of that height, sharp), in whole-pixel scaling every screen
pixel the same whole block, in a window and in full screen at 1920 x 1080
and 1280 x 1024; the mode is named in the title; the mode and full screen
are kept for the next run in $XDG_CONFIG_HOME/biorhythm/settings, and a
settings file that cannot be understood is named once and the defaults used,
and one that is a FIFO is named once and left alone.

usage: window_scaling_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os
import stat

import numpy

import pictures
import xsession
from xsession import check, wait_until

SCREEN_WIDTH = 640
SCREEN_HEIGHT = 350
DESKTOPS = [(1920, 1080), (1280, 1024)]
# A window size whose whole-row picture (two rows a screen row, 933 wide)
# and whole-pixel picture (1 x 2, 640 x 700) differ from its 4:3 one.
WINDOW_SIZE = (1000, 760)
KEYS = "9-15-73\r3-15-1987\r"
TITLES = {"whole rows": "Scaling: whole rows", "whole pixels": "Scaling: whole pixels",
          "sharp": "Scaling: sharp 4:3"}


def whole_rows_place(width, height):
    """The picture whole-row scaling shows, and its rows a screen row."""
    for factor in range(height // SCREEN_HEIGHT, 0, -1):
        shown_height = factor * SCREEN_HEIGHT
        shown_width = (shown_height * 4 + 1) // 3
        if shown_width <= width:
            return pictures.Rectangle((width - shown_width) // 2, (height - shown_height) // 2, shown_width,
                                      shown_height), factor
    raise AssertionError(f"no whole rows fit {width} x {height}")


def whole_pixels_place(width, height):
    """The whole-pixel picture: the factors whose shape is nearest 4:3."""
    best = None
    for across in range(1, width // SCREEN_WIDTH + 1):
        for down in range(1, height // SCREEN_HEIGHT + 1):
            shape = (across * SCREEN_WIDTH * 3) / (down * SCREEN_HEIGHT * 4)
            distance = max(shape, 1 / shape)
            key = (round(distance, 9), -(across * down))
            if best is None or key < best[0]:
                best = (key, across, down)
    _, across, down = best
    shown = pictures.Rectangle((width - across * SCREEN_WIDTH) // 2, (height - down * SCREEN_HEIGHT) // 2,
                               across * SCREEN_WIDTH, down * SCREEN_HEIGHT)
    return shown, across, down


def border_lit(capture, picture):
    lit = capture.pixels != 0
    inside = lit[picture.y:picture.y + picture.height, picture.x:picture.x + picture.width]
    return int(numpy.count_nonzero(lit)) - int(numpy.count_nonzero(inside))


def shown_part(capture, picture):
    return capture.pixels[picture.y:picture.y + picture.height, picture.x:picture.x + picture.width]


def whole_rows_fault(capture, screen):
    """None when every screen row fills the same number of device rows, each
    of them showing that screen row exactly where a device column lies
    inside one screen column; else what is wrong, the first screen row from
    the top that is."""
    picture, factor = whole_rows_place(capture.width, capture.height)
    if border_lit(capture, picture):
        return f"the border around {picture} is lit"
    # One block of `factor` device rows a screen row.
    blocks = shown_part(capture, picture).reshape(SCREEN_HEIGHT, factor, picture.width)
    firsts = blocks[:, 0, :]
    repeat_wrong = (blocks[:, 1:, :] != firsts[:, None, :]).any(axis=2)
    columns = numpy.arange(picture.width)
    left, right = (columns * SCREEN_WIDTH) // picture.width, ((columns + 1) * SCREEN_WIDTH - 1) // picture.width
    expected = screen.colours()[:, left]
    column_wrong = (left == right)[None, :] & (firsts != expected)
    faulty = numpy.flatnonzero(repeat_wrong.any(axis=1) | column_wrong.any(axis=1))
    if faulty.size == 0:
        return None
    screen_y = int(faulty[0])
    if repeat_wrong[screen_y].any():
        repeat = int(numpy.argmax(repeat_wrong[screen_y])) + 1
        return f"screen row {screen_y}: device row {repeat} of its {factor} differs from the first"
    x = int(numpy.argmax(column_wrong[screen_y]))
    return (f"screen row {screen_y}, device column {picture.x + x}: {int(firsts[screen_y, x]):06x}, "
            f"not {int(expected[screen_y, x]):06x}")


def whole_pixels_fault(capture, screen):
    picture, across, down = whole_pixels_place(capture.width, capture.height)
    if border_lit(capture, picture):
        return f"the border around {picture} is lit"
    expected = screen.colours().repeat(down, axis=0).repeat(across, axis=1)
    wrong_rows = numpy.flatnonzero((shown_part(capture, picture) != expected).any(axis=1))
    if wrong_rows.size:
        y = int(wrong_rows[0])
        return f"device row {picture.y + y} is not screen row {y // down} in blocks of {across} x {down}"
    return None


def sharp_fault(capture, screen):
    comparison = pictures.compare(capture, screen, first_fault_only=True)
    return None if comparison.matches else comparison.describe()


FAULTS = {"sharp": sharp_fault, "whole rows": whole_rows_fault, "whole pixels": whole_pixels_fault}


def title_of(run):
    return run.session.run(["xdotool", "getwindowname", run.window]).stdout.decode().strip()


def wait_for_mode(run, screen, mode, size, keep):
    reached = wait_until(lambda: run.size() == size, 10)
    check(reached, f"{mode}: the window is {run.size()}, not {size}")
    last = {}

    def probe():
        capture = run.capture()
        if (capture.width, capture.height) != size:
            return False
        last["fault"] = FAULTS[mode](capture, screen)
        last["capture"] = capture
        return last["fault"] is None

    def report():
        if "capture" in last:
            pictures.write_ppm(keep, last["capture"])
        return f"{last.get('fault')} (last capture kept as {keep}). {run.report()}"

    xsession.wait_for(probe, f"{mode} scaling at {size[0]} x {size[1]}", xsession.SCREEN_SECONDS, report,
                      interval_seconds=0.2)


def next_mode(run, mode):
    run.key("ctrl+F11")
    named = wait_until(lambda: title_of(run) == TITLES[mode], 10, 0.02)
    check(named, f"after Ctrl+F11 the title is {title_of(run)!r}, not {TITLES[mode]!r}")
    back = wait_until(lambda: title_of(run) == "Biorhythms", 10, 0.1)
    check(back, f"the title still names the mode: {title_of(run)!r}")


def read_settings(session):
    path = os.path.join(session.environment["XDG_CONFIG_HOME"], "biorhythm", "settings")
    with open(path, encoding="utf-8") as stream:
        # The window's size and place are kept too; window_keys_test.py
        # follows those.
        return [line for line in stream.read().splitlines()
                if line and not line.startswith("#") and not line.startswith("window-")]


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("scaling-shots")
    chart = xsession.render_shot(shot_program, shots, "chart", keys=KEYS.replace("\r", r"\r"))
    other = xsession.render_shot(shot_program, shots, "other", keys=r"9-16-73\r3-15-1987\r")

    for desktop in DESKTOPS:
        keep = os.path.join(keep_directory, f"scaling-{desktop[0]}x{desktop[1]}-actual.ppm")
        with xsession.XSession(*desktop) as session:
            run = xsession.WindowProgram(session, program)
            run.find_window()
            session.run(["xdotool", "windowsize", run.window, str(WINDOW_SIZE[0]), str(WINDOW_SIZE[1])])
            run.type(KEYS)
            wait_for_mode(run, chart, "sharp", WINDOW_SIZE, keep)

            next_mode(run, "whole rows")
            wait_for_mode(run, chart, "whole rows", WINDOW_SIZE, keep)
            check(whole_rows_fault(run.capture(), other) is not None,
                  "the whole-row check passed for another chart as well; it is blind")
            run.key("F11")
            wait_for_mode(run, chart, "whole rows", desktop, keep)

            next_mode(run, "whole pixels")
            wait_for_mode(run, chart, "whole pixels", desktop, keep)
            check(whole_pixels_fault(run.capture(), other) is not None,
                  "the whole-pixel check passed for another chart as well; it is blind")
            run.key("F11")
            wait_for_mode(run, chart, "whole pixels", WINDOW_SIZE, keep)
            run.key("F11")
            wait_for_mode(run, chart, "whole pixels", desktop, keep)

            run.type("n")
            status = run.wait_for_exit()
            check(status == 0, f"exit status {status} after \"n\": {run.output()}")
            settings = read_settings(session)
            check(settings == ["scaling=whole-pixels", "full-screen=yes", "palette=ega"],
                  f"the settings kept: {settings}")

            # The next run starts as the last one ended: full screen, whole
            # pixels.
            run = xsession.WindowProgram(session, program, arguments=["9-15-73"])
            run.find_window()
            today_chart = xsession.render_shot(shot_program, shots, f"today-{desktop[0]}", arguments=["9-15-73"])
            wait_for_mode(run, today_chart, "whole pixels", desktop, keep)
            next_mode(run, "sharp")
            wait_for_mode(run, today_chart, "sharp", desktop, keep)
            run.key("ctrl+q")
            check(run.wait_for_exit() == 0, f"exit after Ctrl+Q: {run.output()}")
            check(read_settings(session) == ["scaling=sharp", "full-screen=yes", "palette=ega"],
                  f"the settings kept: {read_settings(session)}")
            check("settings" not in run.output(), f"a sound settings file was remarked on: {run.output()}")

    # A settings file that cannot be understood: named once, the defaults
    # used (a window, sharp 4:3), and left as it was until a setting changes.
    with xsession.XSession(*DESKTOPS[0]) as session:
        directory = os.path.join(session.environment["XDG_CONFIG_HOME"], "biorhythm")
        os.makedirs(directory)
        path = os.path.join(directory, "settings")
        with open(path, "w", encoding="utf-8") as stream:
            stream.write("full-screen=yes\nscaling=blurry\n")
        run = xsession.WindowProgram(session, program)
        run.find_window()
        run.type(KEYS)
        wait_for_mode(run, chart, "sharp", run.size(), keep)
        check(run.size() != DESKTOPS[0], "full screen was taken from a file that could not be understood")
        run.type("n")
        check(run.wait_for_exit() == 0, f"exit after \"n\": {run.output()}")
        remarks = [line for line in run.output().splitlines() if path in line]
        check(len(remarks) == 1 and "line 2" in remarks[0] and "default settings" in remarks[0],
              f"the faulty settings file is to be named once, with its line: {run.output()!r}")
        with open(path, encoding="utf-8") as stream:
            check(stream.read() == "full-screen=yes\nscaling=blurry\n", "the faulty file was rewritten")

    # A FIFO as the settings file: named once, neither read nor written (a
    # write would wait for a reader for good), and the window goes on
    # through every change of setting.
    with xsession.XSession(*DESKTOPS[0]) as session:
        directory = os.path.join(session.environment["XDG_CONFIG_HOME"], "biorhythm")
        os.makedirs(directory)
        path = os.path.join(directory, "settings")
        os.mkfifo(path)
        run = xsession.WindowProgram(session, program)
        run.find_window()
        run.type(KEYS)
        wait_for_mode(run, chart, "sharp", run.size(), keep)
        next_mode(run, "whole rows")
        next_mode(run, "whole pixels")
        run.key("F11")
        wait_for_mode(run, chart, "whole pixels", DESKTOPS[0], keep)
        run.type("n")
        check(run.wait_for_exit() == 0, f"exit after \"n\": {run.output()}")
        remarks = [line for line in run.output().splitlines() if path in line]
        check(len(remarks) == 1 and "is a FIFO, not a regular file" in remarks[0],
              f"the FIFO is to be named once: {run.output()!r}")
        check(stat.S_ISFIFO(os.stat(path).st_mode), "the FIFO was replaced")


if __name__ == "__main__":
    xsession.main(test)
