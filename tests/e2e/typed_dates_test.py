"""A whole session at the keyboard: both dates typed on the entry screen, a
second chart after "y", and "n" to end. Each screen in the window must be the
one the headless renderer draws after the same keys.

usage: typed_dates_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os

import xsession
from xsession import check


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("shots")

    def keep(name):
        return os.path.join(keep_directory, f"typed-dates-{name}-actual.ppm")

    entry = xsession.render_shot(shot_program, shots, "entry")
    first_chart = xsession.render_shot(shot_program, shots, "first-chart", keys=r"9-15-73\r3-15-1987\r")
    next_day = xsession.render_shot(shot_program, shots, "next-day", keys=r"9-15-73\r3-16-1987\r")
    new_date = xsession.render_shot(shot_program, shots, "new-date", keys=r"9-15-73\r3-15-1987\ry")
    second_chart = xsession.render_shot(shot_program, shots, "second-chart",
                                        keys=r"9-15-73\r3-15-1987\ry1-5-1988\r")

    with xsession.XSession() as session:
        run = xsession.WindowProgram(session, program)
        run.find_window()
        run.wait_for_screen(entry, "the entry screen", keep_as=keep("entry"))

        run.type("9-15-73\r3-15-1987\r")
        capture = run.wait_for_screen(first_chart, "the chart of 15 March 1987", keep_as=keep("first-chart"))
        xsession.different_screens_are_told_apart(capture, next_day, "the chart of 16 March 1987")

        run.type("y")
        run.wait_for_screen(new_date, "the new-date screen", keep_as=keep("new-date"))

        run.type("1-5-1988\r")
        capture = run.wait_for_screen(second_chart, "the chart of 5 January 1988", keep_as=keep("second-chart"))
        xsession.different_screens_are_told_apart(capture, first_chart, "the first chart")

        run.type("n")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after \"n\", expected 0: {run.output()}")
        check(not run.window_exists(), "the window is still there after the program ended")


if __name__ == "__main__":
    xsession.main(test)
