"""The pictures biorhythm-shot writes: to a file or to standard output, at
a larger scale, and stretched to the 4:3 shape the window shows; and how it
names what it refuses.

usage: shot_output_test.py BIORHYTHM_SHOT
"""

import os
import subprocess
import sys
import tempfile

import contrast
import pictures
from checklist import fail, finish

CHART = ["--today", "03-15-1987"]
BIRTH = ["9-15-73"]
PALETTE_TYPE = 3
RGB_TYPE = 2


def run(shot_program, words, directory, stdout=subprocess.PIPE):
    return subprocess.run([shot_program, *words], cwd=directory, stdin=subprocess.DEVNULL, stdout=stdout,
                          stderr=subprocess.PIPE, timeout=60)


def main():
    (shot_program,) = sys.argv[1:]
    with tempfile.TemporaryDirectory() as directory:
        def path(name):
            return os.path.join(directory, name)

        completed = run(shot_program, [*CHART, "--out", path("plain.png"), *BIRTH], directory)
        if completed.returncode != 0:
            fail(f"a plain chart: exit status {completed.returncode}: {completed.stderr!r}")
            return
        with open(path("plain.png"), "rb") as stream:
            plain_bytes = stream.read()
        screen = pictures.read_indexed_png(path("plain.png"))

        # --today reads any date the program reads, and the options take
        # their values after "=" too: the same day, the same picture.
        completed = run(shot_program, ["--today=3/15/87", "--out=" + path("written.png"), *BIRTH], directory)
        written = open(path("written.png"), "rb").read() if completed.returncode == 0 else None
        if written != plain_bytes:
            fail(f"--today=3/15/87 --out=FILE: exit status {completed.returncode}, {completed.stderr!r}, "
                 "not the picture of --today 03-15-1987")

        # "-" is standard output, and nothing else goes there.
        completed = run(shot_program, [*CHART, "--out", "-", *BIRTH], directory)
        if completed.returncode != 0 or completed.stdout != plain_bytes:
            fail(f"--out -: exit status {completed.returncode}, {len(completed.stdout)} bytes on standard output, "
                 f"expected the {len(plain_bytes)} bytes of the file")
        if os.path.exists(path("-")):
            fail("--out - made a file called -")
        # /dev/stdout is written where standard output stands, as "-" is:
        # after what came before, and before what follows; a file opened to
        # append is appended to. Neither is replaced by the picture alone.
        script = '{ echo header; "$0" "$@"; echo footer; } > f; echo log > log; "$0" "$@" >> log'
        completed = subprocess.run(["sh", "-c", script, shot_program, *CHART, "--out", "/dev/stdout", *BIRTH],
                                   cwd=directory, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        with open(path("f"), "rb") as stream:
            between = stream.read()
        with open(path("log"), "rb") as stream:
            appended = stream.read()
        if (completed.returncode != 0 or between != b"header\n" + plain_bytes + b"footer\n"
                or appended != b"log\n" + plain_bytes):
            fail(f"--out /dev/stdout: exit status {completed.returncode}, {completed.stderr!r}; "
                 f"between header and footer {len(between)} bytes, appended to a log {len(appended)}, "
                 f"expected {len(plain_bytes) + 14} and {len(plain_bytes) + 4}")
        os.remove(path("f"))
        os.remove(path("log"))

        # A standard output that takes nothing is a failure to write.
        with open("/dev/full", "wb") as full:
            completed = run(shot_program, [*CHART, "--out", "-", *BIRTH], directory, stdout=full)
        if completed.returncode != 1 or b"standard output" not in completed.stderr:
            fail(f"--out - to a full device: exit status {completed.returncode}, {completed.stderr!r}")

        # Enlarged, every screen pixel is a square of its colour number.
        completed = run(shot_program, [*CHART, "--scale", "3", "--out", path("scale3.png"), *BIRTH], directory)
        header = pictures.png_header(path("scale3.png")) if completed.returncode == 0 else None
        if header != (1920, 1050, 4, PALETTE_TYPE):
            fail(f"--scale 3: exit status {completed.returncode}, header {header}")
        else:
            enlarged = pictures.read_indexed_png(path("scale3.png"))
            squares = screen.indices.repeat(3, axis=0).repeat(3, axis=1)
            wrong = int((enlarged.indices != squares).sum())
            if wrong or enlarged.palette != screen.palette:
                fail(f"--scale 3: {wrong} pixels differ from the screen's")

        # Stretched, it is the window's picture: compared as a window capture is.
        completed = run(shot_program, [*CHART, "--aspect", "--out", path("aspect.png"), *BIRTH], directory)
        header = pictures.png_header(path("aspect.png")) if completed.returncode == 0 else None
        if header != (640, 480, 8, RGB_TYPE):
            fail(f"--aspect: exit status {completed.returncode}, header {header}")
        else:
            comparison = pictures.compare(pictures.read_rgb_png(path("aspect.png")), screen)
            if not comparison.matches or comparison.sharp_checked == 0 or comparison.blended_checked == 0:
                fail(f"--aspect is not the window's picture: {comparison.describe()}")
        completed = run(shot_program, [*CHART, "--aspect", "--scale", "2", "--out", path("aspect2.png"), *BIRTH],
                        directory)
        header = pictures.png_header(path("aspect2.png")) if completed.returncode == 0 else None
        if header != (1280, 960, 8, RGB_TYPE):
            fail(f"--aspect --scale 2: exit status {completed.returncode}, header {header}")

        # High contrast: the same colour numbers, each in a colour that reads
        # on the black background; stretched, the window's picture of them.
        completed = run(shot_program, [*CHART, "--palette", "high-contrast", "--out", path("contrast.png"), *BIRTH],
                        directory)
        if completed.returncode != 0:
            fail(f"--palette high-contrast: exit status {completed.returncode}, {completed.stderr!r}")
        else:
            contrasted = pictures.read_indexed_png(path("contrast.png"))
            if not (contrasted.indices == screen.indices).all():
                fail("--palette high-contrast changed the screen's colour numbers")
            faults = contrast.faults(contrasted.palette, 0x000000)
            if contrasted.palette[0] != 0 or faults or contrast.ratio(screen.palette[1], 0) >= 4.5:
                fail(f"--palette high-contrast: background #{contrasted.palette[0]:06X}; {faults}")
            completed = run(shot_program, [*CHART, "--palette=high-contrast", "--aspect", "--out",
                                           path("contrast-aspect.png"), *BIRTH], directory)
            comparison = pictures.compare(pictures.read_rgb_png(path("contrast-aspect.png")), contrasted) \
                if completed.returncode == 0 else None
            if comparison is None or not comparison.matches:
                fail(f"--palette=high-contrast --aspect: exit status {completed.returncode}, "
                     f"{comparison.describe() if comparison else completed.stderr!r}")
        completed = run(shot_program, [*CHART, "--palette", "ega", "--out", path("ega.png"), *BIRTH], directory)
        if completed.returncode != 0 or open(path("ega.png"), "rb").read() != plain_bytes:
            fail(f"--palette ega is not the plain picture: exit status {completed.returncode}")

        # Refusals name what they refuse, point to --help, and write nothing.
        for words, named in ((["-x", "--out", path("x.png"), *BIRTH], b"unknown option -x"),
                             (["--out", path("x.png"), "-q"], b"unknown option -q"),
                             (["--scale", "9", "--out", path("x.png")], b'--scale wants a whole number from 1 to 8'),
                             (["--palette", "grey", "--out", path("x.png")],
                              b'--palette wants ega or high-contrast, not "grey"'),
                             (["--today=2-30-1987", "--out", path("x.png"), *BIRTH],
                              b'--today "2-30-1987": February 1987 has 28 days')):
            completed = run(shot_program, words, directory)
            if (completed.returncode != 2 or named not in completed.stderr
                    or not completed.stderr.endswith(b"\nTry 'biorhythm-shot --help'.\n")
                    or os.path.exists(path("x.png"))):
                fail(f"{words[0]}: exit status {completed.returncode}, {completed.stderr!r}, expected 2, {named!r} "
                     "and the pointer to --help")

    finish()


if __name__ == "__main__":
    main()
