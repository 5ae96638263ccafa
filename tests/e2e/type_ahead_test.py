"""Keys typed faster than the charts are drawn are all taken, in order:
whole sessions typed in one go must leave the screen, or the exit, that the
headless renderer gives for the same keys.

usage: type_ahead_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os

import xsession
from xsession import check

# The dates, "y" and the next dates in one stream; a wrong key at the
# question on the way; and a session that ends with "n" before its first
# chart can have been seen.
SCREEN_CASES = [
    ("two-charts", "9-15-73\r3-15-1987\ry1-5-1988\r"),
    ("four-charts", "9-15-73\r3-15-1987\rxy1-5-1988\ry12-28-1987\ry7-4-1700\r"),
]
ENDING_KEYS = "9-15-73\r3-15-1987\rn"


def script_of(keys):
    return keys.replace("\r", r"\r")


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("shots")
    with xsession.XSession() as session:
        for name, keys in SCREEN_CASES:
            final = xsession.render_shot(shot_program, shots, name, keys=script_of(keys))
            # The screen before the last chart: what a lost key would leave.
            before_last = xsession.render_shot(shot_program, shots, name + "-before",
                                               keys=script_of(keys[:keys.rindex("y") + 1]))
            run = xsession.WindowProgram(session, program)
            run.find_window()
            run.type(keys, delay_milliseconds=0)
            capture = run.wait_for_screen(final, f"the last chart of {name}",
                                          keep_as=os.path.join(keep_directory, f"type-ahead-{name}-actual.ppm"))
            xsession.different_screens_are_told_apart(capture, before_last, "the screen before the last chart")
            run.type("n")
            check(run.wait_for_exit() == 0, f"{name}: no exit status 0 after \"n\"")

        run = xsession.WindowProgram(session, program)
        run.find_window()
        run.type(ENDING_KEYS, delay_milliseconds=0)
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after dates and \"n\" typed ahead, expected 0: {run.output()}")


if __name__ == "__main__":
    xsession.main(test)
