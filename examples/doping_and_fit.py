# SPDX-License-Identifier: GPL-3.0-or-later
# A notebook-style tour of the quorvane module: a doping sweep of silicon at 300 K in both
# statistics, a fit of examples/si_hall.csv, and one picture of both. Each "# %%" starts a cell;
# run it whole with
#     PYTHONPATH=build/python python3 examples/doping_and_fit.py [PICTURE]
# (PICTURE: docs/python_example.png by default).
# %%
import pathlib
import sys

import matplotlib

matplotlib.use("Agg")  # pictures without a display
import matplotlib.pyplot as plt
import quorvane

here = pathlib.Path(__file__).resolve().parent
picture = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent / "docs" / "python_example.png"

# %% The silicon example: Sb donors and B acceptors; Si fills the material constants.
si = quorvane.Settings(material="Si", start=20, end=500, step=5,
                       donors=[("Sb", 39, 1e16)], acceptors=[("B", 45, 1e10)])

# %% The donor density from 1E14 to 1E20 cm^-3 at 300 K, in both statistics.
boltzmann = quorvane.doping_sweep(si, level="Nd1", start=1e14, stop=1e20, per_decade=20,
                                  temperature=300)
fermi_dirac = quorvane.doping_sweep(si.with_(statistics="fermi-dirac"), level="Nd1", start=1e14,
                                    stop=1e20, per_decade=20, temperature=300)
print("Boltzmann not valid for Nd1 from", boltzmann.validity[0][0], "cm^-3")

# %% Fit the Hall measurement: the donor's density and energy and the acceptors' density.
measured = quorvane.read_measurement(here / "si_hall.csv")
result = quorvane.fit(si, measured, vary=["Nd1", "dEd1", "Na1"])
for name, value in result.values.items():
    print(f"{name} = {value:.4g} ± {result.errors[name]:.2g}")
print(f"chi^2/dof = {result.chi2_per_dof:.3g} after {result.iterations} iterations")
fitted = quorvane.temperature_sweep(result.fitted_settings())

# %% One picture: the doping sweep's Fermi level, and the fit against the measurement.
figure, (left, right) = plt.subplots(1, 2, figsize=(10, 4), layout="constrained")
left.semilogx(boltzmann.density, boltzmann.Ef, label="Ef, Boltzmann")
left.semilogx(fermi_dirac.density, fermi_dirac.Ef, "--", label="Ef, Fermi-Dirac")
left.semilogx(boltzmann.density, boltzmann.Eg, color="grey", label="Ec")
left.set(xlabel="Nd [cm$^{-3}$]", ylabel="Energy from Ev [eV]", title="Si at 300 K")
left.legend()
right.semilogy(1000 / measured.T, measured.n, "s", fillstyle="none", label="measured n")
right.semilogy(1000 / fitted.T, fitted.n, label="fitted n")
right.set(xlabel="1000/T [1/K]", ylabel="n [cm$^{-3}$]", xlim=(0, 42),
          title=f"Nd = {result.values['Nd1']:.3g} cm$^{{-3}}$, dEd = {result.values['dEd1']:.1f} meV")
right.legend()
figure.savefig(picture, dpi=100)
print("wrote", picture)
