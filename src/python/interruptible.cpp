// SPDX-License-Identifier: GPL-3.0-or-later
#include "interruptible.h"

namespace quorvane::python {

bool waitLookingForSignals(std::future<void> &done)
{
    pybind11::gil_scoped_release release;
    while (done.wait_for(WaitSlice) != std::future_status::ready) {
        pybind11::gil_scoped_acquire acquire;
        if (PyErr_CheckSignals() != 0)
            return true;
    }
    return false;
}

} // namespace quorvane::python
