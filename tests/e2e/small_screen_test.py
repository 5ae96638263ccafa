"""On a screen smaller than 640 x 480 the window opens wholly on it, at the
largest 4:3 size that fits, and shows the whole chart there.

usage: small_screen_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os

import xsession
from xsession import check, wait_until

SCREEN = (320, 200)


def frame(session, window):
    """The window's frame on the screen: left, top, right and bottom edges
    (xwininfo's absolute place of the window, and the borders the window
    manager says it put around it)."""
    shown = session.run(["xwininfo", "-id", window]).stdout.decode()
    values = {}
    for line in shown.splitlines():
        name, _, value = line.strip().partition(":")
        values[name] = value.strip()
    x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
    width, height = int(values["Width"]), int(values["Height"])
    extents = session.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]).stdout.decode()
    left, right, top, bottom = (int(part) for part in extents.split("=", 1)[1].split(","))
    return (x - left, y - top, x + width + right, y + height + bottom), (width, height)


def test(arguments):
    xsession.skip_without("xwininfo", "xprop")
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("shots")
    chart = xsession.render_shot(shot_program, shots, "chart", keys=r"9-15-73\r3-15-1987\r")

    with xsession.XSession(*SCREEN) as session:
        run = xsession.WindowProgram(session, program)
        run.find_window()
        # The frame comes from the window manager some time after the window
        # is shown, and the window fits itself into the screen once it knows it.
        last = {}

        def fits():
            extents = session.run(["xprop", "-id", run.window, "_NET_FRAME_EXTENTS"]).stdout
            if b"=" not in extents:
                return False
            last["edges"], last["size"] = frame(session, run.window)
            left, top, right, bottom = last["edges"]
            return left >= 0 and top >= 0 and right <= SCREEN[0] and bottom <= SCREEN[1]

        check(wait_until(fits, 15), f"the window (framed: {last.get('edges')}, inside: {last.get('size')}) "
                                    f"never came wholly onto the {SCREEN[0]} x {SCREEN[1]} screen")
        width, height = last["size"]
        check(width * 3 == height * 4 and width >= SCREEN[0] * 2 // 3,
              f"the window is {width} x {height}, not a 4:3 size that uses the screen")
        run.type("9-15-73\r3-15-1987\r")
        run.wait_for_screen(chart, f"the whole chart at {width} x {height}",
                            keep_as=os.path.join(keep_directory, "small-screen-actual.ppm"))
        run.type("n")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after \"n\": {run.output()}")


if __name__ == "__main__":
    xsession.main(test)
