"""At every colour depth of a true colour display the window shows the
chart as the display can: black exactly black, and each colour the nearest
the display has below it.

usage: colour_depth_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os

import pictures
import xsession
from xsession import check

# Depth, and the bits of red, green and blue it has.
DEPTHS = [(16, (5, 6, 5)), (15, (5, 5, 5)), (24, (8, 8, 8))]
KEYS = "9-15-73\r3-15-1987\r"


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("shots")
    chart = xsession.render_shot(shot_program, shots, "chart", keys=KEYS.replace("\r", r"\r"))
    check(0x000000 in chart.palette, "the chart has no black to check")

    for depth, bits in DEPTHS:
        with xsession.XSession(1280, 1024, depth=depth) as session:
            run = xsession.WindowProgram(session, program)
            run.find_window()
            run.type(KEYS)
            capture = run.wait_for_screen(pictures.on_display_of_depth(chart, bits), f"the chart at depth {depth}",
                                          keep_as=os.path.join(keep_directory, f"depth-{depth}-actual.ppm"))
            check((capture.pixels == 0).any(), f"no black pixel at depth {depth}")
            run.type("n")
            status = run.wait_for_exit()
            check(status == 0, f"depth {depth}: exit status {status} after \"n\": {run.output()}")


if __name__ == "__main__":
    xsession.main(test)
