"""--help and --version of both programs: printed on standard output, exit
status 0, and no window tried (the tests run with no display at all, where
a window attempt ends with status 1 and the display-failure message). For
the window program these words count only as the whole command line: with
anything beside them they are a birth date like any other text.

usage: program_info_test.py BIORHYTHM BIORHYTHM_SHOT VERSION
"""

import os
import subprocess
import sys
import tempfile

from checklist import fail, finish

DISPLAY_FAILURE = "This program requires an EGA graphics card"


def run(command):
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    with tempfile.TemporaryDirectory() as directory:
        return subprocess.run(command, cwd=directory, env=environment, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=20)


def main():
    program, shot_program, version = sys.argv[1:]
    cases = [
        # command, status, text that must stand in standard output
        ([program, "--version"], 0, f"biorhythm {version}\n"),
        ([program, "--help"], 0, "usage: biorhythm [BIRTHDATE]\n"),
        ([program, "-h"], 0, "usage: biorhythm [BIRTHDATE]\n"),
        ([program, "-V"], 0, f"biorhythm {version}\n"),
        # Blanks before the word are no part of the command line's text.
        ([program, "", "--help"], 0, "usage: biorhythm [BIRTHDATE]\n"),
        ([shot_program, "--version"], 0, f"biorhythm-shot {version}\n"),
        ([shot_program, "--help"], 0, "usage: biorhythm-shot [--keys TEXT] [--today DATE]"),
        ([shot_program, "-h"], 0, "usage: biorhythm-shot [--keys TEXT] [--today DATE]"),
        ([shot_program, "-V"], 0, f"biorhythm-shot {version}\n"),
    ]
    for command, status, text in cases:
        name = " ".join(repr(word) if not word else word for word in command[1:])
        completed = run(command)
        output = completed.stdout.decode(errors="replace")
        if completed.returncode != status:
            fail(f"{name}: exit status {completed.returncode}, expected {status}")
        if text not in output:
            fail(f"{name}: standard output lacks {text!r}: {output!r}")
        if completed.stderr:
            fail(f"{name}: wrote to standard error: {completed.stderr!r}")
        if DISPLAY_FAILURE in output:
            fail(f"{name}: tried to open a window")

    # The version must be the whole first line, so that scripts can read it.
    first_line = run([program, "--version"]).stdout.decode().splitlines()[:1]
    if first_line != [f"biorhythm {version}"]:
        fail(f"--version prints {first_line!r}")

    # The help of the headless renderer names every part of its key script.
    shot_help = run([shot_program, "--help"]).stdout.decode()
    for word in ("--keys", "--today", "--out", "--scale", "--aspect", "--bio-file", r"\r", r"\xNN", "<F12>",
                 "Exit status"):
        if word not in shot_help:
            fail(f"biorhythm-shot --help does not mention {word}")

    # The help of the window program names every key the window keeps.
    window_help = run([program, "--help"]).stdout.decode()
    for word in ("Alt+Enter", "F11", "Ctrl+F11", "Ctrl+V", "Shift+Insert", "Ctrl+F5", "Print Screen", "Ctrl+B",
                 "Ctrl+F1", "Ctrl+F10", "Ctrl+Q",
                 "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"):
        if word not in window_help:
            fail(f"biorhythm --help does not mention {word}")

    # Beside anything else the words are a birth date: the program then goes
    # for its window, finds no display, and says so.
    for arguments in (["--help", "9-15-73"], ["--version", "x"], ["9-15-73", "--help"], ["-h", "9-15-73"],
                      ["-V", "x"]):
        completed = run([program, *arguments])
        output = completed.stdout.decode(errors="replace")
        if completed.returncode != 1 or DISPLAY_FAILURE not in output:
            fail(f"{' '.join(arguments)}: expected the display-failure screen and status 1, got "
                 f"{completed.returncode}: {output!r}")
        if "usage:" in output or version in output:
            fail(f"{' '.join(arguments)}: printed the help or the version")

    # The headless renderer takes --version alone only.
    completed = run([shot_program, "--version", "--out", "x.png"])
    if completed.returncode != 2:
        fail(f"--version with other options: exit status {completed.returncode}, expected 2 (unknown option)")

    finish()


if __name__ == "__main__":
    main()
