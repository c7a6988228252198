# SPDX-License-Identifier: Apache-2.0
# The Debian packages: `cpack -G DEB` in the build folder writes pictomill_<version>_<arch>.deb
# from the installation above, with /usr as its prefix, and, when the Python module is built,
# python3-pictomill_<version>_<arch>.deb from its component (python/CMakeLists.txt).
#
# dpkg-shlibdeps works out the shared libraries' packages (libqt6core6, libqt6gui6,
# libqt6widgets6, libexiv2 for the photographs' metadata, libtiff with its C++ streams, the C and
# C++ runtimes) from the programs themselves. What it cannot see is
# listed by hand: Qt's TIFF reader is a plugin that nothing links to, and the text the effects
# draw on the canvas is set in DejaVu Sans.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictomill)
set(CPACK_PACKAGE_VENDOR "The Pictomill team")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns photographs into drawings and paintings")
# The long description names every effect of the catalogue, so the build writes it
# (catalogue_text.cpp, wrapped under 80 columns as Debian shows it); cpack reads it from there.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/package_description.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
# Read by cpack: the long description the build wrote from the effect catalogue.
include("@catalogue_fragments@")
set(CPACK_PACKAGE_DESCRIPTION "${PICTOMILL_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_UNSPECIFIED_DESCRIPTION "${PICTOMILL_PACKAGE_DESCRIPTION}")
]] @ONLY)
set(CPACK_PACKAGE_HOMEPAGE_URL ${PICTOMILL_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pictomill packagers <packages@pictomill.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, fonts-dejavu-core")
# The window's Chinese, Japanese and Korean texts need a font with those scripts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
# On a Wayland session the window runs through XWayland with the X11 plugin of libqt6gui6;
# Qt's native Wayland plugin is only suggested, as it brings Qt Quick and QML along.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")

# Debian's policy wants every package's change log in its documentation folder, named after
# the package; the entries are kept with the package's version here.
set(debian_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog)
configure_file(changelog.in ${debian_changelog} @ONLY)
add_custom_command(OUTPUT ${debian_changelog}.gz
    COMMAND gzip -9 -n -c ${debian_changelog} > ${debian_changelog}.gz
    DEPENDS ${debian_changelog}
    COMMENT "Compressing the package's change log")
add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog}.gz)
install(FILES ${debian_changelog}.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/pictomill)
# The licences of everything in the package, in Debian's machine-readable copyright format.
install(FILES copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/pictomill)

# One package per component: the program (everything installed without a component) and the
# Python module.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME pictomill)
# A component's package takes its long description from its own variable (the program's is set
# in package_description.cmake above); the summary line is the one above for both.
if(PICTOMILL_PYTHON_BUILT)
    list(APPEND CPACK_COMPONENTS_ALL python)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-pictomill)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
    # The extension is built for one interpreter version, which Debian's python3 names.
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
        "python3 (>= ${PICTOMILL_PYTHON_VERSION}), python3 (<< ${PICTOMILL_PYTHON_NEXT_VERSION}), \
python3-numpy, qt6-image-formats-plugins, fonts-dejavu-core")
    # pictomill.dask needs Dask's distributed scheduler; the rest of the module does not.
    set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-distributed")
    set(CPACK_DEBIAN_PYTHON_DESCRIPTION
        "The Python 3 module pictomill runs Pictomill's effects (pencil sketches,
pen-and-ink drawings, paintings) on numpy arrays and picture files, with the
very pixels the pictomill-render command gives; pictomill.dask renders many
files over a Dask distributed cluster.")
    # Each package carries its own copyright file, as Debian's policy asks.
    install(FILES ${debian_changelog}.gz copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/python3-pictomill COMPONENT python)
endif()

include(CPack)
