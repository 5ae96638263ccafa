"""What the Windows build is made from, checked on Linux: the icon that
share/windows/make-icon.py writes holds each PNG icon pixel for pixel; the
manifest is one Windows would load (well-formed, a four-part version); and
the WiX source installs exactly the files the zip holds
(package-files.txt), each in a component the feature installs, at the
version the build gives it. With wixl (msitools) at hand, the MSI it builds
from stand-in files holds them, the shortcut and the entry's icon.

usage: windows_files_test.py SOURCE_DIR VERSION
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from PIL import Image

from checklist import fail, finish

ICON_SIDES = (16, 32, 48, 256)
WIX = "{http://schemas.microsoft.com/wix/2006/wi}"
STAGE_PREFIX = "$(var.StageDir)/"


def check_icon(source_dir, work):
    icons = [os.path.join(source_dir, "share", "icons", f"biorhythm-{side}.png") for side in ICON_SIDES]
    icon_file = os.path.join(work, "biorhythm.ico")
    subprocess.run([sys.executable, os.path.join(source_dir, "share", "windows", "make-icon.py"), icon_file, *icons],
                   check=True)
    icon = Image.open(icon_file)
    sides = sorted(size[0] for size in icon.ico.sizes())
    if sides != list(ICON_SIDES):
        fail(f"the icon holds the sides {sides}, expected {list(ICON_SIDES)}")
        return
    for side, png in zip(ICON_SIDES, icons):
        drawn = icon.ico.getimage((side, side)).convert("RGBA")
        expected = Image.open(png).convert("RGBA")
        if drawn.tobytes() != expected.tobytes():
            differing = sum(1 for a, b in zip(drawn.getdata(), expected.getdata()) if a != b)
            fail(f"the icon's {side} x {side} image differs from {os.path.basename(png)} in {differing} pixels")


def filled_template(path, values):
    with open(path, encoding="utf-8") as template:
        text = template.read()
    return re.sub(r"@(\w+)@", lambda match: values.get(match.group(1), match.group(0)), text)


def check_manifest(source_dir, version):
    text = filled_template(os.path.join(source_dir, "share", "windows", "program.manifest.in"),
                           {"program_name": "biorhythm", "program_description": "the window program",
                            "PROJECT_VERSION": version})
    if re.search(r"@\w+@", text):
        fail("the manifest keeps a name CMake does not fill in")
    try:
        assembly = ElementTree.fromstring(text.encode("utf-8"))
    except ElementTree.ParseError as error:
        fail(f"the manifest is not well-formed XML: {error}")
        return
    identity = assembly.find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
    identity_version = "" if identity is None else identity.get("version", "")
    # Windows refuses to start a program whose manifest has any other form.
    if not re.fullmatch(r"\d+\.\d+\.\d+\.\d+", identity_version):
        fail(f"the manifest's version is {identity_version!r}, not four numbers")
    awareness = [element.text for element in assembly.iter() if element.tag.endswith("}dpiAwareness")]
    if awareness != ["PerMonitorV2, PerMonitor"]:
        fail(f"the manifest's DPI awareness is {awareness}")


def wix_source(source_dir):
    return ElementTree.parse(os.path.join(source_dir, "share", "windows", "biorhythm.wxs")).getroot()


def package_files(source_dir):
    with open(os.path.join(source_dir, "share", "windows", "package-files.txt"), encoding="utf-8") as listed:
        return sorted(line.strip() for line in listed if line.strip())


def check_wix_source(source_dir):
    wix = wix_source(source_dir)
    product = wix.find(f"{WIX}Product")
    if product.get("Version") != "$(var.Version)":
        fail(f"the MSI's version is {product.get('Version')!r}, not the build's ($(var.Version))")
    sources = []
    for file in wix.iter(f"{WIX}File"):
        source = file.get("Source", "")
        if not source.startswith(STAGE_PREFIX):
            fail(f"{source} is not taken from the files the zip holds")
        sources.append(source.removeprefix(STAGE_PREFIX))
    if sorted(sources) != package_files(source_dir):
        fail(f"the MSI installs {sorted(sources)}; the zip holds {package_files(source_dir)}")
    components = sorted(component.get("Id") for component in wix.iter(f"{WIX}Component"))
    installed = sorted(reference.get("Id") for reference in wix.iter(f"{WIX}ComponentRef"))
    if components != installed:
        fail(f"the feature installs the components {installed}; the source has {components}")


def msi_table(msi, table):
    exported = subprocess.run(["msiinfo", "export", msi, table], check=True, capture_output=True, text=True).stdout
    # A header of the column names and one of their types, then the rows.
    return [line.split("\t") for line in exported.splitlines()[3:]]


def check_msi(source_dir, version, work):
    if shutil.which("wixl") is None or shutil.which("msiinfo") is None:
        print("wixl or msiinfo missing (msitools): the MSI is not built")
        return
    stage = os.path.join(work, "stage")
    for name in package_files(source_dir):
        os.makedirs(os.path.dirname(os.path.join(stage, name)), exist_ok=True)
        with open(os.path.join(stage, name), "w", encoding="ascii") as stand_in:
            stand_in.write(name)
    shutil.copy(os.path.join(source_dir, "share", "windows", "biorhythm.wxs"), work)
    shutil.copy(os.path.join(work, "biorhythm.ico"), os.path.join(work, "entry.ico"))
    msi = os.path.join(work, "biorhythm.msi")
    subprocess.run(["wixl", "-a", "x64", "-D", f"Version={version}",
                    "-D", "ProductCode=01234567-89AB-CDEF-0123-456789ABCDEF", "-D", "StageDir=stage",
                    "-D", "IconFile=entry.ico", "-o", msi, os.path.join(work, "biorhythm.wxs")], check=True)
    # The File table's names are "SHORT~1|long name" where the two differ.
    installed = sorted(row[2].split("|")[-1] for row in msi_table(msi, "File"))
    expected = sorted(os.path.basename(name) for name in package_files(source_dir))
    if installed != expected:
        fail(f"the MSI's files are {installed}, expected {expected}")
    shortcuts = [(row[1], row[4]) for row in msi_table(msi, "Shortcut")]
    if shortcuts != [("ProgramMenuFolder", "[INSTALLDIR]biorhythm.exe")]:
        fail(f"the MSI's shortcuts are {shortcuts}")
    properties = dict(row[:2] for row in msi_table(msi, "Property"))
    for name, value in (("ProductVersion", version), ("ALLUSERS", "1"), ("ARPPRODUCTICON", "biorhythm.ico")):
        if properties.get(name) != value:
            fail(f"the MSI's {name} is {properties.get(name)!r}, expected {value!r}")


def main():
    source_dir, version = sys.argv[1:]
    with tempfile.TemporaryDirectory() as work:
        check_icon(source_dir, work)
        check_manifest(source_dir, version)
        check_wix_source(source_dir)
        check_msi(source_dir, version, work)
    finish()


if __name__ == "__main__":
    main()
