# SPDX-License-Identifier: GPL-3.0-or-later
# The Python module's pytest files, one ctest entry each, run by the interpreter the module is
# built for with the built module first on its path. A file whose tests all vanished fails:
# pytest ends with status 5 when it collects none.
foreach(test_file IN ITEMS
        test_batch_agreement
        test_independent_physics
        test_settings
        test_bad_input
        test_interrupt
        test_work_threads
        test_decimal_point)
    add_test(NAME python_${test_file}
        COMMAND ${Python3_EXECUTABLE} -m pytest -q -p no:cacheprovider
            --rootdir=${CMAKE_CURRENT_SOURCE_DIR}/python
            ${CMAKE_CURRENT_SOURCE_DIR}/python/${test_file}.py)
    set_tests_properties(python_${test_file} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "PYTHONPATH=${QUORVANE_PYTHON_DIR};QUORVANE_BATCH=$<TARGET_FILE:quorvane-batch>;QUORVANE_EXAMPLES_DIR=${PROJECT_SOURCE_DIR}/examples;QUORVANE_TEST_DATA_DIR=${CMAKE_CURRENT_SOURCE_DIR}/data;PYTHONDONTWRITEBYTECODE=1")
endforeach()

# The README's example script runs as written, its picture into the build folder.
add_test(NAME python_example
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/examples/doping_and_fit.py
        ${CMAKE_CURRENT_BINARY_DIR}/python_example.png)
set_tests_properties(python_example PROPERTIES
    ENVIRONMENT "PYTHONPATH=${QUORVANE_PYTHON_DIR};PYTHONDONTWRITEBYTECODE=1;MPLCONFIGDIR=${CMAKE_CURRENT_BINARY_DIR}/matplotlib")
