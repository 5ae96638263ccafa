"""The window program leaves no process behind: with no session bus, SDL
would have libdbus start one for the X display (dbus-launch and a
dbus-daemon), which outlives the program.

usage: no_process_left_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os
import signal

import xsession
from xsession import check, wait_until


def processes_on(display, own):
    """Processes other than `own` whose environment names the display."""
    return [f"{command} ({pid})" for pid, command in _processes_on(display, own)]


def leftover_pids(display, own):
    return [pid for pid, _ in _processes_on(display, own)]


def _processes_on(display, own):
    wanted = f"DISPLAY={display}".encode()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) in own:
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as stream:
                environment = stream.read().split(b"\0")
            with open(f"/proc/{name}/comm", "rb") as stream:
                command = stream.read().decode(errors="replace").strip()
        except OSError:
            continue
        if wanted in environment:
            found.append((int(name), command))
    return found


def test(arguments):
    program = arguments[0]
    xsession.skip_without("dbus-launch")
    with xsession.XSession() as session:
        # No session bus, as on a bare X server or a CI machine.
        session.environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        runtime = os.path.join(session.work, "runtime")
        os.makedirs(runtime, mode=0o700)
        session.environment["XDG_RUNTIME_DIR"] = runtime
        own = {process.pid for process in session.processes}

        run = xsession.WindowProgram(session, program, ["9-15-73"])
        run.find_window()
        run.type("n")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after \"n\": {run.output()}")
        # Anything the program started and that is still ending goes soon.
        try:
            left = wait_until(lambda: not processes_on(session.display, own), 10)
            check(left, f"processes left behind: {', '.join(processes_on(session.display, own))}")
        finally:
            for pid in leftover_pids(session.display, own):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass


if __name__ == "__main__":
    xsession.main(test)
