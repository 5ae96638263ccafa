"""Paste: Ctrl+V, Ctrl+Shift+V and Shift+Insert type the clipboard's first
line, the middle button the primary selection's, as keys the program reads
like typed ones (UTF-8 in code page 437, control characters left out); the
screen is the one the headless renderer leaves after the same keys. A
clipboard of any size types its first line's first 80 keys, and again at
the next paste; an owner that does not answer gets the paste called off
with a word on standard error, and keeps the clipboard. The same on
Wayland, in weston nested in Xvfb as tests/e2e/wayland_test.py runs it,
with wl-copy holding the text.

usage: window_paste_test.py BIORHYTHM BIORHYTHM_SHOT KEEP_DIRECTORY
"""

import os
import signal
import subprocess

import pictures
import wayland_test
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

# Clipboards too large for one X property (xclip sends them in pieces, by
# INCR): what each holds, and the keys a paste must type.
TEN_MEGABYTES = 10 * 1024 * 1024
LARGE_PASTES = [
    ("a 10 MB line", "12-25-1990" + "7" * TEN_MEGABYTES, "12-25-1990" + "7" * 70),
    ("a short line before 10 MB", "3-15-1987\n" + "x" * TEN_MEGABYTES, "3-15-1987"),
]


# Clipboards offered in one form only (xclip -target): the form, the bytes
# held, and the keys a paste must type. Latin-1 (STRING) is what older
# programs offer.
ONE_FORM_PASTES = [
    ("STRING", "12\u00e925\u00e91990".encode("latin-1"), r"12\x8225\x821990"),
    ("UTF8_STRING", "3\u00b715\u00b71987".encode(), r"3\xfa15\xfa1987"),
]


class Owner:
    """xclip in the foreground as the owner of the clipboard, holding
    `data` in the form `target`: a process of the test's own, to be
    stopped and continued."""

    def __init__(self, session, data, target="UTF8_STRING"):
        self.process = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-target", target, "-i"],
                                        stdin=subprocess.PIPE, env=session.environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        session.processes.append(self.process)
        self.process.stdin.write(data)
        self.process.stdin.close()

        def probe():
            check(self.process.poll() is None, f"xclip ended ({self.process.returncode}) before holding the text")
            held = session.run(["xclip", "-selection", "clipboard", "-target", target, "-o"], check_status=False)
            return held.returncode == 0 and held.stdout == data
        xsession.wait_for(probe, "xclip holding the clipboard", xsession.TOOL_SECONDS, session.report)


def hold(session, selection, text):
    """Makes xclip the owner of `selection`, holding `text`; it serves it in
    the background until the X server ends or another client takes it."""
    completed = subprocess.run(["xclip", "-selection", selection, "-i"], input=text.encode(), env=session.environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=xsession.TOOL_SECONDS)
    check(completed.returncode == 0, f"xclip failed ({completed.returncode})")
    # The xclip that returned has left a child of its own to take the
    # selection, which it may not have done yet: until then the owner before
    # answers.
    last = {}

    def probe():
        last["held"] = session.run(["xclip", "-selection", selection, "-o"], check_status=False).stdout.decode()
        return last["held"] == text

    xsession.wait_for(probe, f"xclip holding {text!r} as the {selection}", xsession.TOOL_SECONDS,
                      lambda: f"xclip holds {last.get('held')!r}")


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

        large_pastes(session, program, shot_program, shots, keep_directory)
        one_form_pastes(session, program, shot_program, shots, keep_directory)
        owner_that_does_not_answer(session, program, shot_program, shots, keep_directory)
        nothing_a_paste_types(session, program, shot_program, shots, keep_directory)

    with wayland_test.WestonSession() as session:
        wayland_pastes(session, program, shot_program, shots, keep_directory)


def large_pastes(session, program, shot_program, shots, keep_directory):
    """Each large clipboard types its first line's first 80 keys, and so
    does the next paste of it: the owner still serves once the first paste
    is done."""
    run = xsession.WindowProgram(session, program)
    run.find_window()
    for description, text, keys in LARGE_PASTES:
        screen = xsession.render_shot(shot_program, shots, f"large-{len(keys)}", keys=keys)
        hold(session, "clipboard", text)
        for attempt in ("first", "second"):
            run.key("ctrl+v")
            run.wait_for_screen(screen, f"{description} pasted, the {attempt} time ({keys[:12]}...)",
                                keep_as=os.path.join(keep_directory, f"paste-large-{attempt}-actual.ppm"))
            run.key("Escape")
    run.key("ctrl+q")
    status = run.wait_for_exit()
    check(status == 0, f"exit status {status} after the large pastes: {run.output()}")


def one_form_pastes(session, program, shot_program, shots, keep_directory):
    """A clipboard offered only as Latin-1, or only as UTF-8, is pasted."""
    run = xsession.WindowProgram(session, program)
    run.find_window()
    for target, data, keys in ONE_FORM_PASTES:
        screen = xsession.render_shot(shot_program, shots, f"form-{target}", keys=keys)
        owner = Owner(session, data, target)
        run.key("ctrl+v")
        run.wait_for_screen(screen, f"the clipboard offered as {target} pasted ({keys})",
                            keep_as=os.path.join(keep_directory, f"paste-{target}-actual.ppm"))
        run.key("Escape")
        owner.process.terminate()
        owner.process.wait(timeout=xsession.EXIT_SECONDS)
    run.key("ctrl+q")
    status = run.wait_for_exit()
    check(status == 0, f"exit status {status} after the pastes of one form: {run.output()}")


def owner_that_does_not_answer(session, program, shot_program, shots, keep_directory):
    """A paste from a stopped owner is called off and said so; the owner,
    continued, still holds the clipboard and the next paste types it."""
    run = xsession.WindowProgram(session, program)
    run.find_window()
    owner = Owner(session, b"9-15-73")
    os.kill(owner.process.pid, signal.SIGSTOP)
    try:
        run.key("ctrl+v")
        xsession.wait_for(lambda: "did not answer" in run.output(), "the word that the owner did not answer",
                          xsession.SCREEN_SECONDS, run.report)
        # The program goes on while the owner is stopped: typed keys show.
        typed = xsession.render_shot(shot_program, shots, "typed-while-stopped", keys="12")
        run.type("12")
        run.wait_for_screen(typed, "keys typed while the owner is stopped",
                            keep_as=os.path.join(keep_directory, "paste-stopped-actual.ppm"))
        run.key("Escape")
    finally:
        os.kill(owner.process.pid, signal.SIGCONT)
    # xclip answers in turn: once it answers this, it has answered the
    # program's request, whose requestor must still be there for it.
    held = session.run(["xclip", "-selection", "clipboard", "-o"], check_status=False)
    check(held.stdout == b"9-15-73", f"xclip, continued, answers {held.stdout!r} ({held.returncode})")
    pasted = xsession.render_shot(shot_program, shots, "pasted-after-stop", keys="9-15-73")
    run.key("ctrl+v")
    run.wait_for_screen(pasted, "the clipboard pasted once its owner goes on",
                        keep_as=os.path.join(keep_directory, "paste-continued-actual.ppm"))
    check(owner.process.poll() is None, f"xclip, the clipboard's owner, ended ({owner.process.returncode})")
    run.key("ctrl+q")
    status = run.wait_for_exit()
    check(status == 0, f"exit status {status} after the stopped owner: {run.output()}")


def peak_memory_bytes(process):
    with open(f"/proc/{process.pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise xsession.TestFailure(f"no VmHWM in /proc/{process.pid}/status")


def nothing_a_paste_types(session, program, shot_program, shots, keep_directory):
    """20 MB of NULs, none of which a paste types, pass through the window
    without being kept: what a paste keeps is its keys, however much the
    owner sends (an owner that never stops sending would otherwise take all
    memory). The next paste types its text."""
    run = xsession.WindowProgram(session, program)
    run.find_window()
    size = 20 * 1024 * 1024
    before = peak_memory_bytes(run.process)
    owner = subprocess.Popen(["xclip", "-quiet", "-loops", "1", "-selection", "clipboard", "-i"],
                             stdin=subprocess.PIPE, env=session.environment, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    session.processes.append(owner)
    owner.stdin.write(b"\0" * size)
    owner.stdin.close()
    xsession.wait_for(lambda: session.run(["xclip", "-selection", "clipboard", "-o", "-target", "TARGETS"],
                                          check_status=False).returncode == 0,
                      "xclip holding the NULs", xsession.TOOL_SECONDS, session.report)
    run.key("ctrl+v")
    # Once it has sent the whole text, xclip ends.
    owner.wait(timeout=120)
    # Under AddressSanitizer freed memory is held back from reuse, so the
    # peak counts every piece ever read: the figure is the sanitizer's.
    if "ASAN_OPTIONS" not in os.environ:
        grown = peak_memory_bytes(run.process) - before
        check(grown < size, f"the window grew by {grown} bytes reading {size} bytes that paste nothing")
    hold(session, "clipboard", "9-15-73")
    run.key("ctrl+v")
    run.wait_for_screen(xsession.render_shot(shot_program, shots, "pasted-after-nuls", keys="9-15-73"),
                        "the clipboard pasted after 20 MB of NULs",
                        keep_as=os.path.join(keep_directory, "paste-after-nuls-actual.ppm"))
    run.key("ctrl+q")
    status = run.wait_for_exit()
    check(status == 0, f"exit status {status} after the NULs: {run.output()}")


class WaylandOwner:
    """wl-copy in the foreground as the owner of weston's clipboard,
    holding `text`."""

    def __init__(self, session, environment, text):
        self.process = subprocess.Popen(["wl-copy", "--foreground"], stdin=subprocess.PIPE, env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session.processes.append(self.process)
        self.process.stdin.write(text.encode())
        self.process.stdin.close()

        def probe():
            check(self.process.poll() is None, f"wl-copy ended ({self.process.returncode}) before holding the text")
            held = subprocess.run(["wl-paste", "--no-newline"], env=environment, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=xsession.TOOL_SECONDS)
            return held.returncode == 0 and held.stdout == text.encode()
        xsession.wait_for(probe, "wl-copy holding the clipboard", xsession.TOOL_SECONDS, session.report)

    def end(self):
        self.process.terminate()
        self.process.wait(timeout=xsession.EXIT_SECONDS)


def wayland_pastes(session, program, shot_program, shots, keep_directory):
    """On Wayland a 10 MB clipboard types its first 80 keys, twice; a
    stopped owner gets the paste called off and said so, and once
    continued it still holds the clipboard."""
    environment = session.wayland_environment()
    run = wayland_test.WaylandProgram(session, program, environment)
    entry = xsession.render_shot(shot_program, shots, "wayland-entry")
    _, bounds = run.wait_for_screen(entry, "the entry screen", os.path.join(keep_directory, "paste-wl-entry.ppm"))

    def paste(screen, description):
        # wl-copy and wl-paste each take the keyboard for a moment; a click
        # gives it back to the window, which is then offered the clipboard.
        x, y, width, height = bounds
        run.keys("mousemove", str(x + width // 2), str(y + height // 2), "click", "1",
                 "mousemove", *map(str, session.pointer_place))
        run.keys("key", "ctrl+v")
        if screen is not None:
            run.wait_for_screen(screen, description, os.path.join(keep_directory, "paste-wl-actual.ppm"))
            run.keys("key", "Escape")

    def paste_until_typed(screen, description):
        # SDL reads a Wayland clipboard itself and gives up when the owner
        # sends nothing for 14 ms, which wl-copy, writing 10 MB or just
        # continued on a loaded machine, may do: the program then says so, and a paste again
        # types the text. Either way the paste must end in one or the other.
        for _ in range(3):
            refusals = run.output().count("did not answer")
            paste(None, "")

            def typed_or_said():
                whole = session.capture()
                bounds = wayland_test.black_bounds(whole)
                if bounds is not None and pictures.compare(wayland_test.crop(whole, bounds), screen,
                                                           first_fault_only=True).matches:
                    return "typed"
                return "said" if run.output().count("did not answer") > refusals else None

            outcome = xsession.wait_for(typed_or_said, f"{description}, or the word that it was called off",
                                        xsession.SCREEN_SECONDS, run.report)
            if outcome == "typed":
                run.keys("key", "Escape")
                return
            xsession.note("the owner was too slow for SDL's clipboard reader; pasted again")
        raise xsession.TestFailure(f"{description}: called off three times. {run.report()}")

    text, keys = LARGE_PASTES[0][1:]
    large = xsession.render_shot(shot_program, shots, "wayland-large", keys=keys)
    owner = WaylandOwner(session, environment, text)
    for attempt in ("first", "second"):
        paste_until_typed(large, f"a 10 MB line pasted on Wayland, the {attempt} time")
    owner.end()

    owner = WaylandOwner(session, environment, "9-15-73")
    os.kill(owner.process.pid, signal.SIGSTOP)
    # A large paste above that SDL's reader called off has said "did not
    # answer" already: only a word said after this paste is about this owner.
    refusals = run.output().count("did not answer")
    try:
        paste(None, "")
        xsession.wait_for(lambda: run.output().count("did not answer") > refusals,
                          "the word that the owner did not answer", xsession.SCREEN_SECONDS, run.report)
    finally:
        os.kill(owner.process.pid, signal.SIGCONT)
    paste_until_typed(xsession.render_shot(shot_program, shots, "wayland-after-stop", keys="9-15-73"),
                      "the clipboard pasted on Wayland once its owner goes on")
    check(owner.process.poll() is None, f"wl-copy, the clipboard's owner, ended ({owner.process.returncode})")
    owner.end()
    run.keys("key", "ctrl+q")
    status = run.wait_for_exit()
    check(status == 0, f"exit status {status} after the pastes on Wayland: {run.output()}")


if __name__ == "__main__":
    xsession.skip_without("xclip", "weston", "wl-copy", "wl-paste")
    xsession.main(test)
