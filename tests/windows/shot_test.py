"""biorhythm-shot.exe under Wine against the Linux build's biorhythm-shot:
for each command line and key script, the same picture (decoded, pixel for
pixel), the same exit status and the same lines on standard error; and the
file names and streams that are Windows' own: a folder and a file named in
letters beyond ASCII, and the picture written to standard output.
"""

import os
import subprocess

import numpy
from PIL import Image

from xsession import TestFailure, check

TODAY = ["--today", "03-15-1987"]
REFUSED = 3

# name, the words before --out, the words after it; the exit status.
CASES = [
    ("a chart", TODAY, ["9-15-73"], 0),
    ("a second date after the question", [*TODAY, "--keys", r"y1-5-1988\r"], ["9-15-73"], 0),
    ("both dates typed, a second chart, then n",
     [*TODAY, "--keys", r"9-15-73\r3-15-1987\ry1-5-1988\rn"], [], 0),
    ("a refused chart date", [*TODAY, "--keys", r"y2 30 1987\r"], ["9-15-73"], REFUSED),
    ("a refused birth date", TODAY, ["13-45-73"], REFUSED),
    # The command line reaches the program as UTF-16 on Windows: the degree
    # signs must come out of code page 437 as on Linux, and the refusal
    # must quote them in UTF-8 with the escape byte escaped.
    ("a birth date in letters beyond ASCII", TODAY, ["9\u00b015\u00b073"], 0),
    ("a refusal quoting letters beyond ASCII", TODAY, ["9\u00b015\u00b073.5"], REFUSED),
    ("a refusal quoting a control byte", TODAY, ["9\x1b]2;x\x0715"], REFUSED),
    # Wine writes the Windows command line from these words, quoting them,
    # and the program must split it back into the same words: blanks inside
    # one, quotes and backslashes, an empty one.
    ("a birth date of three words in one argument", TODAY, ["9 15 73"], 0),
    ("a refusal quoting quotes and backslashes", [*TODAY, "--keys", r'y\\"1 5" 1988\\\r'], ["9-15-73"], REFUSED),
    ("an empty argument before the birth date", TODAY, ["", "9-15-73"], 0),
    ("the 4:3 picture", [*TODAY, "--aspect"], ["9-15-73"], 0),
    ("high contrast, twice the size", [*TODAY, "--palette", "high-contrast", "--scale", "2"], ["9-15-73"], 0),
    ("an unknown option", ["--no-such-option"], ["9-15-73"], 2),
]


def _lines(data):
    """Standard error as lines: Windows' console streams end lines with CR
    LF, which is the same text."""
    return data.decode("utf-8", errors="backslashreplace").replace("\r\n", "\n").splitlines()


def decoded(path):
    """The picture's mode, size, palette and pixels as Pillow decodes it."""
    with Image.open(path, formats=["PNG"]) as picture:
        picture.load()
        palette = picture.palette.getdata() if picture.mode == "P" else None
        return picture.mode, picture.size, palette, numpy.asarray(picture)


def same_pictures(first, second):
    return (first[:3] == second[:3]) and numpy.array_equal(first[3], second[3])


def _linux(run, before, after, out, cwd):
    return subprocess.run([run.linux_shot, *before, "--out", out, *after], cwd=cwd, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60)


def test_same_as_linux(run):
    faults = []
    for number, (name, before, after, status) in enumerate(CASES):
        folder = run.folder(f"case-{number}")
        linux_out, windows_out = os.path.join(folder, "linux.png"), os.path.join(folder, "windows.png")
        expected = _linux(run, before, after, linux_out, folder)
        check(expected.returncode == status,
              f"{name}: the Linux build exits {expected.returncode}, not {status}: {expected.stderr!r}")
        got = run.prefix.run([run.shot, *before, "--out", run.prefix.windows_path(windows_out), *after], cwd=folder)
        if got.returncode != expected.returncode:
            faults.append(f"{name}: exit status {got.returncode}, the Linux build's {expected.returncode}")
        if _lines(got.stderr) != _lines(expected.stderr):
            faults.append(f"{name}: standard error {_lines(got.stderr)}, the Linux build's {_lines(expected.stderr)}")
        if os.path.exists(linux_out) != os.path.exists(windows_out):
            faults.append(f"{name}: a picture written by {'Linux' if os.path.exists(linux_out) else 'Windows'} only")
        elif os.path.exists(linux_out) and not same_pictures(decoded(windows_out), decoded(linux_out)):
            faults.append(f"{name}: the picture differs from the Linux build's")
    check(not faults, "; ".join(faults))


def test_folder_and_file_named_beyond_ascii(run):
    # In the prefix's own drive C:, as a Windows user's folder would be.
    folder = os.path.join(run.prefix.directory, "drive_c", "\u00c9t\u00e9")
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "\u65e5\u672c.png")
    reference = os.path.join(run.folder("reference"), "chart.png")
    check(_linux(run, TODAY, ["9-15-73"], reference, run.scratch).returncode == 0, "the Linux build drew no chart")
    completed = run.prefix.run([run.shot, *TODAY, "--out", "C:\\\u00c9t\u00e9\\\u65e5\u672c.png", "9-15-73"],
                               cwd=run.scratch)
    check(completed.returncode == 0, f"--out C:\\\u00c9t\u00e9\\\u65e5\u672c.png: exit status "
                                     f"{completed.returncode}: {completed.stderr!r}")
    check(os.listdir(folder) == ["\u65e5\u672c.png"],
          f"the folder {folder} holds {os.listdir(folder)}, not the one picture")
    check(same_pictures(decoded(target), decoded(reference)), "the picture differs from the Linux build's")
    # The folder's name in a relative path, from the drive's root.
    completed = run.prefix.run([run.shot, *TODAY, "--out", "\u00c9t\u00e9\\again.png", "9-15-73"],
                               cwd=os.path.dirname(folder))
    check(completed.returncode == 0 and os.path.exists(os.path.join(folder, "again.png")),
          f"--out \u00c9t\u00e9\\again.png from C:\\: exit status {completed.returncode}: {completed.stderr!r}")


def test_picture_on_standard_output(run):
    folder = run.folder("standard-output")
    reference = os.path.join(folder, "chart.png")
    check(run.prefix.run([run.shot, *TODAY, "--out", run.prefix.windows_path(reference), "9-15-73"],
                         cwd=folder).returncode == 0, "no chart written to a file")
    with open(reference, "rb") as stream:
        expected = stream.read()
    # A pipe, then a file: neither may turn a line feed in the picture into
    # CR LF, as a stream in text mode would.
    piped = run.prefix.run([run.shot, *TODAY, "--out", "-", "9-15-73"], cwd=folder, stdout=subprocess.PIPE)
    check(piped.returncode == 0 and piped.stdout == expected,
          f"--out - into a pipe: exit status {piped.returncode}, {len(piped.stdout)} bytes, "
          f"expected the file's {len(expected)}: {piped.stderr!r}")
    with open(os.path.join(folder, "redirected.png"), "wb") as stream:
        redirected = run.prefix.run([run.shot, *TODAY, "--out", "-", "9-15-73"], cwd=folder, stdout=stream)
    with open(os.path.join(folder, "redirected.png"), "rb") as stream:
        written = stream.read()
    if redirected.returncode != 0 or written != expected:
        raise TestFailure(f"--out - into a file: exit status {redirected.returncode}, {len(written)} bytes, "
                          f"expected {len(expected)}: {redirected.stderr!r}")
