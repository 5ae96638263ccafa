"""Closing the window through the window manager ends the program as "n"
does, with exit status 0, wherever it waits: in the line editor of the entry
screen and at the question after a chart.

usage: window_manager_close_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os

import xsession
from xsession import check, wait_until

CASES = [
    # name, keys typed before closing, key script of the same screen
    ("entry-screen", "9-1", r"9-1"),
    ("chart-question", "9-15-73\r3-15-1987\r", r"9-15-73\r3-15-1987\r"),
]


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    shots = xsession.scratch_directory("shots")
    with xsession.XSession() as session:
        for name, keys, key_script in CASES:
            screen = xsession.render_shot(shot_program, shots, name, keys=key_script)
            run = xsession.WindowProgram(session, program)
            run.find_window()
            run.type(keys)
            run.wait_for_screen(screen, f"the screen to close ({name})",
                                keep_as=os.path.join(keep_directory, f"close-{name}-actual.ppm"))
            session.run(["wmctrl", "-c", "Biorhythms"])
            status = run.wait_for_exit()
            check(status == 0, f"{name}: exit status {status} after closing the window, expected 0: "
                               f"{run.output()}")
            check(wait_until(lambda: not run.window_exists(), 5), f"{name}: the window is still there")


if __name__ == "__main__":
    xsession.main(test)
