"""The picture through resizing and full screen: whatever the window's
shape, the chart must fill the largest centred 4:3 rectangle, with black
bars beside or above and below it, every screen pixel in its place and only
the pixels on the line between two screen pixels blended.

usage: window_shape_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os

import xsession
from xsession import check, wait_until

DESKTOP = (1920, 1080)

# Wide and tall windows, one of exactly 4:3, odd sizes whose scale is no
# whole number either way, one that must shrink the screen, and the smallest
# the window allows.
WINDOW_SIZES = [(1500, 700), (700, 1000), (1000, 750), (777, 555), (1283, 1001), (400, 300), (160, 120)]

# Each toggle key twice: into full screen and back to the window size before.
FULL_SCREEN_KEYS = ["F11", "alt+Return"]


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("shots")
    chart = xsession.render_shot(shot_program, shots, "chart", keys=r"9-15-73\r3-15-1987\r")

    with xsession.XSession(*DESKTOP) as session:
        run = xsession.WindowProgram(session, program)
        run.find_window()
        run.type("9-15-73\r3-15-1987\r")
        run.wait_for_screen(chart, "the chart", keep_as=os.path.join(keep_directory, "shape-first-actual.ppm"))

        def settle_at(size, description):
            reached = wait_until(lambda: run.size() == size, 10)
            check(reached, f"{description}: the window is {run.size()}, not {size}")
            capture = run.wait_for_screen(
                chart, f"the whole chart at {size[0]} x {size[1]} ({description})",
                keep_as=os.path.join(keep_directory, f"shape-{size[0]}x{size[1]}-actual.ppm"))
            check((capture.width, capture.height) == size,
                  f"{description}: captured {capture.width} x {capture.height}, window {size}")

        for width, height in WINDOW_SIZES:
            session.run(["xdotool", "windowsize", run.window, str(width), str(height)])
            settle_at((width, height), "resized")

        windowed = WINDOW_SIZES[-1]
        for key in FULL_SCREEN_KEYS:
            run.key(key)
            settle_at(DESKTOP, f"full screen after {key}")
            run.key(key)
            settle_at(windowed, f"back from full screen after {key}")

        run.type("n")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after \"n\": {run.output()}")


if __name__ == "__main__":
    xsession.main(test)
