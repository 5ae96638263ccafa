"""Interrupt, quit, terminate, hang-up, the user signals and an alarm end
the window program at once, with exit status 128 + the signal number,
wherever it is: at the display-failure screen (with the terminal it changed
put back), with an X server that no longer answers (stopped with SIGSTOP),
and while Xlib reads an X authority file that never ends.

usage: signals_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os
import signal
import subprocess
import termios

import xsession
from xsession import check, wait_until

SIGNALS = [signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP, signal.SIGUSR1, signal.SIGUSR2,
           signal.SIGALRM]
# Generous: the program must end within a second, but CI is a loaded machine.
EXIT_BOUND_SECONDS = 10


def ended_with(process, number, where):
    try:
        status = process.wait(timeout=EXIT_BOUND_SECONDS)
    except subprocess.TimeoutExpired:
        raise xsession.TestFailure(f"{number.name} {where}: the program had not ended after "
                                   f"{EXIT_BOUND_SECONDS} s")
    check(status == 128 + number, f"{number.name} {where}: status {status}, expected {128 + number}")


def at_display_failure_screen(program, number):
    """The program on a terminal of its own with no display: it waits for a
    key with the terminal out of line mode and without echo."""
    controller, terminal = os.openpty()
    try:
        found = termios.tcgetattr(terminal)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        work = xsession.scratch_directory("signal")
        process = subprocess.Popen([os.path.abspath(program), "9-15-73"], cwd=work, env=environment,
                                   stdin=terminal, stdout=terminal, stderr=subprocess.DEVNULL,
                                   preexec_fn=xsession._die_with_parent)
        try:
            waiting = wait_until(lambda: termios.tcgetattr(terminal)[3] & termios.ECHO == 0
                                 or process.poll() is not None, 20)
            check(waiting and process.poll() is None,
                  f"the display-failure screen never waited for a key (status {process.poll()})")
            process.send_signal(number)
            ended_with(process, number, "at the display-failure screen")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        check(termios.tcgetattr(terminal) == found,
              f"{number.name} at the display-failure screen left the terminal changed")
    finally:
        os.close(controller)
        os.close(terminal)


def with_stopped_server(session, program, number):
    server = session.server
    run = xsession.WindowProgram(session, program, ["9-15-73"])
    run.find_window()
    server.send_signal(signal.SIGSTOP)
    try:
        run.process.send_signal(number)
        ended_with(run.process, number, "with the X server stopped")
    finally:
        server.send_signal(signal.SIGCONT)


def reads_urandom(process):
    directory = f"/proc/{process.pid}/fd"
    try:
        return any(os.readlink(os.path.join(directory, name)) == "/dev/urandom" for name in os.listdir(directory))
    except OSError:
        return False


def in_endless_authority_file(session, program):
    run = xsession.WindowProgram(session, program, ["9-15-73"], extra_environment={"XAUTHORITY": "/dev/urandom"})
    check(wait_until(lambda: reads_urandom(run.process) or run.process.poll() is not None, 20)
          and run.process.poll() is None,
          f"the program never read the authority file (status {run.process.poll()}): {run.output()}")
    run.process.send_signal(signal.SIGTERM)
    ended_with(run.process, signal.SIGTERM, "while reading the X authority file")


def test(arguments):
    program = arguments[0]
    for number in SIGNALS:
        at_display_failure_screen(program, number)
    with xsession.XSession() as session:
        for number in SIGNALS:
            with_stopped_server(session, program, number)
        in_endless_authority_file(session, program)


if __name__ == "__main__":
    xsession.main(test)
