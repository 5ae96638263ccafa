"""The birth date given from outside, so that today is charted at once with
no question asked, under a clock set to 15 March 1987: the window must show
what the headless renderer draws with that date as today.

libfaketime and AddressSanitizer cannot both start in one process (each
waits for the other's set-up), so a sanitized build is run on the real clock
and compared with the renderer's chart of the real today.

usage: today_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os
import time

import xsession
from xsession import check

# faketime's clock starts at this moment and runs on; only the calendar
# clock is moved, so that SDL's waits keep their length.
FAKE_NOW = "@1987-03-15 12:00:00"
FAKE_TODAY, FAKE_TOMORROW = "03-15-1987", "03-16-1987"
FAKE_CLOCK = (["faketime", "-f", FAKE_NOW], {"FAKETIME_DONT_FAKE_MONOTONIC": "1"})

CASES = [
    # name, arguments, contents of "bio"
    ("command-line", ["9-15-73"], None),
    ("bio-file", [], b"9-15-73\r\n"),
]


def sanitized(program):
    with open(program, "rb") as stream:
        return b"__asan_init" in stream.read()


def date_text(seconds):
    return time.strftime("%m-%d-%Y", time.localtime(seconds))


def charts_today(program, shot_program, keep_directory, today, tomorrow, clock):
    prefix, extra_environment = clock
    shots = xsession.scratch_directory("shots")
    today_chart = xsession.render_shot(shot_program, shots, "today", today=today, arguments=["9-15-73"])
    tomorrow_chart = xsession.render_shot(shot_program, shots, "tomorrow", today=tomorrow, arguments=["9-15-73"])

    with xsession.XSession() as session:
        for name, program_arguments, bio_file in CASES:
            run = xsession.WindowProgram(session, program, program_arguments, prefix=prefix,
                                         extra_environment=extra_environment, bio_file=bio_file)
            run.find_window()
            capture = run.wait_for_screen(today_chart, f"the chart of {today} ({name})",
                                          keep_as=os.path.join(keep_directory, f"today-{name}-actual.ppm"))
            xsession.different_screens_are_told_apart(capture, tomorrow_chart, f"the chart of {tomorrow}")
            run.type("n")
            status = run.wait_for_exit()
            check(status == 0, f"{name}: exit status {status} after \"n\", expected 0: {run.output()}")


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    if not sanitized(program):
        charts_today(program, shot_program, keep_directory, FAKE_TODAY, FAKE_TOMORROW, FAKE_CLOCK)
        return
    # On the real clock midnight may pass while the test runs; it cannot
    # pass twice, so a second go on the new date decides.
    for last_go in (False, True):
        started = time.time()
        today, tomorrow = date_text(started), date_text(started + 24 * 60 * 60)
        try:
            charts_today(program, shot_program, keep_directory, today, tomorrow, ([], {}))
        except xsession.TestFailure:
            if last_go or date_text(time.time()) == today:
                raise
            continue
        if date_text(time.time()) == today:
            return
    raise xsession.TestFailure("the date changed during both goes")


if __name__ == "__main__":
    xsession.skip_without("faketime")
    xsession.main(test)
