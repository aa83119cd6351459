// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the parts of the Python module share: the one exception for bad input and how the core's
// refusals become it.

#include "core/data_file_codec.h"
#include "core/input_checks.h"
#include "core/number_parse.h"

#include <pybind11/pybind11.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace quorvane::python {

namespace py = pybind11;

// Raised in Python as quorvane.InputError, a ValueError, with the core's own message.
class InputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The request a core function prepares, or InputError with its message: a failed check, a text
// that is not a number, a data file that cannot be read or hold a text.
template<typename Prepare> auto checked(Prepare &&prepare)
{
    try {
        auto prepared = std::forward<Prepare>(prepare)();
        if (const auto *failure = std::get_if<InputCheckFailure>(&prepared))
            throw InputError(failure->message);
        return std::get<0>(std::move(prepared));
    } catch (const ConversionError &error) {
        throw InputError(error.what());
    } catch (const DataFileError &error) {
        throw InputError(error.what());
    }
}

// An input's text: a text as given, a number (not a bool) as the program writes a value it fills
// in itself (1e16: "1E16"); anything else raises TypeError naming `what`.
std::string inputText(const py::handle &value, const std::string &what);

// A path given as a text or a path-like object (pathlib.Path), as os.fspath takes it.
std::string filePath(const py::object &path);

void bindSettings(py::module_ &module);
void bindRuns(py::module_ &module);

} // namespace quorvane::python
