"""`cmake --install` into an empty prefix, after a build of the two programs
alone as ./run makes it: both programs in bin/ and runnable from there,
biorhythm-shot needing no shared library but the C and C++ libraries, a compressed manual page for each that groff renders
without a warning, the desktop entry, the icon in each size, of that size,
the licence and change log, and the AppStream metadata.

usage: install_test.py BUILD_DIRECTORY SOURCE_DIRECTORY VERSION
"""

import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

from checklist import fail, finish

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
METAINFO = "org.example.biorhythm.metainfo.xml"
# What the install rules take from the build tree besides the programs.
GENERATED_DOCUMENTS = ("share/man/biorhythm.1.gz", "share/man/biorhythm-shot.1.gz", "share/doc/changelog.gz")
# The shared libraries biorhythm-shot may name as needed: the C library with
# its loader, and the C++ run-time libraries. Any other (libm, libpng, zlib)
# is a library more for the loader to map in a run of a millisecond.
SHOT_LIBRARIES = re.compile(r"libc\.so\.6|ld-linux[-\w]*\.so\.\d+|libstdc\+\+\.so\.6|libgcc_s\.so\.1")


def png_size(path):
    with open(path, "rb") as stream:
        header = stream.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def desktop_entry(path):
    entries = {}
    with open(path, encoding="utf-8") as stream:
        lines = [line.rstrip("\n") for line in stream]
    if not lines or lines[0] != "[Desktop Entry]":
        fail(f"{path} does not start with [Desktop Entry]")
    for line in lines[1:]:
        if line and not line.startswith("#") and "=" in line:
            key, value = line.split("=", 1)
            entries[key] = value
    return entries


def check_manual_page(source, name):
    if shutil.which("groff") is None:
        print(f"note: groff is not installed; {name} was not rendered")
        return
    rendered = subprocess.run(["groff", "-man", "-Tutf8", "-ww"], input=source, capture_output=True, timeout=30)
    if rendered.returncode != 0 or rendered.stderr:
        fail(f"groff on {name}: status {rendered.returncode}, warnings: "
             f"{rendered.stderr.decode(errors='replace')}")
    text = rendered.stdout.decode(errors="replace")
    # groff marks bold by overstriking; take the plain letters.
    plain = "".join(character for index, character in enumerate(text)
                    if character != "\b" and (index + 1 >= len(text) or text[index + 1] != "\b"))
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS"):
        if f"\n{section}\n" not in plain:
            fail(f"{name} has no {section} section")


def check_programs_build_makes_documents(build_directory, source_directory):
    """./run builds the two programs alone (scripts/build --programs); each
    generated document the install rules name must come with them, for
    each one missing in turn."""
    for document in GENERATED_DOCUMENTS:
        path = os.path.join(build_directory, document)
        if os.path.exists(path):
            os.remove(path)
        built = subprocess.run([os.path.join(source_directory, "scripts", "build"), "--programs"],
                               env=dict(os.environ, BUILD_DIR=build_directory), stdin=subprocess.DEVNULL,
                               capture_output=True, text=True, timeout=600)
        if built.returncode != 0:
            fail(f"scripts/build --programs failed: {built.stdout[-2000:]}{built.stderr[-2000:]}")
        elif not os.path.isfile(path):
            fail(f"a build of the programs alone, as ./run makes, leaves out {document}, "
                 "which cmake --install and cpack need")


def needed_libraries(program):
    dynamic = subprocess.run(["readelf", "--dynamic", "--wide", program], capture_output=True, text=True,
                             timeout=30)
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", dynamic.stdout)


def check_shot_libraries(prefix):
    unchecked = os.environ.get("BIORHYTHM_SHOT_LIBRARIES_UNCHECKED")
    if unchecked:
        print(f"note: {unchecked}; biorhythm-shot's libraries were not checked")
        return
    if shutil.which("readelf") is None:
        print("note: readelf is not installed; biorhythm-shot's libraries were not checked")
        return
    needed = needed_libraries(os.path.join(prefix, "bin", "biorhythm-shot"))
    if not needed:
        fail("readelf found no needed library in bin/biorhythm-shot")
    for library in needed:
        if not SHOT_LIBRARIES.fullmatch(library):
            fail(f"bin/biorhythm-shot needs {library}, beyond the C and C++ libraries: {needed}")


def main():
    build_directory, source_directory, version = sys.argv[1:]
    check_programs_build_makes_documents(build_directory, source_directory)
    with tempfile.TemporaryDirectory() as prefix:
        installed = subprocess.run(["cmake", "--install", build_directory, "--prefix", prefix],
                                   stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        if installed.returncode != 0:
            fail("cmake --install failed: " + installed.stderr.decode(errors="replace"))
            sys.exit(1)

        if os.access(os.path.join(prefix, "bin", "biorhythm-shot"), os.X_OK):
            check_shot_libraries(prefix)
        for program in ("biorhythm", "biorhythm-shot"):
            path = os.path.join(prefix, "bin", program)
            if not os.access(path, os.X_OK):
                fail(f"bin/{program} is missing or not executable")
                continue
            ran = subprocess.run([path, "--version"], stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
            if ran.stdout.decode() != f"{program} {version}\n" or ran.returncode != 0:
                fail(f"installed {program} --version gave {ran.returncode}: {ran.stdout!r}")

            page = os.path.join(prefix, "share", "man", "man1", program + ".1.gz")
            if not os.path.isfile(page):
                fail(f"share/man/man1/{program}.1.gz is missing")
                continue
            with gzip.open(page) as stream:
                source = stream.read()
            title = source.decode("utf-8").split("\n", 1)[0]
            if not title.startswith(f".TH {program.upper()} 1 ") or version not in title:
                fail(f"{program}.1 has the title line {title!r}")
            check_manual_page(source, program + ".1")

        entry_path = os.path.join(prefix, "share", "applications", "biorhythm.desktop")
        if not os.path.isfile(entry_path):
            fail("share/applications/biorhythm.desktop is missing")
        else:
            entry = desktop_entry(entry_path)
            expected = {"Type": "Application", "Exec": "biorhythm", "Terminal": "false", "Icon": "biorhythm"}
            for key, value in expected.items():
                if entry.get(key) != value:
                    fail(f"desktop entry {key}={entry.get(key)!r}, expected {value!r}")
            if not entry.get("Name") or not entry.get("Categories", "").endswith(";"):
                fail(f"desktop entry lacks a Name or a ;-ended Categories list: {entry}")
            if shutil.which("desktop-file-validate"):
                validated = subprocess.run(["desktop-file-validate", entry_path], capture_output=True, timeout=20)
                if validated.returncode != 0 or validated.stdout.strip():
                    fail("desktop-file-validate: " + validated.stdout.decode(errors="replace"))
            else:
                print("note: desktop-file-validate is not installed; the entry was checked by hand only")

        for size in ICON_SIZES:
            icon = os.path.join(prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps", "biorhythm.png")
            if not os.path.isfile(icon):
                fail(f"the {size}x{size} icon is missing")
            elif png_size(icon) != (size, size):
                fail(f"the {size}x{size} icon is a PNG of {png_size(icon)}")
        scalable = os.path.join(prefix, "share", "icons", "hicolor", "scalable", "apps", "biorhythm.svg")
        if not os.path.isfile(scalable):
            fail("the scalable icon is missing")
        else:
            with open(scalable, "rb") as stream:
                if not stream.read(64).startswith(b"<svg "):
                    fail("the scalable icon is not an SVG drawing")

        documents = os.path.join(prefix, "share", "doc", "biorhythm")
        for document in ("copyright", "changelog.gz"):
            if not os.path.isfile(os.path.join(documents, document)):
                fail(f"share/doc/biorhythm/{document} is missing")
        if not os.path.isfile(os.path.join(prefix, "share", "metainfo", METAINFO)):
            fail(f"share/metainfo/{METAINFO} is missing")

    finish()


if __name__ == "__main__":
    main()
