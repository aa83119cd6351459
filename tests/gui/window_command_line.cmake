# SPDX-License-Identifier: GPL-3.0-or-later
# The built window program with --help, --version and a wrong option: each answers and ends at
# once, with no display at all, before any window would be made.
set(ENV{DISPLAY} "")
set(ENV{WAYLAND_DISPLAY} "")
set(ENV{QT_QPA_PLATFORM} "")

# Runs the program with the arguments after `expected_status`; its output in `output` and
# `errors`.
function(run_program expected_status)
    execute_process(COMMAND "${PROGRAM}" ${ARGN} RESULT_VARIABLE status
        OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 30)
    if(NOT status STREQUAL expected_status)
        message(FATAL_ERROR "quorvane ${ARGN}: exit status ${status}, expected "
                            "${expected_status}\n${output}${errors}")
    endif()
    set(output "${output}" PARENT_SCOPE)
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

function(expect what text pattern)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "${what} does not match \"${pattern}\":\n${text}")
    endif()
endfunction()

run_program(0 --version)
expect("quorvane --version" "${output}"
    "^quorvane ${VERSION}\nCopyright \\(C\\) 2026 The Quorvane developers\nLicense GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>.\nThis is free software: you are free to change and redistribute it.\nThere is NO WARRANTY, to the extent permitted by law.\n$")
expect("quorvane --version, standard error" "${errors}" "^$")

foreach(help --help -h)
    run_program(0 ${help})
    expect("quorvane ${help}" "${output}" "^Usage: quorvane \\[FILE\\]\n")
    expect("quorvane ${help}" "${output}" "--version")
    expect("quorvane ${help}, standard error" "${errors}" "^$")
endforeach()

foreach(wrong --bogus -x "a.txt;b.txt")
    run_program(2 ${wrong})
    expect("quorvane ${wrong}, standard output" "${output}" "^$")
    expect("quorvane ${wrong}" "${errors}" "^quorvane: [^\n]+\n\nUsage: quorvane \\[FILE\\]\n")
endforeach()
