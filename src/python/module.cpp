// SPDX-License-Identifier: GPL-3.0-or-later
#include "bindings.h"

#include "core/version.h"

#include <pybind11/numpy.h>

PYBIND11_MODULE(quorvane, module)
{
    namespace python = quorvane::python;
    module.doc() = R"(Quorvane's carrier statistics for scripts: every calculation of the program on
numpy arrays, with the program's checks and messages.

Units: temperatures in K, densities in cm^-3, ionization energies in meV, the Fermi level and the
band gap in eV from the valence band edge (Ev = 0, Ec = Eg).

    import quorvane
    si = quorvane.Settings(material="Si", start=10, end=1000, step=10,
                           donors=[("Sb", 39, 1e16)], acceptors=[("B", 45, 1e10)])
    rows = quorvane.temperature_sweep(si)      # rows.T, rows.n, rows.p, rows.Ef, rows.Eg
)";
    module.attr("__version__") = quorvane::programVersion();
    pybind11::register_exception<python::InputError>(module, "InputError", PyExc_ValueError);
    module.attr("InputError").attr("__doc__")
        = "Bad input, with the program's own message: a failed check of a run, a text that is "
          "not a number, a file that cannot be read or saved. A ValueError.";
    // numpy's C API is looked up here, once, while importing keeps other threads out: looked
    // up first by threads at once, one imports numpy while the others wait for it holding the
    // GIL that the import needs.
    pybind11::dtype::of<double>();
    python::bindSettings(module);
    python::bindRuns(module);
}
