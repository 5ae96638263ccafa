"""`cpack -G DEB` in the build directory, and the package it makes: its
name, its control fields (a dependency for every shared library the programs
need, found by dpkg-shlibdeps), its exact file list with Debian's owners and
modes, manual pages and change log compressed as Debian wants, the licence
texts of LICENSE in the copyright file, programs that run from it, and no
lintian error or warning.

usage: package_test.py CPACK BUILD_DIRECTORY SOURCE_DIRECTORY VERSION
"""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

from checklist import fail, finish

SKIPPED = 77
METAINFO = "org.example.biorhythm.metainfo.xml"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
PROGRAMS = ("biorhythm", "biorhythm-shot")
EXPECTED_FILES = {
    *(f"usr/bin/{program}" for program in PROGRAMS),
    *(f"usr/share/man/man1/{program}.1.gz" for program in PROGRAMS),
    "usr/share/applications/biorhythm.desktop",
    *(f"usr/share/icons/hicolor/{size}x{size}/apps/biorhythm.png" for size in ICON_SIZES),
    "usr/share/icons/hicolor/scalable/apps/biorhythm.svg",
    "usr/share/doc/biorhythm/copyright",
    "usr/share/doc/biorhythm/changelog.gz",
    f"usr/share/metainfo/{METAINFO}",
}
# gzip's header: flags at byte 3 (0x08: a file name follows), the time at 4
# to 7, and 2 at byte 8 for the slowest, smallest compression (-9).
GZIP_NAME_FLAG = 0x08
GZIP_BEST = 2


def run(command, **options):
    return subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=300, **options)


def control_fields(package):
    shown = run(["dpkg-deb", "-f", package])
    fields = {}
    name = None
    for line in shown.stdout.splitlines():
        if line.startswith(" ") and name:
            fields[name] += "\n" + line
        elif ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


def dependency_names(depends):
    # "libc6 (>= 2.36), libsdl2-2.0-0 (>= 2.0.12) | other" -> every name.
    return {re.sub(r"[\s(:].*", "", alternative.strip())
            for clause in depends.split(",") for alternative in clause.split("|") if alternative.strip()}


def packages_of_needed_libraries(program):
    """The Debian package of each shared library program names as needed
    (those libraries' own needs are theirs to declare)."""
    dynamic = run(["readelf", "--dynamic", "--wide", program])
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", dynamic.stdout)
    paths = {}
    for line in run(["ldd", program]).stdout.splitlines():
        # "libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x...)", and the
        # loader by its path alone: "/lib64/ld-linux-x86-64.so.2 (0x...)".
        found = re.match(r"\s*(\S+) => (/\S+)", line) or re.match(r"\s*((/\S+))", line)
        if found:
            paths[os.path.basename(found.group(1))] = found.group(2)
    if not needed:
        fail(f"readelf found no needed library in {program}: {dynamic.stderr.strip()}")
    owners = {}
    for soname in needed:
        path = paths.get(soname)
        if path is None:
            owners[soname] = None
            continue
        owner = run(["dpkg", "-S", os.path.realpath(path)])
        if owner.returncode != 0:
            owner = run(["dpkg", "-S", path])
        owners[soname] = owner.stdout.split(":", 1)[0].strip() if owner.returncode == 0 else None
    return owners


def check_control(package, version, architecture, extracted):
    # dpkg-deb -I lists the members of the control archive: md5sums lets
    # dpkg --verify check the installed files.
    members = re.findall(r"^\s+\d+ bytes,\s+\d+ lines\s+(\S+)", run(["dpkg-deb", "-I", package]).stdout, re.MULTILINE)
    if sorted(members) != ["control", "md5sums"]:
        fail(f"the control archive holds {members}, expected control and md5sums")
    fields = control_fields(package)
    expected = {"Package": "biorhythm", "Version": version, "Architecture": architecture,
                "Section": "misc", "Priority": "optional"}
    for name, value in expected.items():
        if fields.get(name) != value:
            fail(f"control field {name} is {fields.get(name)!r}, expected {value!r}")
    if not re.fullmatch(r".+ <[^@\s]+@[^@\s]+>", fields.get("Maintainer", "")):
        fail(f"Maintainer {fields.get('Maintainer')!r} is not a name and an address")
    if "\n" not in fields.get("Description", ""):
        fail("the Description has no long description")

    # The window's frame on Wayland compositors that leave it to the program.
    if "libdecor-0-plugin-1-cairo" not in dependency_names(fields.get("Recommends", "")):
        fail(f"Recommends leaves out libdecor's plugin: {fields.get('Recommends')!r}")

    depends = dependency_names(fields.get("Depends", ""))
    if any(name.endswith("-dev") for name in depends):
        fail(f"Depends names a development package: {fields.get('Depends')}")
    for program in PROGRAMS:
        for soname, owner in packages_of_needed_libraries(os.path.join(extracted, "usr/bin", program)).items():
            if owner is None:
                fail(f"{program} needs {soname}, which no installed package holds")
            elif owner not in depends:
                fail(f"{program} needs {soname} of {owner}, which Depends leaves out: {fields.get('Depends')}")


def check_contents(package):
    listed = run(["dpkg-deb", "-c", package])
    files = set()
    for line in listed.stdout.splitlines():
        # drwxr-xr-x root/root 0 2026-12-22 07:12 ./usr/bin/
        mode, owner, _size, _day, _time, path = line.split(None, 5)
        path = path.removeprefix("./")
        if owner != "root/root":
            fail(f"{path} is owned by {owner}")
        if not path.startswith("usr/"):
            fail(f"{path} is outside /usr")
        if mode.startswith("d"):
            wanted = "drwxr-xr-x"
        else:
            files.add(path)
            wanted = "-rwxr-xr-x" if path.startswith("usr/bin/") else "-rw-r--r--"
        if mode != wanted:
            fail(f"{path} has mode {mode}, expected {wanted}")
    for path in sorted(EXPECTED_FILES - files):
        fail(f"the package lacks {path}")
    for path in sorted(files - EXPECTED_FILES):
        fail(f"the package holds {path}, which it should not")


def check_compressed(extracted, version):
    for path in sorted(path for path in EXPECTED_FILES if path.endswith(".gz")):
        with open(os.path.join(extracted, path), "rb") as stream:
            header = stream.read(10)
        if header[3] & GZIP_NAME_FLAG or header[4:8] != b"\0\0\0\0" or header[8] != GZIP_BEST:
            fail(f"{path} is not compressed as gzip -9n does: header {header.hex()}")
    for program in PROGRAMS:
        with gzip.open(os.path.join(extracted, f"usr/share/man/man1/{program}.1.gz"), "rt") as stream:
            title = stream.readline()
        if not title.startswith(f".TH {program.upper()} 1 ") or version not in title:
            fail(f"{program}.1.gz has the title line {title!r}")
    with tempfile.NamedTemporaryFile("wb") as changelog:
        with gzip.open(os.path.join(extracted, "usr/share/doc/biorhythm/changelog.gz")) as stream:
            changelog.write(stream.read())
        changelog.flush()
        parsed = run(["dpkg-parsechangelog", "-l", changelog.name, "-S", "Version"])
        if parsed.returncode != 0 or parsed.stdout.strip() != version:
            fail(f"the change log's newest entry is {parsed.stdout.strip()!r} {parsed.stderr.strip()}, "
                 f"expected {version}")


def words(text):
    return " ".join(text.split())


def check_copyright(extracted, source_directory):
    with open(os.path.join(extracted, "usr/share/doc/biorhythm/copyright"), encoding="utf-8") as stream:
        copyright_text = stream.read()
    with open(os.path.join(source_directory, "LICENSE"), encoding="utf-8") as stream:
        licence = stream.read()
    if not copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"):
        fail("the copyright file is not in Debian's machine-readable format")
    # Each "License: NAME" paragraph with its text: lines after the first
    # start with a blank, and " ." stands for an empty line.
    texts = {}
    for paragraph in copyright_text.split("\n\n"):
        lines = paragraph.split("\n")
        if lines[0].startswith("License: ") and len(lines) > 1:
            texts[lines[0].removeprefix("License: ")] = "\n".join(
                "" if line == " ." else line.removeprefix(" ") for line in lines[1:])
    for name, marker in (("Expat", "Permission is hereby granted"), ("OFL-1.1", "SIL OPEN FONT LICENSE Version 1.1")):
        text = texts.get(name)
        if not text or not text.startswith(marker):
            fail(f"the copyright file has no {name} licence text")
        elif words(text) not in words(licence):
            fail(f"the {name} text of the copyright file differs from the one in LICENSE")
    for holder in ("Copyright (c) 2010-2014 Dimitar Toshkov Zhekov", 'Reserved Font Name "Terminus Font"'):
        if words(holder) not in words(licence):
            fail(f"LICENSE lacks {holder!r}")
    if "Dimitar Toshkov Zhekov" not in copyright_text:
        fail("the copyright file lacks the Terminus Font copyright")


def check_programs_run(extracted, version):
    for program in PROGRAMS:
        ran = run([os.path.join(extracted, "usr/bin", program), "--version"])
        if ran.returncode != 0 or ran.stdout != f"{program} {version}\n":
            fail(f"the packaged {program} --version gave {ran.returncode}: {ran.stdout!r}")


def check_lintian(package):
    checked = run(["lintian", "--display-info", "--pedantic", package])
    findings = [line for line in checked.stdout.splitlines() if re.match(r"[EW]: ", line)]
    for line in findings:
        fail("lintian: " + line)
    # Status 2 for an error, which the lines above name; anything else is
    # lintian failing to run.
    if checked.returncode not in (0, 2) or (checked.returncode == 2 and not findings):
        fail(f"lintian ended with status {checked.returncode}: {checked.stderr.strip()}")
    print(checked.stdout, end="")


def main():
    cpack, build_directory, source_directory, version = sys.argv[1:]
    tools = ("dpkg-deb", "dpkg-shlibdeps", "dpkg-parsechangelog", "file", "lintian", "readelf")
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        sys.exit(SKIPPED)
    architecture = run(["dpkg", "--print-architecture"]).stdout.strip()

    with tempfile.TemporaryDirectory() as directory:
        output = os.path.join(directory, "out")
        made = run([cpack, "-G", "DEB", "-B", output], cwd=build_directory)
        if made.returncode != 0:
            fail(f"cpack failed: {made.stdout}{made.stderr}")
            sys.exit(1)
        packages = sorted(name for name in os.listdir(output) if name.endswith(".deb"))
        if packages != [f"biorhythm_{version}_{architecture}.deb"]:
            fail(f"cpack made {packages}, expected biorhythm_{version}_{architecture}.deb")
            sys.exit(1)
        package = os.path.join(output, packages[0])
        print(f"{packages[0]}: {os.path.getsize(package)} bytes")

        extracted = os.path.join(directory, "root")
        unpacked = run(["dpkg-deb", "-x", package, extracted])
        if unpacked.returncode != 0:
            fail("dpkg-deb -x failed: " + unpacked.stderr)
            sys.exit(1)

        check_contents(package)
        check_control(package, version, architecture, extracted)
        check_compressed(extracted, version)
        check_copyright(extracted, source_directory)
        check_programs_run(extracted, version)
        check_lintian(package)

    finish()


if __name__ == "__main__":
    main()
