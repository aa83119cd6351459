# End-to-end run of quorvane-batch: the examples reproduce themselves byte for byte (each is
# the file the window saves right after its run), the reference row comes out exactly, and
# failures give their exit status and write nothing.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_batch input output expected_status)
    execute_process(COMMAND "${BATCH}" -o "${output}" "${input}"
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL expected_status)
        message(FATAL_ERROR "${input}: exit status ${status}, expected ${expected_status}: ${errors}")
    endif()
    set(batch_errors "${errors}" PARENT_SCOPE)
endfunction()

foreach(example si_default ge_intrinsic)
    run_batch("${EXAMPLES}/${example}.txt" "${WORK}/${example}.txt" 0)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        "${EXAMPLES}/${example}.txt" "${WORK}/${example}.txt" RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${example}: the batch output differs from the example")
    endif()
endforeach()

run_batch("${DATA}/si_donor45_300K.txt" "${WORK}/si_donor45_300K.txt" 0)
file(READ "${WORK}/si_donor45_300K.txt" output)
string(FIND "${output}"
    "300    9.960367183E+15   3.770003956E+3   0.918722496   1.124519231" row)
if(row EQUAL -1)
    message(FATAL_ERROR "the reference row is missing:\n${output}")
endif()

run_batch("${DATA}/cut_mc_line.txt" "${WORK}/cut_mc_line.txt" 2)
if(NOT batch_errors MATCHES "Please input the number of Mc")
    message(FATAL_ERROR "unexpected message for an empty Mc: ${batch_errors}")
endif()
if(EXISTS "${WORK}/cut_mc_line.txt")
    message(FATAL_ERROR "a failed check still wrote its output")
endif()

run_batch("${DATA}/missing_acceptor_marker.txt" "${WORK}/missing.txt" 1)
run_batch("${WORK}/no such file.txt" "${WORK}/nothing.txt" 1)
if(NOT batch_errors MATCHES "Cannot read the data file \"[^\"]*no such file.txt\": No such file or directory\\.")
    message(FATAL_ERROR "unexpected message for a missing input: ${batch_errors}")
endif()

# The output goes through a temporary of its own: a link or a file at the name the batch tool
# once used for it is left as it was, and the output is a file of its own.
foreach(neighbour link file)
    set(folder "${WORK}/${neighbour}_next_to_the_output")
    file(MAKE_DIRECTORY "${folder}")
    file(WRITE "${folder}/victim.txt" "someone else's data")
    if(neighbour STREQUAL "link")
        file(CREATE_LINK victim.txt "${folder}/out.txt.quorvane-tmp" SYMBOLIC)
    else()
        file(WRITE "${folder}/out.txt.quorvane-tmp" "someone else's file")
    endif()
    run_batch("${EXAMPLES}/si_default.txt" "${folder}/out.txt" 0)
    file(READ "${folder}/victim.txt" victim)
    if(NOT victim STREQUAL "someone else's data")
        message(FATAL_ERROR "${neighbour}: the save wrote into another file")
    endif()
    if(neighbour STREQUAL "link" AND NOT IS_SYMLINK "${folder}/out.txt.quorvane-tmp")
        message(FATAL_ERROR "${neighbour}: the link next to the output is gone")
    elseif(neighbour STREQUAL "file")
        file(READ "${folder}/out.txt.quorvane-tmp" neighbour_content)
        if(NOT neighbour_content STREQUAL "someone else's file")
            message(FATAL_ERROR "${neighbour}: the file next to the output is lost")
        endif()
    endif()
    if(IS_SYMLINK "${folder}/out.txt")
        message(FATAL_ERROR "${neighbour}: the output is a link")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        "${EXAMPLES}/si_default.txt" "${folder}/out.txt" RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${neighbour}: the output is not the data file")
    endif()
    file(GLOB entries RELATIVE "${folder}" "${folder}/*")
    list(SORT entries)
    if(NOT entries STREQUAL "out.txt;out.txt.quorvane-tmp;victim.txt")
        message(FATAL_ERROR "${neighbour}: unexpected files next to the output: ${entries}")
    endif()
endforeach()

# A private output stays private.
file(WRITE "${WORK}/private.txt" "old")
file(CHMOD "${WORK}/private.txt" FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
run_batch("${EXAMPLES}/si_default.txt" "${WORK}/private.txt" 0)
execute_process(COMMAND stat -c %a "${WORK}/private.txt" OUTPUT_VARIABLE mode
    OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT mode STREQUAL "600")
    message(FATAL_ERROR "a 0600 output came back ${mode}")
endif()

# A failed save names the file and gives the system's reason, and leaves nothing behind.
file(MAKE_DIRECTORY "${WORK}/failing")
file(WRITE "${WORK}/failing/plain" "a file, not a folder")
run_batch("${EXAMPLES}/si_default.txt" "${WORK}/failing/plain/out.txt" 1)
if(NOT batch_errors STREQUAL "Cannot save \"${WORK}/failing/plain/out.txt\": Not a directory.\n")
    message(FATAL_ERROR "unexpected message for an output in a file: ${batch_errors}")
endif()
file(GLOB entries RELATIVE "${WORK}/failing" "${WORK}/failing/*")
if(NOT entries STREQUAL "plain")
    message(FATAL_ERROR "a failed save left files behind: ${entries}")
endif()

# A unit separator (0x1F) inside a donor energy stays in the value, which is then no number:
# refused with the conversion message the window shows for the same file
# (tst_data_file_commands), and nothing is written.
string(ASCII 31 unit_separator)
run_batch("${DATA}/unit_separator_in_energy.txt" "${WORK}/unit_separator.txt" 2)
string(FIND "${batch_errors}" "'45${unit_separator}9' is not a valid floating point value\n"
    message_at)
if(NOT message_at EQUAL 0)
    message(FATAL_ERROR "unexpected message for a unit separator in an energy: ${batch_errors}")
endif()
if(EXISTS "${WORK}/unit_separator.txt")
    message(FATAL_ERROR "a failed conversion still wrote its output")
endif()

# A value longer than an edit box takes is refused as the window's Open refuses it.
file(READ "${DATA}/si_donor45_300K.txt" reference)
string(REPEAT " " 32764 padding)
string(REPLACE "mdh/m0: 0.55" "mdh/m0: 0.55${padding}" long_value "${reference}")
file(WRITE "${WORK}/long_value.txt" "${long_value}")
run_batch("${WORK}/long_value.txt" "${WORK}/long_value_out.txt" 1)
if(NOT batch_errors MATCHES "longer than the 32767 characters a box can take")
    message(FATAL_ERROR "unexpected message for an overlong value: ${batch_errors}")
endif()
