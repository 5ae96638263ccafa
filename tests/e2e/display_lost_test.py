"""The display going away while the question waits: an X server and a
Wayland compositor (weston nested in Xvfb, as in wayland_test.py) killed
under the window end the program alike, with exit status 1 and one line on
standard error naming the display that went.

usage: display_lost_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os
import signal

import wayland_test
import window_paste_test
import xsession
from xsession import check

CHART_KEYS = "9-15-73\r3-15-1987\r"
CHART_SCRIPT = r"9-15-73\r3-15-1987\r"
PASTE_CALLED_OFF = "biorhythm: nothing pasted: the program holding the clipboard did not answer\n"


def on_x_server(session, program, screens, keep_as):
    """The program's window on the session's display, the chart shown: the
    program, the server whose end takes the display with it, how the
    program names that display, what it said before, and the processes
    stopped until the server is gone."""
    _, chart = screens
    run = xsession.WindowProgram(session, program)
    run.find_window()
    run.type(CHART_KEYS)
    run.wait_for_screen(chart, "the chart", keep_as=keep_as)
    return run, session.server, f'DISPLAY="{session.display}"', "", []


def on_x_server_during_a_paste(session, program, screens, keep_as):
    """As on_x_server, with a paste's own connection waiting too, for an
    owner that does not answer: both connections find the server gone."""
    run, server, display, _, _ = on_x_server(session, program, screens, keep_as)
    owner = window_paste_test.Owner(session, b"9-15-73")
    os.kill(owner.process.pid, signal.SIGSTOP)
    run.key("ctrl+v")
    xsession.wait_for(lambda: "did not answer" in run.output(), "the word that the owner did not answer",
                      xsession.SCREEN_SECONDS, run.report)
    return run, server, display, PASTE_CALLED_OFF, [owner.process]


def on_compositor(session, program, screens, keep_as):
    entry, chart = screens
    run = wayland_test.WaylandProgram(session, program, session.wayland_environment())
    # Keys typed before the window is shown go nowhere.
    run.wait_for_screen(entry, "the entry screen", keep_as)
    run.keys("type", "--delay", "15", CHART_KEYS)
    run.wait_for_screen(chart, "the chart", keep_as)
    return run, session.weston, f'WAYLAND_DISPLAY="{wayland_test.SOCKET}"', "", []


CASES = [("X server", xsession.XSession, on_x_server),
         ("X server during a paste", xsession.XSession, on_x_server_during_a_paste),
         ("Wayland compositor", wayland_test.WestonSession, on_compositor)]


def test(arguments):
    program, shot_program, keep_directory = arguments
    xsession.skip_without("weston")
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("display-lost-shots")
    screens = (xsession.render_shot(shot_program, shots, "entry"),
               xsession.render_shot(shot_program, shots, "chart", keys=CHART_SCRIPT))
    for name, session_type, start in CASES:
        keep_as = os.path.join(keep_directory, f"display-lost-{name.replace(' ', '-')}-actual.ppm")
        with session_type() as session:
            run, server, display, said_before, stopped = start(session, program, screens, keep_as)
            server.send_signal(signal.SIGKILL)
            server.wait()
            for process in stopped:
                os.kill(process.pid, signal.SIGCONT)
            status = run.wait_for_exit()
            output = run.output()
            check(status == 1, f"the {name} killed while the question waited: exit status {status}, expected 1: "
                               f"{output!r}")
            # One line for the display, however many connections found it
            # gone.
            expected = f"{said_before}biorhythm: the display went away ({display})\n"
            check(output == expected, f"the {name} killed: standard error {output!r}, expected {expected!r}")


if __name__ == "__main__":
    xsession.main(test)
