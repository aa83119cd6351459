# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X display, driven by keyboard input. Needs Xvfb, xdotool,
# xwininfo and ImageMagick (tools/setup.sh installs them); without them it is left out, with
# a message, rather than failing. Included from tests/CMakeLists.txt with the window built.
find_program(QUORVANE_XVFB_RUN xvfb-run)
find_program(QUORVANE_XDOTOOL xdotool)
find_program(QUORVANE_XWININFO xwininfo)
find_program(QUORVANE_IMPORT import)
find_program(QUORVANE_COMPARE compare)
if(QUORVANE_XVFB_RUN AND QUORVANE_XDOTOOL AND QUORVANE_XWININFO AND QUORVANE_IMPORT
   AND QUORVANE_COMPARE)
    add_test(NAME smoke_real_window
        COMMAND ${QUORVANE_XVFB_RUN} -a -s "-screen 0 1024x768x24"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/gui/smoke_real_window.sh
            $<TARGET_FILE:quorvane> ${CMAKE_CURRENT_BINARY_DIR}/smoke_real_window)
    # Their own waits are bounded well below this; this only stops a wedged X server.
    set_tests_properties(smoke_real_window PROPERTIES TIMEOUT 600)
    # The program started with an example on its command line saves that example back.
    add_test(NAME smoke_command_line_file
        COMMAND ${QUORVANE_XVFB_RUN} -a -s "-screen 0 1024x768x24"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/gui/smoke_command_line_file.sh
            $<TARGET_FILE:quorvane> ${PROJECT_SOURCE_DIR}/examples/si_default.txt
            ${CMAKE_CURRENT_BINARY_DIR}/smoke_command_line_file)
    set_tests_properties(smoke_command_line_file PROPERTIES TIMEOUT 600)
    # xvfb-run -a picks the first free display number; two starting at once can pick the same
    # one, and the later program then finds no display. One at a time.
    set_tests_properties(smoke_real_window smoke_command_line_file
        PROPERTIES RESOURCE_LOCK virtual_x_display)
else()
    message(STATUS "smoke_real_window skipped: it needs xvfb-run, xdotool, xwininfo and "
                   "ImageMagick (import, compare); tools/setup.sh installs them")
endif()
