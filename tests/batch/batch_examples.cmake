# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end run of quorvane-batch: the examples reproduce themselves byte for byte (each is
# the file the window saves right after its run), the reference row comes out exactly, the CSV
# carries the data file's texts, and failures give their exit status, say why and write nothing.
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

# Runs the batch tool with `ARGS`, its standard output in batch_output (or the file OUTPUT_FILE).
function(run_batch_with expected_status)
    cmake_parse_arguments(PARSE_ARGV 1 run "" "OUTPUT_FILE" "ARGS")
    if(run_OUTPUT_FILE)
        execute_process(COMMAND "${BATCH}" ${run_ARGS} RESULT_VARIABLE status
            OUTPUT_FILE "${run_OUTPUT_FILE}" ERROR_VARIABLE errors)
    else()
        execute_process(COMMAND "${BATCH}" ${run_ARGS} RESULT_VARIABLE status
            OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    endif()
    if(NOT status EQUAL expected_status)
        message(FATAL_ERROR "${run_ARGS}: exit status ${status}, expected ${expected_status}: ${errors}")
    endif()
    set(batch_output "${output}" PARENT_SCOPE)
    set(batch_errors "${errors}" PARENT_SCOPE)
endfunction()

# Writes to `csv_file` the CSV that carries the result rows of `data_file`: the column titles,
# then each row's texts as the data file has them, without the empty rows that pad a short
# table. (CMake reads files and program output without their CRs, so CSV files are compared
# whole with compare_files.)
function(csv_of_data_file data_file csv_file)
    file(READ "${data_file}" content)
    string(FIND "${content}" "Eg[eV]\n" header_at)
    if(header_at EQUAL -1)
        message(FATAL_ERROR "${data_file} has no column header")
    endif()
    math(EXPR rows_at "${header_at} + 7")
    string(SUBSTRING "${content}" ${rows_at} -1 rows)
    string(REPLACE "\n" ";" lines "${rows}")
    set(csv "Temperature[K],Density of free electrons[cm^-3],Density of free holes[cm^-3],")
    string(APPEND csv "Fermi energy level[eV],Energy bandgap[eV]\r\n")
    foreach(line IN LISTS lines)
        if(line MATCHES "^ *$")
            continue()
        endif()
        string(REGEX REPLACE " +" "," fields "${line}")
        string(APPEND csv "${fields}\r\n")
    endforeach()
    file(WRITE "${csv_file}" "${csv}")
endfunction()

function(expect_same_file expected written what)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${expected}" "${written}"
        RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${what}: ${written} differs from ${expected}")
    endif()
endfunction()

run_batch_with(0 ARGS --version)
if(NOT batch_output STREQUAL "quorvane-batch ${VERSION}
Copyright (C) 2026 The Quorvane developers
License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
")
    message(FATAL_ERROR "unexpected --version output: ${batch_output}")
endif()
run_batch_with(0 ARGS --help)
if(NOT batch_output MATCHES "^Usage: quorvane-batch .*--format.*--statistics.*--version")
    message(FATAL_ERROR "unexpected --help output: ${batch_output}")
endif()

# A wrong command line is exit status 2, says what is wrong and shows the usage on standard
# error; nothing is run. <input> stands for a good input file. A long argument is quoted by its
# start.
string(REPEAT "x" 100 hundred_x)
string(REPEAT "x" 38 shown_x)
foreach(wrong
        "--frobnicate;<input>|unknown option \"--frobnicate\""
        "--${hundred_x};<input>|unknown option \"--${shown_x}…\""
        "--format;${hundred_x};<input>|unknown format \"${shown_x}xx…\" \\(data or csv\\)"
        "--format;xml;<input>|unknown format \"xml\" \\(data or csv\\)"
        "--format=;<input>|unknown format \"\" \\(data or csv\\)"
        "<input>;--format|--format needs data or csv"
        "--statistics;maxwell;<input>|unknown statistics \"maxwell\" \\(boltzmann or fermi-dirac\\)"
        "--statistics;Fermi-Dirac;<input>|unknown statistics \"Fermi-Dirac\""
        "--statistics=;<input>|unknown statistics \"\""
        "<input>;--statistics|--statistics needs boltzmann or fermi-dirac"
        "--model;colour=blue;<input>|unknown model option \"colour\" \\(statistics, dos, gap, ionization, bgn\\)"
        "--model;statistics=maxwell;<input>|unknown statistics \"maxwell\" \\(boltzmann or fermi-dirac\\)"
        "--model=statistics;<input>|--model needs KEY=NAME, e.g. statistics=fermi-dirac, not \"statistics\""
        "<input>;--model|--model needs KEY=NAME"
        "--model;dos=bogus;<input>|unknown densities of states \"bogus\" \\(designed, green1990-param, green1990 or couderc2014\\)"
        "--model;gap=Passler2002;<input>|unknown band gap \"Passler2002\" \\(varshni or passler2002\\)"
        "--model;ionization=altermatt;<input>|unknown ionization \"altermatt\" \\(constant or altermatt2006\\)"
        "--model;bgn=;<input>|unknown band-gap narrowing \"\" \\(none, slotboom1976 or klaassen1992\\)"
        "--model;DOS=couderc2014;<input>|unknown model option \"DOS\""
        "--model;dos=couderc2014;--model;gap;<input>|--model needs KEY=NAME, e.g. statistics=fermi-dirac, not \"gap\""
        "<input>;-o|-o needs the name of the output file"
        "-o;a.txt;-o;b.txt;<input>|-o given twice"
        "<input>;<input>|more than one INPUT"
        "-o;${WORK}/never.txt|no INPUT given"
        "|no INPUT given"
        "-o;${WORK}/never.txt;--sweep;Nd1=1e19:1e15:10;--temperature;300;<input>|Please input low density to high density"
        "--sweep;Nd1=0:1e15:10;--temperature;300;<input>|Please input a positive number of From density"
        "--sweep;Nd1=-1e14:1e15:10;--temperature;300;<input>|Please input a positive number of From density"
        "--sweep;Nd1=1e14:0:10;--temperature;300;<input>|Please input a positive number of To density"
        "--sweep;Na1=1e14:1e15:2.5;--temperature;300;<input>|Please input a whole number of points per decade from 1 to 1000"
        "--sweep;Na1=1e14:1e15:0;--temperature;300;<input>|Please input a whole number of points per decade"
        "--sweep;Nd1=1e14:1e15:ten;--temperature;300;<input>|Please input a whole number of points per decade from 1 to 1000"
        "--sweep;Nd1=abc:1e15:10;--temperature;300;<input>|Please input a positive number of From density"
        "--sweep;Nd1=1e14:1e15x:10;--temperature;300;<input>|Please input a positive number of To density"
        "--sweep;Nd1=1e14:1e15:10;--temperature;300K;<input>|Please input a positive number of temperature"
        "--sweep;Nd1=1e14:1e15:10;--temperature;0;<input>|Please input a positive number of temperature"
        "--sweep;Nd1=1e-10:1e300:1;--temperature;300;<input>|Please input a To density from 1E-307 to 1E292 cm\\^-3"
        "--sweep;Nd1=1e-300:1e300:1000;--temperature;300;<input>|Please input a To density from 1E-307 to 1E292 cm\\^-3"
        "--sweep;Nd1=1e-320:1e15:1;--temperature;300;<input>|Please input a From density from 1E-307 to 1E292 cm\\^-3"
        "--sweep;Nd1=1e14:1e15;--temperature;300;<input>|--sweep needs LEVEL=FROM:TO:PER_DECADE"
        "--sweep;Nd1=1e14::10;--temperature;300;<input>|--sweep needs LEVEL=FROM:TO:PER_DECADE"
        "--sweep;Nd1=1e14:1e15:10:;--temperature;300;<input>|--sweep needs LEVEL=FROM:TO:PER_DECADE"
        "--sweep;Nd1;--temperature;300;<input>|--sweep needs LEVEL=FROM:TO:PER_DECADE"
        "--sweep;Nd2=1e14:1e15:10;--temperature;300;<input>|There is no level Nd2 to sweep: the donor table has 1 row"
        "--sweep;Na2=1e14:1e15:10;--temperature;300;<input>|There is no level Na2 to sweep: the acceptor table has 1 row"
        "--sweep;Nd0=1e14:1e15:10;--temperature;300;<input>|unknown level \"Nd0\""
        "--sweep;Nx1=1e14:1e15:10;--temperature;300;<input>|unknown level \"Nx1\""
        "--sweep;Nd1=1e14:1e15:10;<input>|--sweep needs --temperature"
        "--temperature;300;<input>|--temperature is the temperature of a --sweep, which is not given"
        "--sweep=Nd1=1e14:1e15:10;--sweep;Na1=1e14:1e15:10;--temperature;300;<input>|--sweep given twice"
        "--fit;<measured>;<input>|--fit needs --vary"
        "--vary;Nd1;<input>|--vary names the parameters of a --fit, which is not given"
        "--fit;<measured>;--vary;Nd1;--sweep;Nd1=1e14:1e15:10;--temperature;300;<input>|--fit and --sweep are different runs"
        "--fit;<measured>;--vary;Nd1;--format;csv;<input>|--fit always writes CSV: --format is not taken with it"
        "--fit=;--vary;Nd1;<input>|--fit needs the measurement file"
        "--fit;<measured>;--fit;<measured>;--vary;Nd1;<input>|--fit given twice"
        "-o;${WORK}/never.txt;--fit;<measured>;--vary;Nd1,Xd1;<input>|unknown parameter \"Xd1\" \\(Nd1, dEd1, Na1, dEa1, ... counted from 1 in table order, or rH\\)"
        "--fit;<measured>;--vary;Nd1,dEd2;<input>|There is no level for dEd2: the donor table has 1 row"
        "--fit;<measured>;--vary;Nd1,Na2;<input>|There is no level for Na2: the acceptor table has 1 row"
        "--fit;<measured>;--vary;Nd1,rH,Nd1;<input>|Nd1 is given twice"
        "--fit;<measured>;--vary;Nd1,,dEd1;<input>|an empty name in the list of parameters to fit"
        "--fit;${WORK}/no such measurement.csv;--vary;Nd0;<input>|unknown parameter \"Nd0\""
        "--read-measurement;<measured>;<input>|--read-measurement reads no INPUT"
        "--read-measurement;<measured>;--statistics;boltzmann|--read-measurement prints a measurement: it is not taken with another run's options"
        "--read-measurement=|--read-measurement needs the measurement file"
        "--read-measurement;<measured>;--columns|--columns needs the measurement's columns, e.g. T=1,n=6"
        "--read-measurement;<measured>;--columns;T=1,n=2;--columns;T=1,n=2|--columns given twice"
        "--read-measurement;<measured>;--columns;T=1,N=2|--columns: unknown role \"N\" \\(T, n, p, sigma_n or sigma_p, as in T=1,n=6\\)"
        "--read-measurement;<measured>;--columns;T=1,n=2,T=3|--columns: the role T is chosen twice"
        "--read-measurement;<measured>;--columns;T=1,n=1|--columns: column 1 is chosen for both T and n"
        "--read-measurement;<measured>;--columns;T=0,n=2|--columns: the column of T, \"0\", is not a whole number from 1"
        "--read-measurement;<measured>;--columns;n=2|--columns: the columns need a T column"
        "--columns;T=1,n=2;<input>|--columns chooses the columns of the measurement of a --fit or a --read-measurement, neither of which is given"
        "--fit;<measured>;--vary;Nd1;<input>;--fit-range|--fit-range needs TMIN:TMAX, the temperatures \\(K\\) of the points to fit"
        "--fit;<measured>;--vary;Nd1;--fit-range;100-300;<input>|--fit-range needs TMIN:TMAX, the temperatures \\(K\\) of the points to fit, not \"100-300\""
        "--fit;<measured>;--vary;Nd1;--fit-range=:;<input>|--fit-range needs TMIN:TMAX, the temperatures \\(K\\) of the points to fit, not \":\""
        "--fit;<measured>;--vary;Nd1;--fit-range=1:2:3;<input>|--fit-range needs TMIN:TMAX"
        "--fit;<measured>;--vary;Nd1;--fit-range;cold:300;<input>|--fit-range: The lowest temperature of the fit's range, \"cold\", is not a temperature above 0 K"
        "--fit;<measured>;--vary;Nd1;--fit-range;30:-3;<input>|--fit-range: The highest temperature of the fit's range, \"-3\", is not a temperature above 0 K"
        "--fit;<measured>;--vary;Nd1;--fit-range;300:30;<input>|--fit-range: The fit's range from 300 to 30 K holds no temperature: its lowest must lie below its highest"
        "--fit;<measured>;--vary;Nd1;--fit-range;30:30;<input>|--fit-range: The fit's range from 30 to 30 K holds no temperature"
        "--fit;<measured>;--vary;Nd1;--fit-range;30:300;--fit-range;30:300;<input>|--fit-range given twice"
        "--fit-range;30:300;<input>|--fit-range is the range of a --fit, which is not given"
        "--read-measurement;<measured>;--fit-range;30:300|--fit-range is the range of a --fit, which is not given")
    string(REPLACE "<input>" "${EXAMPLES}/si_default.txt" wrong "${wrong}")
    string(REPLACE "<measured>" "${EXAMPLES}/si_hall.csv" wrong "${wrong}")
    string(REPLACE "|" ";" wrong "${wrong}")
    list(GET wrong -1 reason)
    list(REMOVE_AT wrong -1)
    run_batch_with(2 ARGS ${wrong})
    if(NOT batch_errors MATCHES "^quorvane-batch: ${reason}.*\nUsage: quorvane-batch ")
        message(FATAL_ERROR "${wrong}: unexpected message for a wrong command line: ${batch_errors}")
    endif()
    if(NOT batch_output STREQUAL "")
        message(FATAL_ERROR "${wrong}: a wrong command line still wrote: ${batch_output}")
    endif()
endforeach()
if(EXISTS "${WORK}/never.txt")
    message(FATAL_ERROR "a wrong command line still wrote its output file")
endif()

foreach(example si_default ge_intrinsic)
    run_batch("${EXAMPLES}/${example}.txt" "${WORK}/${example}.txt" 0)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        "${EXAMPLES}/${example}.txt" "${WORK}/${example}.txt" RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${example}: the batch output differs from the example")
    endif()
    # Light runs: the Fermi level stays far inside the gap, so nothing is said.
    if(NOT batch_errors STREQUAL "")
        message(FATAL_ERROR "${example}: a light run printed: ${batch_errors}")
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

# A solving thread the system refuses ends the run with status 1 and a message; the old
# output stays and no temporary file is left. The stack limit makes every thread ask for 1 GB,
# which the address-space limit refuses. (Not under the sanitizers: they need far more address
# space than that limit leaves. Nor where the run may use one CPU alone, as nproc counts them:
# it then solves on its own thread and starts none.)
execute_process(COMMAND nproc OUTPUT_VARIABLE usable_cpus OUTPUT_STRIP_TRAILING_WHITESPACE)
if(usable_cpus LESS 2)
    message(STATUS "one usable CPU: no solving thread to refuse")
endif()
if(NOT SANITIZED AND usable_cpus GREATER_EQUAL 2)
    set(folder "${WORK}/refused")
    file(MAKE_DIRECTORY "${folder}")
    file(WRITE "${folder}/out.txt" "old")
    # A step of 1 K gives enough rows to be solved on more than one thread.
    file(READ "${EXAMPLES}/si_default.txt" example)
    string(REPLACE "Step Temperature[K]: 10" "Step Temperature[K]: 1" example "${example}")
    file(WRITE "${folder}/sweep.txt" "${example}")
    execute_process(
        COMMAND sh -c "ulimit -s 1000000 && ulimit -v 100000 && exec \"$0\" -o \"$1\" \"$2\""
            "${BATCH}" "${folder}/out.txt" "${folder}/sweep.txt"
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 1)
        message(FATAL_ERROR "a refused thread: exit status ${status}, expected 1: ${errors}")
    endif()
    if(NOT errors MATCHES "^quorvane-batch: The calculation could not run: .+\\.\n$")
        message(FATAL_ERROR "unexpected message for a refused thread: ${errors}")
    endif()
    file(READ "${folder}/out.txt" kept)
    file(GLOB entries RELATIVE "${folder}" "${folder}/*" "${folder}/.*")
    list(SORT entries)
    if(NOT kept STREQUAL "old" OR NOT entries STREQUAL "out.txt;sweep.txt")
        message(FATAL_ERROR "a refused thread changed the output or left files: ${entries}")
    endif()
endif()

# A unit separator (0x1F) inside a donor energy stays in the value, which is then no number:
# refused with the conversion message the window shows for the same file
# (tst_data_file_commands), the byte shown escaped, and nothing is written.
run_batch("${DATA}/unit_separator_in_energy.txt" "${WORK}/unit_separator.txt" 2)
string(FIND "${batch_errors}" "'45\\x1F9' is not a valid floating point value\n"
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

# What is no regular file is refused before it is opened, exit status 1 and a message naming it,
# as INPUT and as the measurement of a fit: a named pipe (the limit turns the hang of a reader
# waiting for its writer into a failure), an endless device. A 2 GiB sparse file is refused from
# its first bytes, not read whole.
file(MAKE_DIRECTORY "${WORK}/special")
execute_process(COMMAND mkfifo "${WORK}/special/pipe.csv" RESULT_VARIABLE made)
execute_process(COMMAND truncate -s 2G "${WORK}/special/sparse.txt" RESULT_VARIABLE sparse_made)
if(NOT made EQUAL 0 OR NOT sparse_made EQUAL 0)
    message(FATAL_ERROR "cannot make the special files in ${WORK}/special")
endif()
foreach(case
        "${WORK}/special/pipe.csv|Cannot read the data file \"${WORK}/special/pipe.csv\": it is not a regular file."
        "/dev/zero|Cannot read the data file \"/dev/zero\": it is not a regular file."
        "${WORK}/special/sparse.txt|The data file \"${WORK}/special/sparse.txt\" is UTF-16 (or binary), not the Shift-JIS or ASCII text of a data file."
        "--fit;${WORK}/special/pipe.csv;--vary;Nd1;${EXAMPLES}/si_default.txt|${WORK}/special/pipe.csv: cannot be read: it is not a regular file"
        "--fit;/dev/zero;--vary;Nd1;${EXAMPLES}/si_default.txt|/dev/zero: cannot be read: it is not a regular file"
        "--fit;${WORK}/special/sparse.txt;--vary;Nd1;${EXAMPLES}/si_default.txt|${WORK}/special/sparse.txt: is larger than 16 MiB, far too large for a measurement")
    string(REPLACE "|" ";" case "${case}")
    list(GET case -1 expected)
    list(REMOVE_AT case -1)
    execute_process(COMMAND "${BATCH}" -o "${WORK}/special/out.txt" ${case} TIMEOUT 120
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status STREQUAL "1" OR NOT errors STREQUAL "${expected}\n")
        message(FATAL_ERROR "${case}: status ${status}, expected 1 and \"${expected}\": ${errors}")
    endif()
endforeach()
if(EXISTS "${WORK}/special/out.txt")
    message(FATAL_ERROR "a refused special file still wrote the output")
endif()
# A measurement of one 10 MB field: the message quotes its start.
string(REPEAT "1" 10485760 ten_megabytes)
file(WRITE "${WORK}/special/long_field.csv" "T,n\n${ten_megabytes},1e15\n")
run_batch_with(1 ARGS --fit "${WORK}/special/long_field.csv" --vary Nd1 "${EXAMPLES}/si_default.txt")
string(REPEAT "1" 40 shown_start)
if(NOT batch_errors STREQUAL "${WORK}/special/long_field.csv:2: \"${shown_start}…\" in the T column is not a finite number\n")
    message(FATAL_ERROR "unexpected message for a 10 MB field: ${batch_errors}")
endif()

# A failed check writes nothing to standard output either.
run_batch_with(2 ARGS "${DATA}/cut_mc_line.txt")
if(NOT batch_output STREQUAL "")
    message(FATAL_ERROR "a failed check still wrote to standard output: ${batch_output}")
endif()

# --format csv: the result rows with the data file's texts, as UTF-8 CSV with CR LF.
foreach(example si_default ge_intrinsic)
    run_batch_with(0 ARGS --format csv -o "${WORK}/${example}.csv" "${EXAMPLES}/${example}.txt")
    csv_of_data_file("${EXAMPLES}/${example}.txt" "${WORK}/${example}_expected.csv")
    expect_same_file("${WORK}/${example}_expected.csv" "${WORK}/${example}.csv" "${example} CSV")
endforeach()
# A short run, to standard output: the data file pads its table with empty rows, the CSV has
# the titles and the one row alone.
run_batch_with(0 OUTPUT_FILE "${WORK}/one_row.csv" ARGS --format=csv "${DATA}/si_donor45_300K.txt")
csv_of_data_file("${WORK}/si_donor45_300K.txt" "${WORK}/one_row_expected.csv")
expect_same_file("${WORK}/one_row_expected.csv" "${WORK}/one_row.csv" "one-row CSV")
file(STRINGS "${WORK}/one_row.csv" one_row_lines)
list(LENGTH one_row_lines line_count)
if(NOT line_count EQUAL 2)
    message(FATAL_ERROR "the CSV of a one-row run has ${line_count} lines")
endif()

# Ten thousand rows, solved and written block by block, come out byte for byte as the file the
# tool made when it still held the whole of it in memory (its size and SHA-256).
string(ASCII 13 carriage_return)
file(READ "${EXAMPLES}/si_default.txt" si_default)
string(REPLACE "Step Temperature[K]: 10\n" "Step Temperature[K]: 0.099\n" ten_thousand_rows
    "${si_default}")
string(REPLACE "\n" "${carriage_return}\n" ten_thousand_rows "${ten_thousand_rows}")
file(WRITE "${WORK}/ten_thousand_rows.txt" "${ten_thousand_rows}")
run_batch("${WORK}/ten_thousand_rows.txt" "${WORK}/ten_thousand_rows_out.txt" 0)
file(SIZE "${WORK}/ten_thousand_rows_out.txt" size)
file(SHA256 "${WORK}/ten_thousand_rows_out.txt" hash)
if(NOT size EQUAL 736307
        OR NOT hash STREQUAL "6a2116a11c9e437b10b467c0cef79d0fbb9f921a2e39aede8f45b88786e03cd3")
    message(FATAL_ERROR "the ten thousand rows differ from the whole file (${size} bytes)")
endif()
run_batch_with(0 OUTPUT_FILE "${WORK}/ten_thousand_rows.csv"
    ARGS --format csv "${WORK}/ten_thousand_rows.txt")
csv_of_data_file("${WORK}/ten_thousand_rows_out.txt" "${WORK}/ten_thousand_rows_expected.csv")
expect_same_file("${WORK}/ten_thousand_rows_expected.csv" "${WORK}/ten_thousand_rows.csv"
    "ten thousand rows CSV")

# A write that fails gives the system's reason.
if(EXISTS /dev/full)
    run_batch_with(1 OUTPUT_FILE /dev/full ARGS "${EXAMPLES}/si_default.txt")
    if(NOT batch_errors STREQUAL "Cannot write to standard output: No space left on device.\n")
        message(FATAL_ERROR "unexpected message for a full standard output: ${batch_errors}")
    endif()
endif()
# Past the file size limit, in the middle of the rows: the old file stays and no temporary is
# left (the limit's signal would end the program before it could clean up).
file(MAKE_DIRECTORY "${WORK}/limited")
file(WRITE "${WORK}/limited/out.txt" "old")
execute_process(
    COMMAND sh -c "ulimit -f 64 && exec \"$0\" \"$@\"" "${BATCH}"
        -o "${WORK}/limited/out.txt" "${WORK}/ten_thousand_rows.txt"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors STREQUAL "Cannot save \"${WORK}/limited/out.txt\": File too large.\n")
    message(FATAL_ERROR "unexpected end past the file size limit (${status}): ${errors}")
endif()
file(GLOB entries RELATIVE "${WORK}/limited" "${WORK}/limited/*" "${WORK}/limited/.*")
file(READ "${WORK}/limited/out.txt" kept)
if(NOT entries STREQUAL "out.txt" OR NOT kept STREQUAL "old")
    message(FATAL_ERROR "a save past the file size limit left ${entries} holding ${kept}")
endif()

# Statistics. A Fermi-Dirac file (its line right after the end marker) runs in Fermi-Dirac and
# writes the line again: its own output reproduces itself. --statistics overrides the file
# either way; a Boltzmann run of the same settings is the designed example, byte for byte.
# (file(READ) gives the lines without their CRs; the bytes are compared whole below.)
set(fermi_dirac_head
    "-----------Data end-----------\nStatistics: Fermi-Dirac\nMajority Carrier: electron\n")
run_batch("${DATA}/written_five_rows_fermi_dirac.txt" "${WORK}/fermi_dirac.txt" 0)
file(READ "${WORK}/fermi_dirac.txt" output)
string(FIND "${output}" "${fermi_dirac_head}" head_at)
if(head_at EQUAL -1)
    message(FATAL_ERROR "a Fermi-Dirac run lost its statistics line:\n${output}")
endif()
run_batch("${WORK}/fermi_dirac.txt" "${WORK}/fermi_dirac_again.txt" 0)
expect_same_file("${WORK}/fermi_dirac.txt" "${WORK}/fermi_dirac_again.txt"
    "a Fermi-Dirac file run again")
run_batch_with(0 ARGS --statistics boltzmann -o "${WORK}/forced_boltzmann.txt"
    "${DATA}/written_five_rows_fermi_dirac.txt")
expect_same_file("${EXAMPLES}/si_default.txt" "${WORK}/forced_boltzmann.txt"
    "a Fermi-Dirac file run with --statistics boltzmann")
run_batch_with(0 ARGS --statistics=fermi-dirac -o "${WORK}/forced_fermi_dirac.txt"
    "${EXAMPLES}/si_default.txt")
expect_same_file("${WORK}/fermi_dirac.txt" "${WORK}/forced_fermi_dirac.txt"
    "a Boltzmann file run with --statistics=fermi-dirac")
# --model KEY=NAME chooses as the option's own flag does; the last choice given wins.
run_batch_with(0 ARGS --model statistics=fermi-dirac -o "${WORK}/model_fermi_dirac.txt"
    "${EXAMPLES}/si_default.txt")
expect_same_file("${WORK}/fermi_dirac.txt" "${WORK}/model_fermi_dirac.txt"
    "a Boltzmann file run with --model statistics=fermi-dirac")
run_batch_with(0 ARGS --statistics fermi-dirac --model=statistics=boltzmann
    -o "${WORK}/model_boltzmann.txt" "${DATA}/written_five_rows_fermi_dirac.txt")
expect_same_file("${EXAMPLES}/si_default.txt" "${WORK}/model_boltzmann.txt"
    "a Fermi-Dirac file run with --statistics fermi-dirac --model=statistics=boltzmann")
file(READ "${EXAMPLES}/si_default.txt" boltzmann_output)
if(output STREQUAL boltzmann_output)
    message(FATAL_ERROR "the Fermi-Dirac run gave the Boltzmann results")
endif()
# The published models of silicon. --list-models names every key and choice with its reference
# and range. A run with all four writes their lines and its output reproduces itself; --model
# overrides the file's lines, back to the designed example byte for byte. A run outside a
# model's published range says so on standard error and still ends with 0.
run_batch_with(0 ARGS --list-models)
foreach(expected "^statistics: statistics" "\ndos: densities of states" "\ngap: band gap"
        "\nionization: ionization" "\nbgn: band-gap narrowing"
        "\n  green1990-param  Green 1990 parametrisation\n[^\n]*doi 10\\.1063/1\\.345414\n *Si only; published range 200–500 K\n"
        "\n  green1990  [^\n]*\n[^\n]*\n *Si only; published range up to 400 K\n"
        "\n  couderc2014  [^\n]*\n[^\n]*doi 10\\.1063/1\\.4867776\n *Si only; published range 77–375 K\n"
        "\n  passler2002  [^\n]*\n[^\n]*Phys\\. Rev\\. B 66, 085201 \\(2002\\)[^\n]*\n *Si only; published range 2–415 K\n"
        "\n  altermatt2006  [^\n]*\n[^\n]*doi 10\\.1063/1\\.2386934 and 10\\.1063/1\\.2386935\n *Si only\n"
        "\n  slotboom1976  [^\n]*\n[^\n]*Solid-State Electron\\. 19, 857 \\(1976\\)"
        "\n  klaassen1992  [^\n]*\n[^\n]*Solid-State Electron\\. 35, 125 \\(1992\\)")
    if(NOT batch_output MATCHES "${expected}")
        message(FATAL_ERROR "--list-models lacks ${expected}:\n${batch_output}")
    endif()
endforeach()
set(published_models --model dos=couderc2014 --model gap=passler2002
    --model ionization=altermatt2006 --model bgn=klaassen1992)
run_batch_with(0 ARGS ${published_models} -o "${WORK}/published.txt" "${EXAMPLES}/si_default.txt")
if(NOT batch_errors STREQUAL "Couderc 2014 densities of states is outside its range (77–375 K) for T = 10–70 K, 380–1000 K; Pässler 2002 band gap is outside its range (2–415 K) for T = 420–1000 K\n")
    message(FATAL_ERROR "unexpected message on the published models' ranges: ${batch_errors}")
endif()
file(READ "${WORK}/published.txt" output)
string(FIND "${output}" "-----------Data end-----------\nDensities of states: Couderc 2014\nBand gap: Passler 2002\nIonization: Altermatt 2006\nBand-gap narrowing: Klaassen 1992\nMajority Carrier: electron\n" head_at)
if(head_at EQUAL -1 OR output STREQUAL boltzmann_output)
    message(FATAL_ERROR "a run with the published models lost their lines or their rows:\n${output}")
endif()
run_batch("${WORK}/published.txt" "${WORK}/published_again.txt" 0)
expect_same_file("${WORK}/published.txt" "${WORK}/published_again.txt"
    "a file of the published models run again")
run_batch_with(0 ARGS --model gap=varshni --model=dos=designed --model bgn=none
    --model ionization=constant -o "${WORK}/published_overridden.txt" "${WORK}/published.txt")
expect_same_file("${EXAMPLES}/si_default.txt" "${WORK}/published_overridden.txt"
    "a file of the published models run with every designed model given")
if(NOT batch_errors STREQUAL "")
    message(FATAL_ERROR "a designed run spoke of ranges: ${batch_errors}")
endif()
# Each model alone changes the rows; the lines in the file are read in any order.
foreach(model dos=green1990-param dos=green1990 dos=couderc2014 gap=passler2002
        ionization=altermatt2006 bgn=slotboom1976 bgn=klaassen1992)
    run_batch_with(0 ARGS --model ${model} -o "${WORK}/one_model.txt" "${EXAMPLES}/si_default.txt")
    file(READ "${WORK}/one_model.txt" one_model)
    if(one_model STREQUAL boltzmann_output)
        message(FATAL_ERROR "--model ${model} gave the designed rows")
    endif()
endforeach()
run_batch_with(0 ARGS --format csv -o "${WORK}/any_order.csv" "${DATA}/models_any_order.txt")
run_batch_with(0 ARGS --format csv --statistics fermi-dirac ${published_models}
    -o "${WORK}/any_order_given.csv" "${DATA}/models_any_order.txt")
expect_same_file("${WORK}/any_order_given.csv" "${WORK}/any_order.csv"
    "the model lines in any order, against the same models given")
run_batch("${DATA}/model_option_unknown_choice.txt" "${WORK}/unknown_choice.txt" 1)
if(NOT batch_errors MATCHES "has \"Band gap: Varshney\" on line 18, which names neither Passler 2002 nor Varshni band gap\\.\n$")
    message(FATAL_ERROR "unexpected message for an unknown band gap: ${batch_errors}")
endif()
# A doping sweep and a fit at temperatures outside a range say so too.
run_batch_with(0 ARGS --model dos=couderc2014 --sweep Nd1=1e14:1e15:1 --temperature 50
    "${EXAMPLES}/si_default.txt")
if(NOT batch_errors STREQUAL "Couderc 2014 densities of states is outside its range (77–375 K) for T = 50 K\n")
    message(FATAL_ERROR "unexpected message of a doping sweep outside a range: ${batch_errors}")
endif()
run_batch_with(0 ARGS --model gap=passler2002 --model dos=green1990-param --fit-range 150:
    --fit "${EXAMPLES}/si_hall.csv" --vary Nd1 "${EXAMPLES}/si_default.txt")
if(NOT batch_errors MATCHES "\nGreen 1990 parametrisation densities of states is outside its range \\(200–500 K\\) for T = 157\\.58–185\\.71 K\n$")
    message(FATAL_ERROR "unexpected message of a fit outside a range: ${batch_errors}")
endif()

# A hand-edited statistics line in another letter case or with a trailing blank runs in
# Fermi-Dirac and is written back in its one written form; one that names no statistics is
# refused with status 1, as the window's Open refuses it, and nothing is written.
foreach(fixture statistics_lower_case statistics_trailing_blank)
    run_batch("${DATA}/${fixture}.txt" "${WORK}/${fixture}.txt" 0)
    file(READ "${WORK}/${fixture}.txt" output)
    string(FIND "${output}" "${fermi_dirac_head}" head_at)
    if(head_at EQUAL -1)
        message(FATAL_ERROR "${fixture}: not run or not written in Fermi-Dirac:\n${output}")
    endif()
endforeach()
run_batch("${DATA}/statistics_unknown.txt" "${WORK}/statistics_unknown.txt" 1)
if(NOT batch_errors STREQUAL "The data file \"${DATA}/statistics_unknown.txt\" has \"Statistics: Fermi Dirac\" on line 18, which names neither Fermi-Dirac nor Boltzmann statistics.\n")
    message(FATAL_ERROR "unexpected message for an unknown statistics: ${batch_errors}")
endif()
if(EXISTS "${WORK}/statistics_unknown.txt")
    message(FATAL_ERROR "a file naming an unknown statistics still wrote its output")
endif()
# The CSV keeps its columns.
run_batch_with(0 OUTPUT_FILE "${WORK}/fermi_dirac.csv"
    ARGS --format csv --statistics fermi-dirac "${EXAMPLES}/si_default.txt")
csv_of_data_file("${WORK}/fermi_dirac.txt" "${WORK}/fermi_dirac_expected.csv")
expect_same_file("${WORK}/fermi_dirac_expected.csv" "${WORK}/fermi_dirac.csv" "Fermi-Dirac CSV")

# A degenerate Boltzmann run (1e20 cm^-3 donors: Ef within 3 kT of Ec from 250 K to 800 K) says
# so on standard error and ends with status 0; in Fermi-Dirac it says nothing.
file(READ "${DATA}/si_donor45_300K.txt" degenerate)
string(REPLACE "Start Temperature[K]: 300" "Start Temperature[K]: 250" degenerate "${degenerate}")
string(REPLACE "End Temperature[K]: 300" "End Temperature[K]: 800" degenerate "${degenerate}")
string(REPLACE "Step Temperature[K]: 10" "Step Temperature[K]: 50" degenerate "${degenerate}")
string(REPLACE "Nd[cm^-3]: 1E16" "Nd[cm^-3]: 1E20" degenerate "${degenerate}")
file(WRITE "${WORK}/degenerate.txt" "${degenerate}")
run_batch("${WORK}/degenerate.txt" "${WORK}/degenerate_out.txt" 0)
if(NOT batch_errors STREQUAL "Boltzmann statistics is not valid for T = 250–800 K (Fermi level within 3 kT of a band edge)\n")
    message(FATAL_ERROR "unexpected message for a degenerate run: ${batch_errors}")
endif()
run_batch_with(0 ARGS --statistics fermi-dirac -o "${WORK}/degenerate_fd.txt" "${WORK}/degenerate.txt")
if(NOT batch_errors STREQUAL "")
    message(FATAL_ERROR "a Fermi-Dirac run spoke of Boltzmann validity: ${batch_errors}")
endif()

# Under a decimal-comma locale the data file reads and writes its numbers with commas, as the
# window there does; CSV is read by programs and keeps the decimal point whatever the locale.
# (tools/setup.sh makes the German locale.)
foreach(format data csv)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=de_DE.UTF-8
            "${BATCH}" --format ${format} -o "${WORK}/decimal_comma.${format}"
            "${DATA}/si_donor45_300K_decimal_comma.txt"
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "decimal-comma ${format}: exit status ${status} (is de_DE.UTF-8 there?): ${errors}")
    endif()
endforeach()
file(READ "${WORK}/decimal_comma.data" decimal_comma_data)
string(FIND "${decimal_comma_data}"
    "300    9,960367183E+15   3,770003956E+3   0,918722496   1,124519231" row)
if(row EQUAL -1)
    message(FATAL_ERROR "the data file lost the locale's decimal comma:\n${decimal_comma_data}")
endif()
string(ASCII 13 cr)
file(WRITE "${WORK}/decimal_comma_expected.csv"
    "Temperature[K],Density of free electrons[cm^-3],Density of free holes[cm^-3],"
    "Fermi energy level[eV],Energy bandgap[eV]${cr}\n"
    "300,9.960367183E+15,3.770003956E+3,0.918722496,1.124519231${cr}\n")
expect_same_file("${WORK}/decimal_comma_expected.csv" "${WORK}/decimal_comma.csv"
    "CSV under a decimal-comma locale")

# A doping sweep: a header line, then one row per density, the density first, then the row that
# a run of that one temperature writes with the level's density typed as that density; the
# densities where that run would say Boltzmann statistics is not valid are named on standard
# error. (si_donor45_300K.txt runs 300 K alone.)
file(READ "${DATA}/si_donor45_300K.txt" one_temperature)
set(density_texts 100000000000000 1E15 1E16 1E17 1E18 1E19 1E20)
set(expected_sweep "Nd1[cm^-3]    T[K]      n[cm^-3]         p[cm^-3]          Ef[eV]        Eg[eV]${cr}\n")
set(not_valid "")
foreach(density IN LISTS density_texts)
    string(REPLACE "Nd[cm^-3]: 1E16" "Nd[cm^-3]: ${density}" typed "${one_temperature}")
    file(WRITE "${WORK}/typed_${density}.txt" "${typed}")
    run_batch("${WORK}/typed_${density}.txt" "${WORK}/typed_${density}_out.txt" 0)
    if(NOT batch_errors STREQUAL "")
        list(APPEND not_valid ${density})
    endif()
    file(READ "${WORK}/typed_${density}_out.txt" typed_output)
    if(NOT typed_output MATCHES "Eg\\[eV\\]\n([^\n]+)\n")
        message(FATAL_ERROR "${density}: no row in the one-temperature run:\n${typed_output}")
    endif()
    string(APPEND expected_sweep "${density}    ${CMAKE_MATCH_1}${cr}\n")
endforeach()
file(WRITE "${WORK}/sweep_expected.txt" "${expected_sweep}")
run_batch_with(0 ARGS --sweep Nd1=1e14:1e20:1 --temperature 300 -o "${WORK}/sweep.txt"
    "${DATA}/si_donor45_300K.txt")
expect_same_file("${WORK}/sweep_expected.txt" "${WORK}/sweep.txt" "a doping sweep")
if(NOT not_valid STREQUAL "1E19;1E20")
    message(FATAL_ERROR "the one-temperature runs said Boltzmann is not valid at ${not_valid}")
endif()
if(NOT batch_errors STREQUAL "Boltzmann statistics is not valid for Nd1 = 1E19–1E20 cm^-3 (Fermi level within 3 kT of a band edge)\n")
    message(FATAL_ERROR "unexpected message for a degenerate doping sweep: ${batch_errors}")
endif()
# Its CSV: the header's first column names the level, the rows are the same texts.
run_batch_with(0 OUTPUT_FILE "${WORK}/sweep.csv"
    ARGS --format csv --sweep Nd1=1e14:1e20:1 --temperature=300 "${DATA}/si_donor45_300K.txt")
string(REGEX REPLACE " +" "," sweep_csv "${expected_sweep}")
string(REPLACE "Nd1[cm^-3],T[K],n[cm^-3],p[cm^-3],Ef[eV],Eg[eV]"
    "Nd1[cm^-3],Temperature[K],Density of free electrons[cm^-3],Density of free holes[cm^-3],Fermi energy level[eV],Energy bandgap[eV]"
    sweep_csv "${sweep_csv}")
file(WRITE "${WORK}/sweep_expected.csv" "${sweep_csv}")
expect_same_file("${WORK}/sweep_expected.csv" "${WORK}/sweep.csv" "a doping sweep's CSV")
# An acceptor in Fermi-Dirac statistics across the point where the acceptors' total equals the
# donors' (1E16): the densities' texts, the end included, and no word on validity.
run_batch_with(0 ARGS --format csv --statistics fermi-dirac --sweep Na1=1e15:1e17:2
    --temperature 300 "${EXAMPLES}/si_default.txt")
string(REGEX MATCHALL "[^\n]+" sweep_lines "${batch_output}")
list(TRANSFORM sweep_lines REPLACE ",.*" "")
if(NOT sweep_lines STREQUAL "Na1[cm^-3];1E15;3.16227766016838E15;1E16;3.16227766016838E16;1E17")
    message(FATAL_ERROR "unexpected densities of an acceptor sweep: ${sweep_lines}")
endif()
if(NOT batch_errors STREQUAL "")
    message(FATAL_ERROR "a Fermi-Dirac doping sweep spoke of Boltzmann validity: ${batch_errors}")
endif()
# Far beyond a double's powers of ten, the sweep runs to its To: 592 decades at one point each,
# then To itself, each decade's text its own.
run_batch_with(0 ARGS --format csv --sweep Nd1=1e-300:1e292:1 --temperature 300
    "${EXAMPLES}/si_default.txt")
string(REGEX MATCHALL "[^\n]+" sweep_lines "${batch_output}")
list(TRANSFORM sweep_lines REPLACE ",.*" "")
set(expected_densities "Nd1[cm^-3]")
foreach(exponent RANGE -300 292)
    # Plain notation from 0.0001 to 1E14, as the program writes the numbers it fills in.
    if(exponent LESS -4 OR exponent GREATER 14)
        list(APPEND expected_densities "1E${exponent}")
    elseif(exponent LESS 0)
        math(EXPR zeros "-${exponent} - 1")
        string(REPEAT "0" ${zeros} leading)
        list(APPEND expected_densities "0.${leading}1")
    else()
        string(REPEAT "0" ${exponent} trailing)
        list(APPEND expected_densities "1${trailing}")
    endif()
endforeach()
if(NOT sweep_lines STREQUAL expected_densities)
    message(FATAL_ERROR "a sweep from 1e-300 to 1e292 did not give each decade up to 1E292: ${sweep_lines}")
endif()
# A failing input check is told as for a temperature run, without the usage, and writes nothing.
string(REPLACE "Mc: 6" "Mc: " no_mc "${one_temperature}")
file(WRITE "${WORK}/sweep_no_mc.txt" "${no_mc}")
run_batch_with(2 ARGS --sweep Nd1=1e14:1e20:1 --temperature 300 -o "${WORK}/sweep_no_mc_out.txt"
    "${WORK}/sweep_no_mc.txt")
if(NOT batch_errors STREQUAL "Please input the number of Mc\n")
    message(FATAL_ERROR "unexpected message for a doping sweep without Mc: ${batch_errors}")
endif()
if(EXISTS "${WORK}/sweep_no_mc_out.txt")
    message(FATAL_ERROR "a doping sweep that failed a check still wrote its output")
endif()
# Under a decimal-comma locale the numbers are read and written with commas, but CSV keeps its
# points.
foreach(format data csv)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=de_DE.UTF-8
            "${BATCH}" --format ${format} --sweep Nd1=1,5e16:1,5e16:1 --temperature 300,0
            "${DATA}/si_donor45_300K_decimal_comma.txt"
        RESULT_VARIABLE status OUTPUT_VARIABLE sweep_output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "decimal-comma doping sweep ${format}: exit status ${status}: ${errors}")
    endif()
    set(decimal_comma_${format} "${sweep_output}")
endforeach()
if(NOT decimal_comma_data MATCHES "\n1,5E16    300    [0-9],[0-9]+E\\+16   ")
    message(FATAL_ERROR "the doping sweep lost the locale's decimal comma:\n${decimal_comma_data}")
endif()
if(NOT decimal_comma_csv MATCHES "\n1\\.5E16,300,[0-9]\\.[0-9]+E\\+16,")
    message(FATAL_ERROR "the doping sweep's CSV lost its decimal points:\n${decimal_comma_csv}")
endif()

# A fit: examples/si_hall.csv was made by tools/make_hall_example.py from donors of 2E16 cm^-3 at
# 44 meV and acceptors of 3E15 cm^-3 at 45 meV, with 5 % scatter; fitted from the far start of
# si_default.txt (39 meV, 1E16 and 1E10 cm^-3), the truth comes back within about two standard
# errors (3.9E14, 0.15 meV and 1.6E14), in either statistics, to standard output or a file.
set(fit_rows "parameter,value,standard_error\n")
string(APPEND fit_rows "Nd1,(1\\.99|2\\.0[0-7])[0-9]*E16,[34]\\.[0-9]+E14\n")
string(APPEND fit_rows "dEd1,(43\\.[89]|44\\.[0-3])[0-9]*,0\\.1[0-9]+\n")
string(APPEND fit_rows "Na1,(2\\.[7-9]|3\\.[0-2])[0-9]*E15,1\\.[0-9]+E14\n$")
foreach(statistics boltzmann fermi-dirac)
    run_batch_with(0 ARGS --statistics ${statistics} --fit "${EXAMPLES}/si_hall.csv"
        --vary Nd1,dEd1,Na1 "${EXAMPLES}/si_default.txt")
    if(NOT batch_output MATCHES "^${fit_rows}")
        message(FATAL_ERROR "${statistics}: unexpected fit of the example:\n${batch_output}")
    endif()
    if(NOT batch_errors MATCHES "^chi\\^2/dof = 0\\.9[0-9]* \\(weighted by the sigmas\\), [0-9]+ iterations, 40 points\n$")
        message(FATAL_ERROR "${statistics}: unexpected fit summary: ${batch_errors}")
    endif()
endforeach()
run_batch_with(0 ARGS -o "${WORK}/fit.csv" --fit=${EXAMPLES}/si_hall.csv --vary=Nd1,dEd1,Na1
    "${EXAMPLES}/si_default.txt")
file(READ "${WORK}/fit.csv" fit_file)
if(NOT fit_file MATCHES "^${fit_rows}" OR NOT batch_output STREQUAL "")
    message(FATAL_ERROR "unexpected fit written to a file:\n${fit_file}")
endif()
# (file(READ) drops the CRs: the bytes are read as hexadecimal.)
file(READ "${WORK}/fit.csv" fit_bytes HEX)
string(REGEX MATCHALL "0d0a" line_ends "${fit_bytes}")
list(LENGTH line_ends line_end_count)
if(NOT line_end_count EQUAL 4)
    message(FATAL_ERROR "the fit's four CSV lines do not end in CR LF: ${fit_bytes}")
endif()

# A fit over a range: the example's points from 30 to 300 K, as many as the line on standard error
# says, and the values of that fit (standard errors a little wider, fewer points); a range
# holding too few points for the parameters is a failed check of the fit: status 2, nothing
# written.
run_batch_with(0 ARGS --fit "${EXAMPLES}/si_hall.csv" --vary Nd1,dEd1,Na1 --fit-range 30:300
    "${EXAMPLES}/si_default.txt")
if(NOT batch_output MATCHES "^parameter,value,standard_error\nNd1,2\\.0[0-9]*E16,4\\.[0-9]+E14\ndEd1,44\\.[0-9]+,0\\.2[0-9]+\nNa1,2\\.[89][0-9]*E15,2\\.[0-9]+E14\n$"
        OR NOT batch_errors MATCHES ", [0-9]+ iterations, 32 points from T = 30 to 300 K \\(8 outside left out\\)\n$")
    message(FATAL_ERROR "unexpected fit over 30-300 K:\n${batch_output}${batch_errors}")
endif()
run_batch_with(2 ARGS --fit "${EXAMPLES}/si_hall.csv" --vary Nd1,dEd1,Na1 --fit-range 399:
    "${EXAMPLES}/si_default.txt")
if(NOT batch_errors STREQUAL "The measurement above T = 399 K has 1 point; fitting 3 parameters needs at least 4\n"
        OR NOT batch_output STREQUAL "")
    message(FATAL_ERROR "unexpected end of a fit over a range with too few points: ${batch_errors}")
endif()

# A Boltzmann fit whose fitted model is degenerate says so on standard error and still ends with
# status 0; fitted in Fermi-Dirac statistics it is valid and says nothing of it.
file(WRITE "${WORK}/degenerate.csv" "T,n\n150,4.9e18\n200,5e18\n300,5e18\n400,5.1e18\n")
foreach(statistics boltzmann fermi-dirac)
    run_batch_with(0 ARGS --statistics ${statistics} --fit "${WORK}/degenerate.csv" --vary Nd1
        "${EXAMPLES}/si_default.txt")
    set(expected FALSE)
    if(statistics STREQUAL "boltzmann")
        set(expected TRUE)
    endif()
    set(warned FALSE)
    if(batch_errors MATCHES "\nBoltzmann statistics is not valid for T = 150–400 K \\(Fermi level within 3 kT of a band edge\\) with the fitted values: fit in Fermi-Dirac statistics\n")
        set(warned TRUE)
    endif()
    if(NOT batch_output MATCHES "^parameter,value,standard_error\nNd1,"
            OR NOT warned STREQUAL expected)
        message(FATAL_ERROR "${statistics}: a degenerate fit: ${batch_output}${batch_errors}")
    endif()
endforeach()

# A bad measurement is exit status 1 with its name, line and fault; nothing is written, an old
# output stays.
file(WRITE "${WORK}/fit_old.csv" "old")
file(WRITE "${WORK}/bad_hall.csv" "# a sample\nT[K],n[cm^-3]\n100,1e15\n200,-5\n")
file(WRITE "${WORK}/exact_hall.csv"
    "T[K],n[cm^-3],sigma_n[cm^-3]\n25.00,2.6045e+09,1.30e+08\n25.62,4.2061e+09,1e-300\n")
foreach(measured
        "bad_hall.csv|${WORK}/bad_hall.csv:4: n must be above 0 cm^-3, not -5"
        "exact_hall.csv|${WORK}/exact_hall.csv:3: sigma_n = 1e-300 cm^-3 is below a millionth of n = 4.2061e+09 cm^-3: no measurement is that exact"
        "no such measurement.csv|${WORK}/no such measurement.csv: cannot be read: No such file or directory")
    string(REPLACE "|" ";" measured "${measured}")
    list(GET measured 0 name)
    list(GET measured 1 message)
    run_batch_with(1 ARGS -o "${WORK}/fit_old.csv" --fit "${WORK}/${name}" --vary Nd1
        "${EXAMPLES}/si_default.txt")
    if(NOT batch_errors STREQUAL "${message}\n")
        message(FATAL_ERROR "unexpected message for the measurement ${name}: ${batch_errors}")
    endif()
endforeach()
file(READ "${WORK}/fit_old.csv" kept)
if(NOT kept STREQUAL "old")
    message(FATAL_ERROR "a refused measurement changed the output: ${kept}")
endif()

# Too few points for the parameters is a failed check of the fit: status 2, nothing written.
file(WRITE "${WORK}/two_points.csv" "T n\n100 1e15\n200 2e15\n")
run_batch_with(2 ARGS --fit "${WORK}/two_points.csv" --vary Nd1,dEd1,Na1
    "${EXAMPLES}/si_default.txt")
if(NOT batch_errors STREQUAL "The measurement has 2 points; fitting 3 parameters needs at least 4\n"
        OR NOT batch_output STREQUAL "")
    message(FATAL_ERROR "unexpected end of a fit with too few points: ${batch_errors}")
endif()

# A fit that does not converge is status 1 with the reason, and writes nothing: holes of a p-type
# sample fitted with the donors of the n-type file's start, which the fit drives to nothing.
file(WRITE "${WORK}/holes.csv" "T,p\n20,1e12\n50,1e14\n100,5e14\n200,1e15\n300,1e15\n")
run_batch_with(1 ARGS -o "${WORK}/fit_old.csv" --fit "${WORK}/holes.csv" --vary Na1,Nd1
    "${EXAMPLES}/si_default.txt")
if(NOT batch_errors MATCHES "^quorvane-batch: the fit did not converge: .*does not determine Nd1 = .+\\.\n$")
    message(FATAL_ERROR "unexpected message for a fit that does not converge: ${batch_errors}")
endif()
file(READ "${WORK}/fit_old.csv" kept)
if(NOT kept STREQUAL "old")
    message(FATAL_ERROR "a fit that did not converge changed the output: ${kept}")
endif()

# A measurement as it was read: a Hall system's Latin-1 export with an ERROR row, and a UTF-16
# spreadsheet table in m^-3 with decimal commas, each to standard output with what it holds on
# standard error; a file with no Hall table is status 1 with its name and nothing printed.
foreach(case
        "hall_typed_latin1.txt|T[K],n[cm^-3],p[cm^-3],sigma_n[cm^-3],sigma_p[cm^-3]\n100,1E15,,,\n200,2.5E16,,,\n|Measured: sample 7, 2 temperatures (1 row with ERROR left out)\nColumns: T=1,n=6, as the file names them\n"
        "hall_field_sweep.txt|T[K],n[cm^-3],p[cm^-3],sigma_n[cm^-3],sigma_p[cm^-3]\n300,,2.5E16,,\n300,,2.5E16,,\n|Measured: sample 7, 2 temperatures\nColumns: T=6,p=4, as the file names them\n"
        "utf16_semicolons.csv|T[K],n[cm^-3],p[cm^-3],sigma_n[cm^-3],sigma_p[cm^-3]\n100,1.5E15,,,\n200,2.5E15,,,\n|Measured: 2 temperatures\nColumns: T=1,n=2, as the file names them\n"
        "unnamed_columns.txt;--columns;T=1,n=2|T[K],n[cm^-3],p[cm^-3],sigma_n[cm^-3],sigma_p[cm^-3]\n100,1E15,,,\n200,2.5E16,,,\n300,3.1E16,,,\n|Measured: 3 temperatures\nColumns: T=1,n=2, as chosen\n"
        "hall_both_forms.txt;--columns=T=1,n=6|T[K],n[cm^-3],p[cm^-3],sigma_n[cm^-3],sigma_p[cm^-3]\n100,1E15,,,\n200,2.5E16,,,\n300,3.1E16,,,\n300,3.1E16,,,\n|Measured: sample 7, 4 temperatures\nColumns: T=1,n=6, as chosen\n")
    string(REPLACE "|" ";" case "${case}")
    list(GET case -1 summary)
    list(GET case -2 rows)
    list(GET case 0 name)
    list(LENGTH case length)
    math(EXPR column_arguments "${length} - 3")
    list(SUBLIST case 1 ${column_arguments} columns)
    run_batch_with(0 ARGS --read-measurement "${DATA}/${name}" ${columns})
    if(NOT batch_output STREQUAL "${rows}" OR NOT batch_errors STREQUAL "${summary}")
        message(FATAL_ERROR "${name} read as:\n${batch_output}${batch_errors}")
    endif()
endforeach()
file(WRITE "${WORK}/read_old.csv" "old")
run_batch_with(1 ARGS -o "${WORK}/read_old.csv" --read-measurement "${DATA}/hall_iv_only.txt")
file(READ "${WORK}/read_old.csv" kept)
if(NOT batch_errors MATCHES "hall_iv_only.txt: no Hall table: " OR NOT kept STREQUAL "old")
    message(FATAL_ERROR "an export without a Hall table: ${batch_errors}, output ${kept}")
endif()

# Columns no guess can tell apart are status 1 without --columns, naming the roles missing and the
# file's columns, with nothing printed and an old output left; for a fit as for a reading. A choice
# that does not fit the file is a wrong command line.
foreach(run "--read-measurement" "--fit")
    set(fit_arguments "")
    if(run STREQUAL "--fit")
        set(fit_arguments --vary Nd1 "${EXAMPLES}/si_default.txt")
    endif()
    run_batch_with(1 ARGS -o "${WORK}/read_old.csv" ${run} "${DATA}/script_names.csv"
        ${fit_arguments})
    file(READ "${WORK}/read_old.csv" kept)
    if(NOT batch_errors STREQUAL "${DATA}/script_names.csv:1: unknown column \"Temp_K\" (the columns are T, n, p, sigma_n and sigma_p); the roles T and n or p are unset: choose the columns with --columns, e.g. --columns T=1,n=2 (its columns: 1 \"Temp_K\", 2 \"n_Hall\", 3 \"rho_ohm_cm\")\n"
            OR NOT kept STREQUAL "old")
        message(FATAL_ERROR "${run}: columns unset: ${batch_errors}, output ${kept}")
    endif()
    run_batch_with(2 ARGS ${run} "${DATA}/unnamed_columns.txt" --columns T=1,n=5 ${fit_arguments})
    if(NOT batch_errors MATCHES "^quorvane-batch: --columns: ${DATA}/unnamed_columns.txt:1: column 5, chosen for n, is beyond the 3 columns of the file\n\nUsage: ")
        message(FATAL_ERROR "${run}: a column beyond the file: ${batch_errors}")
    endif()
endforeach()
# A fit of a table without a header, its columns chosen: the density column's values fitted.
run_batch_with(0 ARGS --fit "${DATA}/unnamed_columns.txt" --columns T=1,n=2 --vary Nd1
    "${EXAMPLES}/si_default.txt")
if(NOT batch_output MATCHES "^parameter,value,standard_error\nNd1,[0-9.]+E1[5-7],"
        OR NOT batch_errors MATCHES ", 3 points\n$")
    message(FATAL_ERROR "a fit with its columns chosen: ${batch_output}${batch_errors}")
endif()
