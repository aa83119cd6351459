// SPDX-License-Identifier: GPL-3.0-or-later
#include "bindings.h"

#include "core/number_format.h"

namespace quorvane::python {

// An input's text: a text as given, a number as the program writes a value it fills in itself.
std::string inputText(const py::handle &value, const std::string &what)
{
    if (py::isinstance<py::str>(value))
        return value.cast<std::string>();
    if (!py::isinstance<py::bool_>(value)) {
        const double number = PyFloat_AsDouble(value.ptr());
        if (!(number == -1.0 && PyErr_Occurred()))
            return formatSettingValue(number);
        PyErr_Clear();
    }
    throw py::type_error(what + " must be a number or a text, not "
                         + std::string(py::str(py::type::handle_of(value).attr("__name__"))));
}

std::string filePath(const py::object &path)
{
    return py::module_::import("os").attr("fspath")(path).cast<std::string>();
}

} // namespace quorvane::python
