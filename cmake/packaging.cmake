# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder makes quorvane_<version>_<arch>.deb from
# what cmake/install.cmake installs. Included from the top-level CMakeLists.txt after it.
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "Quorvane developers <quorvane@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "semiconductor carrier statistics against temperature")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvane sweeps the temperature for one semiconductor (silicon, germanium,
gallium arsenide or constants of your own) with any number of donor and
acceptor levels. At each step it computes the band gap, the Fermi level
and the free electron and hole densities, and shows them in a table and
three charts that can be saved as a data file and as pictures.
.
The package holds the window, quorvane, the batch tool
quorvane-batch, which runs a saved data file without the window, and the
Python 3 module quorvane, every calculation of the program on numpy arrays.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_folder_modes.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the programs themselves (dpkg-shlibdeps, from dpkg-dev); the fonts
# are the ones the window's charts ask for, which no library pulls in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(quorvane_depends "")
if(QUORVANE_BUILD_GUI)
    list(APPEND quorvane_depends fonts-ipafont-mincho fonts-urw-base35)
endif()
# The Python module is built for one minor version of the interpreter (its name says which) and
# hands out numpy arrays.
if(QUORVANE_BUILD_PYTHON)
    set(python_version ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR})
    math(EXPR python_next_minor "${Python3_VERSION_MINOR} + 1")
    list(APPEND quorvane_depends "python3 (>= ${python_version})"
        "python3 (<< ${Python3_VERSION_MAJOR}.${python_next_minor})" python3-numpy)
endif()
list(JOIN quorvane_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
