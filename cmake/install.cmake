# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where: the programs, the desktop entry, icon and software-centre
# listing, the manual pages, the examples and the copyright and changelog (the Python module
# installs itself, src/python/CMakeLists.txt). Included from the
# top-level CMakeLists.txt after src/, whose programs it installs. Tests and benchmarks are not
# installed.
include(GNUInstallDirs)

# Distributions name the documentation folder after the package, which is lower case.
if(CMAKE_INSTALL_DOCDIR STREQUAL "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
    set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvane")
endif()
# Folders made by the installation are 755 even under a permissive umask such as 002. A stricter
# umask still takes bits away (CMake makes them with mkdir); the package sets its own folders to
# 755 (deb_folder_modes.cmake).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(quorvane_programs quorvane-batch)
if(QUORVANE_BUILD_GUI)
    list(APPEND quorvane_programs quorvane)
endif()
# Qt's project set-up gives programs an $ORIGIN run path for libraries installed beside them.
# We install no library, and a run path in a system's /usr/bin is a packaging fault.
set_target_properties(${quorvane_programs} PROPERTIES INSTALL_RPATH "")
install(TARGETS ${quorvane_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(quorvane_data_dir ${PROJECT_SOURCE_DIR}/data)
set(quorvane_install_build_dir ${PROJECT_BINARY_DIR}/install_files)
if(QUORVANE_BUILD_GUI)
    install(FILES ${quorvane_data_dir}/quorvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${quorvane_data_dir}/icons/quorvane.svg DESTINATION ${icon_dir}/scalable/apps)
    # The PNGs are rendered from the SVG once and committed (data/icons/render_icons.sh),
    # so building needs no SVG renderer.
    foreach(size IN ITEMS 48 256)
        install(FILES ${quorvane_data_dir}/icons/quorvane-${size}.png
            DESTINATION ${icon_dir}/${size}x${size}/apps RENAME quorvane.png)
    endforeach()
endif()

# The software-centre listing (AppStream). Its id is the project's reverse-DNS name, under the
# domain of the project's contact address; the desktop entry keeps its plain name and the
# listing names it as its launchable. Its releases are read from the package changelog, where a
# new version is recorded: one per entry, newest first, dated by the entry's trailer line.
set(QUORVANE_APPSTREAM_ID invalid.example.quorvane)
set(QUORVANE_METAINFO_FILE ${quorvane_install_build_dir}/${QUORVANE_APPSTREAM_ID}.metainfo.xml)
function(quorvane_appstream_releases changelog out_variable)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(releases "")
    set(version "")
    # The trailer's date, as `date -R` writes it: "Tue, 15 Dec 2026 08:35:08 +0000".
    set(trailer_date "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    file(STRINGS ${changelog} lines REGEX "^(quorvane \\(| -- )")
    foreach(line IN LISTS lines)
        if(line MATCHES "^quorvane \\(([^)]+)\\)")
            set(version ${CMAKE_MATCH_1})
        elseif(NOT version STREQUAL "" AND line MATCHES "${trailer_date}")
            set(day ${CMAKE_MATCH_1})
            set(year ${CMAKE_MATCH_3})
            list(FIND months ${CMAKE_MATCH_2} month)
            math(EXPR month "${month} + 1")
            if(month EQUAL 0)
                message(FATAL_ERROR "${changelog}: the entry for ${version} has no month: ${line}")
            endif()
            string(LENGTH "${day}" day_length)
            if(day_length EQUAL 1)
                set(day 0${day})
            endif()
            if(month LESS 10)
                set(month 0${month})
            endif()
            string(APPEND releases
                "    <release version=\"${version}\" date=\"${year}-${month}-${day}\"/>\n")
            set(version "")
        endif()
    endforeach()
    if(releases STREQUAL "" OR NOT version STREQUAL "")
        message(FATAL_ERROR "${changelog}: each entry needs a version line and a dated trailer")
    endif()
    set(${out_variable} "${releases}" PARENT_SCOPE)
endfunction()
if(QUORVANE_BUILD_GUI)
    quorvane_appstream_releases(${quorvane_data_dir}/changelog QUORVANE_APPSTREAM_RELEASES)
    configure_file(${quorvane_data_dir}/quorvane.metainfo.xml.in ${QUORVANE_METAINFO_FILE} @ONLY)
    install(FILES ${QUORVANE_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Manual pages and changelogs are installed compressed, as Debian wants them: gzip -9, and -n
# so that the file holds no name or time and the same source always gives the same bytes.
find_program(QUORVANE_GZIP gzip REQUIRED)
function(quorvane_gzip source compressed)
    execute_process(COMMAND ${QUORVANE_GZIP} -9 -n -c ${source}
        OUTPUT_FILE ${compressed} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Cannot compress ${source} into ${compressed}")
    endif()
endfunction()

foreach(page quorvane.1 quorvane-batch.1)
    configure_file(${quorvane_data_dir}/man/${page} ${quorvane_install_build_dir}/${page} @ONLY)
    quorvane_gzip(${quorvane_install_build_dir}/${page} ${quorvane_install_build_dir}/${page}.gz)
    install(FILES ${quorvane_install_build_dir}/${page}.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quorvane_data_dir}/changelog)
quorvane_gzip(${quorvane_data_dir}/changelog ${quorvane_install_build_dir}/changelog.gz)
install(FILES ${quorvane_data_dir}/copyright ${quorvane_install_build_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
    FILES_MATCHING PATTERN "*.txt" PATTERN "*.csv" PATTERN "*.dat")
