"""Dates biorhythm-shot is given that cannot be charted: each gets one line
on standard error naming its text and the reason, the screen that asks again
is the one it would be without the refused date, and the exit status is 3
when no chart came after the refusal.

usage: refusals_test.py BIORHYTHM_SHOT
"""

import os
import subprocess
import sys
import tempfile

import pictures
from checklist import fail, finish

REFUSED = 3
TODAY = "03-15-1987"

# command line, keys; the lines on standard error; the exit status; the
# command line and keys of a run that leaves the same screen without
# refusing anything (None: a screen of its own, checked elsewhere).
CASES = [
    (["9-15-73"], r"y2 30 1987\r",
     ['biorhythm-shot: cannot chart "2 30 1987": February 1987 has 28 days'], REFUSED, (["9-15-73"], "y")),
    (["9 15 73"], r"y13-45-73\r",
     ['biorhythm-shot: cannot chart "13-45-73": there is no month 13'], REFUSED, (["9 15 73"], "y")),
    (["9-15-73"], r"y9-15-73.5\r1-1-12000\r",
     ['biorhythm-shot: cannot chart "9-15-73.5": the year is not a whole number',
      'biorhythm-shot: cannot chart "1-1-12000": year 12000 is beyond 9999'], REFUSED, (["9-15-73"], "y")),
    (["9-15-73"], r"y2 30 1987\r3-15-1987\r",
     ['biorhythm-shot: cannot chart "2 30 1987": February 1987 has 28 days'], 0, (["9-15-73"], r"y3-15-1987\r")),
    (["13-45-73"], "",
     ['biorhythm-shot: cannot chart "13-45-73": there is no month 13'], REFUSED, ([], "")),
    (["1-1-12000"], "",
     ['biorhythm-shot: cannot chart "1-1-12000": year 12000 is beyond 9999'], REFUSED, ([], "")),
    ([], r"9\r\r",
     ['biorhythm-shot: cannot chart "9": it does not hold a month, a day and a year'], REFUSED, None),
    ([], r"9-15-73\r2-29-1987\r9-15-73\r3-15-1987\r",
     ['biorhythm-shot: cannot chart "2-29-1987": February 1987 has 28 days'], 0, (["9-15-73"], "")),
    # The text as the terminal shows it: UTF-8 back, control bytes escaped.
    (["9\u00b015\u00b073.5"], "",
     ['biorhythm-shot: cannot chart "9\u00b015\u00b073.5": the year is not a whole number'], REFUSED, ([], "")),
    (["9\x1b]2;x\x0715"], "",
     ['biorhythm-shot: cannot chart "9\\e]2;x\\x0715": there is no day 0'], REFUSED,
     ([], "")),
    # Nothing given, nothing refused.
    ([], "", [], 0, None),
    (["9\u00b015\u00b073"], "", [], 0, (["9-15-73"], "")),
]


def shoot(shot_program, directory, name, arguments, keys):
    path = os.path.join(directory, name + ".png")
    run_directory = tempfile.mkdtemp(prefix="run-", dir=directory)
    command = [shot_program, "--today", TODAY, "--keys", keys, "--out", path, "--", *arguments]
    completed = subprocess.run(command, cwd=run_directory, stdin=subprocess.DEVNULL, capture_output=True,
                               timeout=60)
    return completed, path


def main():
    (shot_program,) = sys.argv[1:]
    with tempfile.TemporaryDirectory() as directory:
        for number, (arguments, keys, lines, status, same_as) in enumerate(CASES):
            name = f"{' '.join(arguments)!r} with keys {keys!r}"
            completed, path = shoot(shot_program, directory, f"case-{number}", arguments, keys)
            told = completed.stderr.decode(errors="replace").splitlines()
            if told != lines:
                fail(f"{name}: standard error {told}, expected {lines}")
            if completed.returncode != status:
                fail(f"{name}: exit status {completed.returncode}, expected {status}")
            if same_as is None or not os.path.exists(path):
                continue
            other, other_path = shoot(shot_program, directory, f"same-{number}", *same_as)
            if other.returncode != 0:
                fail(f"{name}: the screen to compare with was not drawn: {other.stderr!r}")
                continue
            shown, expected = pictures.read_indexed_png(path), pictures.read_indexed_png(other_path)
            if not shown.same_as(expected):
                fail(f"{name}: the screen differs from that of {same_as}")
    finish()


if __name__ == "__main__":
    main()
