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
