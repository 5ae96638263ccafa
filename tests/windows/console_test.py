"""--help and --version of both Windows programs reach whoever started them:
a pipe, a file that a console program (cmd) redirects their output to, and
the console of cmd on a terminal.
biorhythm.exe is a GUI program, so this is its console attached or its
inherited handles used; biorhythm-shot.exe is a console program.
"""

import os
import re
import subprocess

from xsession import check

# The folders the help names are the system's own, so only its usage lines
# must match the Linux build's word for word.
USAGE_LINES = 2


def _text(data):
    return data.decode("utf-8", errors="backslashreplace").replace("\r\n", "\n")


def _linux(program, option):
    completed = subprocess.run([program, option], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return _text(completed.stdout)


def _programs(run):
    return [(run.window, os.path.join(os.path.dirname(run.linux_shot), "biorhythm")), (run.shot, run.linux_shot)]


def _check_help(name, shown, linux_help):
    expected = linux_help.splitlines()[:USAGE_LINES]
    check(shown.splitlines()[:USAGE_LINES] == expected,
          f"{name} --help begins {shown.splitlines()[:USAGE_LINES]}, expected {expected}")
    # The whole text, not its first lines only: it ends with the statuses.
    check("\nExit status: 0" in shown and shown.endswith(".\n"),
          f"{name} --help stops short of its exit statuses: {shown[-300:]!r}")
    # The folders it names are Windows' own, none of the XDG variables.
    check("XDG_" not in shown and "~/" not in shown, f"{name} --help names Linux folders: {shown!r}")
    if "Ctrl+F5" in shown:
        check("%APPDATA%\\biorhythm\\settings" in shown, f"{name} --help does not say where settings are kept")


def test_help_and_version_into_a_pipe(run):
    for program, linux_program in _programs(run):
        name = os.path.basename(program)
        shown = run.prefix.run([program, "--help"], cwd=run.scratch)
        check(shown.returncode == 0 and not shown.stderr,
              f"{name} --help: exit status {shown.returncode}, standard error {shown.stderr!r}")
        _check_help(name, _text(shown.stdout), _linux(linux_program, "--help"))
        version = run.prefix.run([program, "--version"], cwd=run.scratch)
        expected = _linux(linux_program, "--version")
        check(version.returncode == 0 and _text(version.stdout) == expected and not version.stderr,
              f"{name} --version: exit status {version.returncode}, {version.stdout!r}, {version.stderr!r}; "
              f"expected {expected!r}")


def test_help_through_a_console_program(run):
    for program, linux_program in _programs(run):
        name = os.path.basename(program)
        folder = run.folder("console")
        # cmd runs the program in its console, its output redirected to a
        # file, and waits for it, a GUI program too. The program is named
        # bare, found in cmd's current folder: Wine would escape the quotes
        # a path with spaces needs, and cmd would not understand them.
        command = f"{os.path.basename(program)} --help > {run.prefix.windows_path(folder)}\\help.txt"
        completed = run.prefix.run(["cmd", "/c", command], cwd=os.path.dirname(program))
        check(completed.returncode == 0, f"cmd /c {command}: exit status {completed.returncode}: "
                                         f"{completed.stderr!r}")
        path = os.path.join(folder, "help.txt")
        check(os.path.exists(path), f"cmd /c {command} wrote no help.txt: {completed.stdout!r}")
        with open(path, "rb") as stream:
            _check_help(f"{name} in cmd", _text(stream.read()), _linux(linux_program, "--help"))


def _terminal_text(shown):
    """What a terminal shows of Wine's console output: its moves to the right
    as blanks, its other escape sequences and carriage returns left out."""
    text = shown.decode("utf-8", errors="backslashreplace")
    text = re.sub(r"\x1b\[(\d*)C", lambda move: " " * int(move.group(1) or 1), text)
    return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07|\r", "", text)


def test_help_on_the_console_it_was_started_from(run):
    # cmd on a terminal has a console; biorhythm.exe, a GUI program, has
    # none of its own and must write to cmd's.
    for program, linux_program in _programs(run):
        name = os.path.basename(program)
        status, shown = run.prefix.run_on_terminal(["cmd", "/c", name, "--help"], cwd=os.path.dirname(program))
        text = _terminal_text(shown)
        check(status == 0, f"{name} --help on cmd's console: exit status {status}: {text[-500:]!r}")
        start = text.find("usage: ")
        check(start >= 0, f"{name} --help showed no usage on cmd's console: {text[-500:]!r}")
        _check_help(f"{name} on cmd's console", text[start:].rstrip() + "\n", _linux(linux_program, "--help"))
