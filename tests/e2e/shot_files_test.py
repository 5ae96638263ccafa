"""What biorhythm-shot leaves on disk when its picture cannot be written
whole: a link given as --out, a run ended halfway through the file, and
what such a run left that a later one removes.

usage: shot_files_test.py BIORHYTHM_SHOT
"""

import os
import signal
import subprocess
import sys
import tempfile

from checklist import fail, finish

CHART = ["--today", "03-15-1987"]
BIRTH = ["9-15-73"]
# Far below the size of any picture at --scale 8, far above nothing.
FILE_SIZE_LIMIT = 4096


def run(shot_program, words, directory, file_size_limit=None):
    # util-linux's prlimit sets the limit and runs the program, so no Python
    # code has to run between fork and exec.
    limit = [] if file_size_limit is None else ["prlimit", f"--fsize={file_size_limit}", "--"]
    return subprocess.run([*limit, shot_program, *words], cwd=directory, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)


def names(directory):
    return sorted(os.listdir(directory))


def empty(directory):
    for name in os.listdir(directory):
        os.remove(os.path.join(directory, name))


def main():
    (shot_program,) = sys.argv[1:]
    with tempfile.TemporaryDirectory() as directory:
        def path(name):
            return os.path.join(directory, name)

        completed = run(shot_program, [*CHART, "--out", path("plain.png"), *BIRTH], directory)
        with open(path("plain.png"), "rb") as stream:
            plain = stream.read()
        os.remove(path("plain.png"))

        # A link that leads nowhere is written through, as "> chart.png" would.
        os.symlink("made.png", path("chart.png"))
        completed = run(shot_program, [*CHART, "--out", "chart.png", *BIRTH], directory)
        if completed.returncode != 0 or not os.path.islink(path("chart.png")):
            fail(f"a dangling link: exit status {completed.returncode}, {completed.stderr!r}, "
                 f"link kept: {os.path.islink(path('chart.png'))}")
        elif not os.path.exists(path("made.png")) or open(path("made.png"), "rb").read() != plain:
            fail("a dangling link: its target is not the picture")
        empty(directory)

        # A loop of links is refused with the reason, and left as it was.
        os.symlink("loop.png", path("loop.png"))
        completed = run(shot_program, [*CHART, "--out", "loop.png", *BIRTH], directory)
        if (completed.returncode != 1 or b"Too many levels of symbolic links" not in completed.stderr
                or os.readlink(path("loop.png")) != "loop.png" or names(directory) != ["loop.png"]):
            fail(f"a looping link: exit status {completed.returncode}, {completed.stderr!r}, "
                 f"left {names(directory)}")
        empty(directory)

        # A new file that a run killed halfway left beside --out (its
        # process has ended) goes with the next run there; one that a
        # running program is writing stays.
        ended = subprocess.run(["sh", "-c", "echo $$"], capture_output=True, text=True, check=True).stdout.strip()
        abandoned = f".biorhythm-{ended}-aB3dE9.tmp"
        writing = f".biorhythm-{os.getpid()}-aB3dE9.tmp"
        for name in (abandoned, writing):
            with open(path(name), "wb") as stream:
                stream.write(b"half a picture")
        completed = run(shot_program, [*CHART, "--out", "chart.png", *BIRTH], directory)
        if completed.returncode != 0 or names(directory) != sorted([writing, "chart.png"]):
            fail(f"abandoned new files: exit status {completed.returncode}, {completed.stderr!r}, "
                 f"left {names(directory)}")
        empty(directory)

        # A file size limit reached halfway through the picture ends the run
        # with its signal's status; the half-written new file goes with it,
        # and the file that was there stays as it was.
        with open(path("old.png"), "wb") as stream:
            stream.write(b"the old picture")
        completed = run(shot_program, [*CHART, "--scale", "8", "--out", "old.png", *BIRTH], directory,
                        file_size_limit=FILE_SIZE_LIMIT)
        if completed.returncode != 128 + signal.SIGXFSZ or names(directory) != ["old.png"]:
            fail(f"a file size limit: exit status {completed.returncode}, {completed.stderr!r}, "
                 f"expected {128 + signal.SIGXFSZ}, left {names(directory)}")
        elif open(path("old.png"), "rb").read() != b"the old picture":
            fail("a file size limit: the old file changed")

    finish()


if __name__ == "__main__":
    main()
