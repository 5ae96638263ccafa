"""The keys the window keeps for itself: Ctrl+F5 (as Print Screen) saves the
screen as biorhythm-shot writes it, into $XDG_PICTURES_DIR, else the folder
user-dirs.dirs names, else ~/Pictures, else $HOME, under a name no file
holds yet, say so on standard error and in the title for a moment, and
leave the screen as it was; Ctrl+Q ends the program as closing the window does. A refused date is
named on standard error, as biorhythm-shot names it.

usage: window_keys_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os
import re
import subprocess
import time

import pictures
import xsession
from xsession import check, wait_for

NAME = re.compile(r"biorhythm-\d{4}-\d\d-\d\d-\d{6}(-\d+)?\.png")
CHART_KEYS = "9-15-73\r3-15-1987\r"
CHART_SCRIPT = r"9-15-73\r3-15-1987\r"
# The title names the file for two seconds; a wait for it to come back
# allows for a loaded machine.
TITLE_SECONDS = 60


def pngs_in(directory):
    return {name for name in os.listdir(directory) if name.endswith(".png")}


def save_and_check(run, spy, directory, key, chart, others_before):
    """Presses `key`, and checks the one new file in `directory`, the line
    on standard error and the titles; returns the file's name."""
    before = pngs_in(directory)
    output_before = run.output()
    titles_before = len(spy.titles())
    run.key(key)
    new = wait_for(lambda: pngs_in(directory) - before, f"a file from {key}", xsession.SCREEN_SECONDS, run.report)
    check(len(new) == 1, f"{key} made {sorted(new)}")
    (name,) = new
    check(NAME.fullmatch(name), f"{key} saved as {name}")
    saved = pictures.read_indexed_png(os.path.join(directory, name))
    check(saved.same_as(chart), f"{name} is not the screen biorhythm-shot writes")
    for other, content in others_before.items():
        with open(os.path.join(directory, other), "rb") as stream:
            check(stream.read() == content, f"{key} changed {other}")

    # The current directory is named as the program finds it, links resolved.
    lines = {f"biorhythm: saved the screen as {os.path.join(place, name)}\n"
             for place in (directory, os.path.realpath(directory))}
    wait_for(lambda: any(line in run.output()[len(output_before):] for line in lines), f"the line naming {name}",
             xsession.SCREEN_SECONDS, lambda: f"standard error: {run.output()[len(output_before):]!r}")
    wait_for(lambda: f"Saved {name}" in spy.titles()[titles_before:], f"the title naming {name}", TITLE_SECONDS,
             lambda: f"titles: {spy.titles()}")
    wait_for(lambda: spy.titles()[-1] == "Biorhythms", "the title back", TITLE_SECONDS,
             lambda: f"titles: {spy.titles()}")
    return name


def test(arguments):
    program, shot_program, keep_directory = arguments
    os.makedirs(keep_directory, exist_ok=True)
    xsession.skip_without("xprop")
    shots = xsession.scratch_directory("shots")
    chart = xsession.render_shot(shot_program, shots, "chart", keys=CHART_SCRIPT)
    keep = os.path.join(keep_directory, "window-keys-actual.ppm")

    with xsession.XSession() as session:
        # A pictures directory of one's own, where the names of the next
        # moments are taken already: the key must count on past them and
        # leave them as they are.
        chosen = os.path.join(session.work, "chosen-pictures")
        os.makedirs(chosen)
        now = time.time()
        taken = {}
        for second in range(-5, 120):
            name = time.strftime("biorhythm-%Y-%m-%d-%H%M%S.png", time.localtime(now + second))
            taken[name] = f"someone else's {name}".encode()
            with open(os.path.join(chosen, name), "wb") as stream:
                stream.write(taken[name])

        # A new file an earlier run left there when it was killed (its
        # process has ended), and one a running program is writing.
        ended = subprocess.run(["sh", "-c", "echo $$"], capture_output=True, text=True, check=True).stdout.strip()
        abandoned = os.path.join(chosen, f".biorhythm-{ended}-aB3dE9.tmp")
        writing = os.path.join(chosen, f".biorhythm-{os.getpid()}-aB3dE9.tmp")
        for name in (abandoned, writing):
            with open(name, "wb") as stream:
                stream.write(b"half a picture")

        run = xsession.WindowProgram(session, program, extra_environment={"XDG_PICTURES_DIR": chosen})
        spy = xsession.TitleSpy(session, run.find_window())
        run.type(CHART_KEYS)
        run.wait_for_screen(chart, "the chart", keep_as=keep)
        first = save_and_check(run, spy, chosen, "ctrl+F5", chart, taken)
        check(not os.path.exists(abandoned) and os.path.exists(writing),
              f"after Ctrl+F5 the abandoned file is {'gone' if not os.path.exists(abandoned) else 'still there'}, "
              f"the one being written {'kept' if os.path.exists(writing) else 'removed'}")
        check(first.endswith("-2.png"), f"Ctrl+F5 saved as {first}, expected the next free name of a taken one")
        # Print Screen is left out: window managers (this one too) take it
        # for themselves, so it reaches the window only where none does.
        second = save_and_check(run, spy, chosen, "ctrl+F5", chart, taken)
        check(second != first, "the second picture took the name of the first")
        # Neither key reached the program: a wrong key at the question would
        # have printed it again in another colour.
        run.wait_for_screen(chart, "the chart still", keep_as=keep)
        run.key("ctrl+q")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after Ctrl+Q, expected 0: {run.output()}")

        # No pictures directory: the home folder (never the current one),
        # until ~/Pictures is there, and the folder user-dirs.dirs names
        # before that. On the way, a refused date is named on standard error.
        run = xsession.WindowProgram(session, program)
        spy = xsession.TitleSpy(session, run.find_window())
        run.type("9-15-73\r2 30 1987\r")
        refused = 'biorhythm: cannot chart "2 30 1987": February 1987 has 28 days\n'
        wait_for(lambda: refused in run.output(), "the line naming the refused date", xsession.SCREEN_SECONDS,
                 lambda: f"standard error: {run.output()!r}")
        run.type(CHART_KEYS)
        run.wait_for_screen(chart, "the chart", keep_as=keep)
        home = session.environment["HOME"]
        save_and_check(run, spy, home, "ctrl+F5", chart, {})
        check(not pngs_in(run.directory), "a screenshot went into the current directory")
        home_pictures = os.path.join(home, "Pictures")
        os.makedirs(home_pictures)
        save_and_check(run, spy, home_pictures, "ctrl+F5", chart, {})
        desktop_pictures = os.path.join(home, "Bilder")
        os.makedirs(desktop_pictures)
        config = session.environment["XDG_CONFIG_HOME"]
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "user-dirs.dirs"), "w") as stream:
            stream.write('# As xdg-user-dirs-update writes it\nXDG_PICTURES_DIR="$HOME/Bilder"\n')
        save_and_check(run, spy, desktop_pictures, "ctrl+F5", chart, {})
        run.key("ctrl+q")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after Ctrl+Q, expected 0: {run.output()}")


if __name__ == "__main__":
    xsession.main(test)
