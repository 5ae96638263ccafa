"""Paste: Ctrl+V, Ctrl+Shift+V and Shift+Insert type the clipboard's first
line, the middle button the primary selection's, as keys the program reads
like typed ones (UTF-8 in code page 437, control characters left out); the
screen is the one the headless renderer leaves after the same keys.

usage: window_paste_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os
import subprocess

import xsession
from xsession import check

# How each is pasted, the selection it takes, what that holds, and the keys
# the program must get from it.
PASTES = [
    (("key", "ctrl+v"), "clipboard", "9-15-73\nthe second line is left out", r"9-15-73"),
    (("key", "ctrl+shift+v"), "clipboard", "3/15/1987\t\r\n", r"3/15/1987"),
    (("key", "shift+Insert"), "clipboard", "12\u00e925\u00e91990", r"12\x8225\x821990"),
    (("click", "2"), "primary", "1\u266a1\u25d82000", r"112000"),
]


def hold(session, selection, text):
    """Makes xclip the owner of `selection`, holding `text`; it serves it in
    the background until the X server ends or another client takes it."""
    completed = subprocess.run(["xclip", "-selection", selection, "-i"], input=text.encode(), env=session.environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=xsession.TOOL_SECONDS)
    check(completed.returncode == 0, f"xclip failed ({completed.returncode})")
    held = session.run(["xclip", "-selection", selection, "-o"]).stdout.decode()
    check(held == text, f"xclip holds {held!r}, not {text!r}")


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("paste-shots")
    with xsession.XSession() as session:
        run = xsession.WindowProgram(session, program)
        run.find_window()
        for (action, detail), selection, text, keys in PASTES:
            screen = xsession.render_shot(shot_program, shots, f"typed-{detail}", keys=keys)
            hold(session, selection, text)
            if action == "key":
                run.key(detail)
            else:
                run.focus()
                session.run(["xdotool", "mousemove", "--window", run.window, "200", "200", "click", detail])
            run.wait_for_screen(screen, f"the line pasted by {detail} ({keys})",
                                keep_as=os.path.join(keep_directory, f"paste-{detail}-actual.ppm"))
            # Esc empties the line for the next paste.
            run.key("Escape")

        # A pasted date is the program's as a typed one: Enter charts it.
        hold(session, "clipboard", "9-15-73")
        run.key("ctrl+v", "Return")
        hold(session, "clipboard", "3-15-1987\n")
        run.key("ctrl+v", "Return")
        chart = xsession.render_shot(shot_program, shots, "chart", keys=r"9-15-73\r3-15-1987\r")
        run.wait_for_screen(chart, "the chart of the pasted dates",
                            keep_as=os.path.join(keep_directory, "paste-chart-actual.ppm"))
        run.type("n")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after \"n\": {run.output()}")


if __name__ == "__main__":
    xsession.skip_without("xclip")
    xsession.main(test)
