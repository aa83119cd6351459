# SPDX-License-Identifier: GPL-3.0-or-later
# The installation and the Debian package, checked as a distribution would use them: an
# install into a scratch DESTDIR, and `cpack -G DEB`. Both install the whole build, so they need
# everything built. Then the desktop entry, the copyright file and the software-centre listing
# on their own. Included from tests/CMakeLists.txt with the window built.
# The file list with the Python module's name for this interpreter
# (quorvane.cpython-311-x86_64-linux-gnu.so), or without the module where it is not built.
if(QUORVANE_BUILD_PYTHON)
    set(QUORVANE_PYTHON_FILES
        "644 usr/lib/python3/dist-packages/$<TARGET_FILE_NAME:quorvane_python>\n644 usr/lib/python3/dist-packages/quorvane.pyi")
else()
    set(QUORVANE_PYTHON_FILES "# no Python module")
endif()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/install/expected_files.txt
    ${CMAKE_CURRENT_BINARY_DIR}/expected_files.txt.in @ONLY)
set(QUORVANE_EXPECTED_FILES ${CMAKE_CURRENT_BINARY_DIR}/expected_files.txt)
file(GENERATE OUTPUT ${QUORVANE_EXPECTED_FILES} INPUT ${CMAKE_CURRENT_BINARY_DIR}/expected_files.txt.in)

add_test(NAME install_tree
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/install_tree.sh
        ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
        ${QUORVANE_EXPECTED_FILES} ${PROJECT_VERSION}
        ${CMAKE_CURRENT_BINARY_DIR}/install_tree)
add_test(NAME deb_package
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/deb_package.sh
        ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}
        ${QUORVANE_EXPECTED_FILES} ${PROJECT_VERSION}
        ${CMAKE_CURRENT_BINARY_DIR}/deb_package)
# Exit 77: the Debian package tools are missing. Both write the build's install manifest.
set_tests_properties(deb_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
set_tests_properties(install_tree deb_package PROPERTIES RESOURCE_LOCK quorvane_install_manifest)

find_program(QUORVANE_DESKTOP_FILE_VALIDATE desktop-file-validate)
if(QUORVANE_DESKTOP_FILE_VALIDATE)
    add_test(NAME desktop_entry_valid
        COMMAND ${QUORVANE_DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/data/quorvane.desktop)
else()
    message(STATUS "desktop_entry_valid skipped: it needs desktop-file-validate "
                   "(desktop-file-utils); tools/setup.sh installs it")
endif()

# The copyright file's machine-readable form, against the source tree its patterns name.
add_test(NAME copyright_format
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/copyright_format.sh
        ${PROJECT_SOURCE_DIR}/data/copyright ${PROJECT_SOURCE_DIR})

# The software-centre listing as the build writes it, without network (no URL checks).
find_program(QUORVANE_APPSTREAMCLI appstreamcli)
if(QUORVANE_APPSTREAMCLI)
    add_test(NAME metainfo_valid
        COMMAND ${QUORVANE_APPSTREAMCLI} validate --no-net ${QUORVANE_METAINFO_FILE})
else()
    message(STATUS "metainfo_valid skipped: it needs appstreamcli (appstream); "
                   "tools/setup.sh installs it")
endif()
