"""The AppStream metadata: valid for appstreamcli (offline), and in step with
the rest of the project: the newest release is this version, the launchable
is the desktop entry that is installed, the binaries it provides are the two
programs, and the screenshot is the size of the program's screen.

usage: metainfo_test.py METAINFO DESKTOP_ENTRY VERSION
"""

import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from checklist import fail, failures, finish

SKIPPED = 77
SCREEN = ("640", "350")


def main():
    metainfo, desktop_entry, version = sys.argv[1:]
    component = ElementTree.parse(metainfo).getroot()

    identifier = component.findtext("id")
    if os.path.basename(metainfo) != f"{identifier}.metainfo.xml":
        fail(f"{os.path.basename(metainfo)} does not carry the component id {identifier!r}")

    releases = [release.get("version") for release in component.findall("releases/release")]
    if not releases or releases[0] != version:
        fail(f"the newest release is {releases[:1]}, expected {version}")

    launchables = [launchable.text for launchable in component.findall("launchable[@type='desktop-id']")]
    if launchables != [os.path.basename(desktop_entry)]:
        fail(f"the launchable is {launchables}, expected {os.path.basename(desktop_entry)}")

    binaries = sorted(binary.text for binary in component.findall("provides/binary"))
    if binaries != ["biorhythm", "biorhythm-shot"]:
        fail(f"the provided binaries are {binaries}")

    images = component.findall("screenshots/screenshot/image")
    if not images or any((image.get("width"), image.get("height")) != SCREEN for image in images):
        fail(f"the screenshot images are not {SCREEN[0]} x {SCREEN[1]}: {[image.attrib for image in images]}")

    if shutil.which("appstreamcli") is None:
        print("skipped: appstreamcli is not installed")
        sys.exit(SKIPPED if not failures else 1)
    validated = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", "--no-color", metainfo],
                               stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
    print(validated.stdout, end="")
    if validated.returncode != 0:
        fail(f"appstreamcli validate ended with status {validated.returncode}: {validated.stderr.strip()}")

    finish()


if __name__ == "__main__":
    main()
