"""The minimal SDL2 program that bench/measure.py measures the window's start
against pays what the window program pays: started as root and as a
normal user, each in a home of its own, both leave the same Compose cache
behind: none as root (libX11 never reads root's caches), and the same
folder and file as a normal user, whose parsed Compose table both map from
there on later starts.

usage: window_floor_test.py BIORHYTHM MINIMAL_WINDOW
"""

import os
import subprocess
import tempfile

import xsession
from xsession import check

NORMAL_USER_ID = 65534
# (who, user id or None for whoever runs the test, whether a cache is kept)
ACCOUNTS = (("root", None, False), ("a normal user", NORMAL_USER_ID, True))
START_SECONDS = 20


def accounts():
    if os.geteuid() == 0:
        return ACCOUNTS
    print("note: not root, so run as this user only")
    return (("this user", None, True),)


def cache_files(home):
    """Every file under the home's cache folder, relative to the home."""
    found = []
    for folder, _, files in os.walk(os.path.join(home, ".cache")):
        found += [os.path.relpath(os.path.join(folder, name), home) for name in files]
    return sorted(found)


def viewable_window_of(session, pid):
    found = session.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check_status=False)
    return found.stdout.split()


def started(session, work, command, user_id, keeps_cache):
    """Starts command as the account in a fresh home, waits until its window
    is up (and, where a cache is kept, its Compose cache written), and
    gives the cache files it left."""
    home = tempfile.mkdtemp(prefix="home-", dir=work)
    options = {}
    if user_id is not None:
        os.chown(home, user_id, user_id)
        options = {"user": user_id, "group": user_id, "extra_groups": []}
    environment = {key: value for key, value in session.environment.items() if key != "XCOMPOSECACHE"}
    environment.update(HOME=home, XDG_CACHE_HOME=os.path.join(home, ".cache"),
                       XDG_CONFIG_HOME=os.path.join(home, ".config"))
    process = subprocess.Popen(command, cwd=home, env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options)
    session.processes.append(process)
    try:
        def ready():
            check(process.poll() is None, f"{command[0]} ended ({process.returncode}) before its window showed")
            return viewable_window_of(session, process.pid) and (not keeps_cache or cache_files(home))
        waited_for = f"{os.path.basename(command[0])}'s window" + (" and Compose cache" if keeps_cache else "")
        xsession.wait_for(ready, waited_for, START_SECONDS, session.report)
        return cache_files(home)
    finally:
        process.kill()
        process.wait()


def test(arguments):
    program, minimal = arguments
    with xsession.XSession() as session:
        # The account must reach the programs and its home.
        work = tempfile.mkdtemp(prefix="floor-", dir=session.work)
        os.chmod(session.work, 0o755)
        os.chmod(work, 0o755)
        for who, user_id, keeps_cache in accounts():
            program_cache = started(session, work, [program, "9-15-73"], user_id, keeps_cache)
            minimal_cache = started(session, work, [minimal, "640", "480"], user_id, keeps_cache)
            check(bool(program_cache) == keeps_cache,
                  f"as {who}, the window program left the cache files {program_cache}")
            check(minimal_cache == program_cache,
                  f"as {who}, the minimal program left the cache files {minimal_cache}, "
                  f"the window program {program_cache}")


if __name__ == "__main__":
    xsession.main(test)
