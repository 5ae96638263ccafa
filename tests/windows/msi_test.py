"""The MSI under Wine's msiexec, silently: it puts every file that
share/windows/package-files.txt names under Program Files\\biorhythm, a
Start-menu shortcut and an entry under installed programs;
the installed programs run; removing it takes all of that away and leaves
nothing of it behind.
"""

import glob
import os
import subprocess

from xsession import check

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PROGRAM_KEY = r"HKLM\Software\biorhythm"
# msiexec works for some seconds on a loaded machine; far more means stuck.
INSTALL_SECONDS = 240


def _package_files():
    with open(os.path.join(REPOSITORY, "share", "windows", "package-files.txt")) as stream:
        return sorted(line.strip() for line in stream if line.strip())


def _files_of(folder):
    return sorted(os.path.relpath(os.path.join(place, name), folder)
                  for place, _, names in os.walk(folder) for name in names)


def _ours(run):
    """Every file and folder of the prefix's drive C: whose name holds
    "biorhythm", the programs' settings left out: those are the user's, and
    no installer's to remove."""
    drive = os.path.join(run.prefix.directory, "drive_c")
    settings = os.path.join(run.prefix.application_data(), "biorhythm")
    found = []
    for place, folders, names in os.walk(drive):
        found += [os.path.join(place, name) for name in folders + names if "biorhythm" in name.lower()]
    return sorted(path for path in found if path != settings and not path.startswith(settings + os.sep))


def _shortcuts(run):
    """The Start-menu shortcuts to the program: for every user where Windows
    puts them (ProgramData), or where Wine 8's msiexec does, in the user's
    own Start menu, with ALLUSERS set all the same."""
    menu = os.sep.join(["", "Microsoft", "Windows", "Start Menu", "Programs", ""])
    return [path for path in _ours(run) if path.endswith(".lnk") and menu in path]


def _registry(run, key):
    """`reg query KEY /s`: its output, or None where the key is not there."""
    completed = run.prefix.run(["reg", "query", key, "/s"])
    return completed.stdout.decode(errors="replace") if completed.returncode == 0 else None


def _uninstall_entries(run):
    listing = _registry(run, UNINSTALL_KEY) or ""
    return [line.strip() for line in listing.splitlines() if "DisplayName" in line and "biorhythm" in line]


def test_install_and_remove(run):
    packages = glob.glob(os.path.join(run.windows_build, "biorhythm-*-windows-x64.msi"))
    check(len(packages) == 1, f"expected one MSI in {run.windows_build}, found {packages}")
    package = run.prefix.windows_path(packages[0])
    before = _ours(run)
    check(not _uninstall_entries(run) and _registry(run, PROGRAM_KEY) is None,
          "the prefix lists biorhythm as installed before the MSI ran")

    installed = run.prefix.run(["msiexec", "/i", package, "/qn"], timeout_seconds=INSTALL_SECONDS)
    check(installed.returncode == 0, f"msiexec /i: exit status {installed.returncode}: {installed.stderr!r}")
    folder = os.path.join(run.prefix.program_files(), "biorhythm")
    check(os.path.isdir(folder), f"no {folder} after msiexec /i: {_ours(run)}")
    check(_files_of(folder) == _package_files(),
          f"{folder} holds {_files_of(folder)}, expected {_package_files()}")
    shortcuts = _shortcuts(run)
    check(len(shortcuts) == 1, f"expected one Start-menu shortcut, found {shortcuts}")
    with open(shortcuts[0], "rb") as stream:
        link = stream.read()
    target = "Program Files\\biorhythm\\biorhythm.exe"
    check(target.encode() in link or target.encode("utf-16-le") in link,
          f"the shortcut {shortcuts[0]} does not lead to C:\\{target}")
    entries = _uninstall_entries(run)
    check(len(entries) == 1, f"expected one entry under installed programs, found {entries}")

    # The installed programs run from there, SDL2.dll found beside them.
    shot = "C:\\Program Files\\biorhythm\\biorhythm-shot.exe"
    version = run.prefix.run([shot, "--version"])
    expected = subprocess.run([run.linux_shot, "--version"], capture_output=True, timeout=60).stdout
    check(version.returncode == 0 and version.stdout.replace(b"\r\n", b"\n") == expected,
          f"{shot} --version: exit status {version.returncode}, {version.stdout!r}, {version.stderr!r}")
    window = run.prefix.run(["C:\\Program Files\\biorhythm\\biorhythm.exe", "--version"])
    check(window.returncode == 0 and b"biorhythm" in window.stdout,
          f"the installed biorhythm.exe --version: exit status {window.returncode}, {window.stdout!r}")

    removed = run.prefix.run(["msiexec", "/x", package, "/qn"], timeout_seconds=INSTALL_SECONDS)
    check(removed.returncode == 0, f"msiexec /x: exit status {removed.returncode}: {removed.stderr!r}")
    check(_ours(run) == before, f"left behind after msiexec /x: {sorted(set(_ours(run)) - set(before))}")
    check(not _uninstall_entries(run), f"still under installed programs: {_uninstall_entries(run)}")
    check(_registry(run, PROGRAM_KEY) is None, f"{PROGRAM_KEY} is still there: {_registry(run, PROGRAM_KEY)}")
