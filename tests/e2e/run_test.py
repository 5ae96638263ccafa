"""./run where there is no graphical session: on an already built tree it
writes the chart the window would show with biorhythm-shot, names the
file, says how to see the program itself, and shows no build output.

usage: run_test.py SOURCE_DIR BUILD_DIR BIORHYTHM_SHOT
"""

import os
import subprocess
import sys

from checklist import fail, finish

BIRTH = "9-15-73"


def shot_picture(shot_program, words):
    """What biorhythm-shot writes for today, to compare with ./run's file."""
    return subprocess.run([shot_program, "--aspect", "--out", "-", "--", *words], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60).stdout


def main():
    source_dir, build_dir, shot_program = sys.argv[1:]
    environment = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment["BUILD_DIR"] = build_dir
    for words, status, said in (([BIRTH], 0, "The chart of today"),
                                (["13-45-73"], 3, "The date was refused")):
        # Taken before and after, so that a run across midnight matches one.
        before = shot_picture(shot_program, words)
        completed = subprocess.run([os.path.join(source_dir, "run"), *words], env=environment,
                                   stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
        after = shot_picture(shot_program, words)
        out = completed.stdout.decode(errors="replace")
        errors = completed.stderr.decode(errors="replace")
        shown = f"{words}: exit status {completed.returncode}, standard output {out!r}, standard error {errors!r}"
        if completed.returncode != status:
            fail(f"{shown}: expected exit status {status}")
            continue
        named = [line.strip() for line in out.splitlines() if line.strip().endswith(".png")]
        if len(named) != 1 or not os.path.isabs(named[0]):
            fail(f"{shown}: no one absolute path of a picture named")
            continue
        picture = named[0]
        if not os.path.realpath(picture).startswith(os.path.realpath(build_dir) + os.sep):
            fail(f"{shown}: the picture is outside the build directory")
        with open(picture, "rb") as stream:
            written = stream.read()
        if written not in (before, after) or not written:
            fail(f"{shown}: {picture} is not what biorhythm-shot --aspect writes for today")
        for expected in (said, "DISPLAY", "WAYLAND_DISPLAY", "graphical session", "./run --web", "browser"):
            if expected not in out:
                fail(f"{shown}: does not say {expected!r}")
        # One line about the build, not its output.
        if "[1/" in out + errors or "ninja" in out + errors:
            fail(f"{shown}: the build's output was shown")
        if status == 3 and 'cannot chart "13-45-73": there is no month 13' not in errors:
            fail(f"{shown}: the refused date's reason is not on standard error")
        os.remove(picture)

    finish()


if __name__ == "__main__":
    main()
