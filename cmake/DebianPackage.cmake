# `cpack -G DEB` in the build directory makes biorhythm_VERSION_ARCH.deb
# from the install rules: both programs in /usr/bin, stripped, with the run-time
# dependencies dpkg-shlibdeps reads from them, so that the list cannot drift
# from what the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME biorhythm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chart the biorhythm cycles of a birth date")
set(CPACK_PACKAGE_DESCRIPTION
"biorhythm charts the Physical (23 days), Intellectual (33 days) and
Emotional (28 days) cycles of a birth date over the 39 days around a chart
date, with the days lived and a calendar strip, on a 640 x 350, 16-colour
EGA screen shown in an SDL2 window at 4:3.

biorhythm-shot draws the same screens without a window and writes them as
PNG pictures, for scripts and documents.

The programs embed glyphs generated from Terminus Font.")
set(BIORHYTHM_MAINTAINER "The biorhythm developers <maintainers@biorhythm.example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BIORHYTHM_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL loads libdecor only when a Wayland compositor leaves the window's
# frame to the program (weston, GNOME); libdecor's plugin draws it, title bar
# and buttons. Without it the window there has no frame at all.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Modes as Debian wants them, whatever the umask of the one who builds.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
