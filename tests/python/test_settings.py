# SPDX-License-Identifier: GPL-3.0-or-later
"""Settings as the window's fields hold them: made from keywords with the presets' constants,
read from data files, changed by copy, and written as the window's Save As > Data writes them."""

import pytest
import quorvane

from conftest import EXAMPLES, TEST_DATA

# keywords: the texts the fields then hold
KEYWORD_TEXTS = {
    "preset fills the constants": (dict(material="Si"), dict(
        material="Si", eg0="1.17", alpha="4.73", beta="636", mc="6", mde="0.33", mdh="0.55")),
    "given constant beats the preset": (dict(material="GaAs", mc=2), dict(material="GaAs", mc="2")),
    "own material leaves the constants empty": (dict(material="Mine"), dict(eg0="", mc="")),
    "numbers as the program writes them": (dict(start=10, end=1e3, step=0.5, eg0=1.1700000000000002),
                                           dict(start="10", end="1000", step="0.5", eg0="1.17")),
    "texts as typed": (dict(start=" 10", step="1e1"), dict(start=" 10", step="1e1")),
    "numpy numbers": (dict(start=__import__("numpy").float32(2.5), end=__import__("numpy").int64(7)),
                      dict(start="2.5", end="7")),
    "levels' numbers and texts": (dict(donors=[("Sb", 39, 1e16)], acceptors=[("B", "45", "1E10")]),
                                  dict(donors=[("Sb", "39", "1E16")], acceptors=[("B", "45", "1E10")])),
    "statistics": (dict(statistics="fermi-dirac"), dict(statistics="fermi-dirac")),
    "Boltzmann by default": (dict(), dict(statistics="boltzmann", material="", donors=[])),
    "models by their batch names": (dict(models={"statistics": "fermi-dirac"}),
                                    dict(statistics="fermi-dirac")),
    "designed models by default": (dict(), dict(models={"statistics": "boltzmann", "dos": "designed",
                                                        "gap": "varshni", "ionization": "constant",
                                                        "bgn": "none"})),
}


@pytest.mark.parametrize("name", KEYWORD_TEXTS)
def test_keywords_give_the_fields_texts(name):
    keywords, texts = KEYWORD_TEXTS[name]
    settings = quorvane.Settings(**keywords)
    for field, text in texts.items():
        assert getattr(settings, field) == text, field


def test_with_changes_a_copy_only():
    si = quorvane.Settings(material="Si", start=10, end=100, step=10, donors=[("P", 45, 1e15)])
    ge = si.with_(material="Ge", step=5)
    assert (si.material, si.eg0, si.step) == ("Si", "1.17", "10")
    assert (ge.material, ge.eg0, ge.mc, ge.step, ge.donors) == ("Ge", "0.7437", "4", "5", si.donors)
    assert si.with_() == si and si.with_(step=5) != si


@pytest.mark.parametrize("path", [EXAMPLES / "si_default.txt", EXAMPLES / "ge_intrinsic.txt",
                                  TEST_DATA / "statistics_lower_case.txt",
                                  TEST_DATA / "non_ascii_values.txt"], ids=lambda path: path.name)
def test_written_file_is_the_batch_tool_output_byte_for_byte(batch, tmp_path, path):
    """The window's Save As > Data right after a run writes what quorvane-batch writes."""
    expected = tmp_path / "batch.txt"
    batch("-o", expected, path)
    written = tmp_path / "module.txt"
    settings = quorvane.read_settings(path)
    settings.write(written)
    assert written.read_bytes() == expected.read_bytes()
    assert quorvane.read_settings(str(written)) == settings


def test_read_settings_takes_the_statistics_line():
    assert quorvane.read_settings(TEST_DATA / "statistics_lower_case.txt").statistics == "fermi-dirac"
    assert quorvane.read_settings(EXAMPLES / "si_default.txt").statistics == "boltzmann"


def test_models_choose_as_the_batch_tool_does(batch, tmp_path):
    """models={key: name} makes the run quorvane-batch --model key=name makes."""
    expected = tmp_path / "batch.txt"
    batch("-o", expected, "--model", "statistics=fermi-dirac", EXAMPLES / "si_default.txt")
    settings = quorvane.read_settings(EXAMPLES / "si_default.txt").with_(models={"statistics": "fermi-dirac"})
    written = tmp_path / "module.txt"
    settings.write(written)
    assert written.read_bytes() == expected.read_bytes()
    assert settings.with_(models={}) == settings, "options not given keep their choice"


def test_repr_shows_every_field():
    text = repr(quorvane.Settings(material="Si", donors=[("Sb", 39, 1e16)]))
    for part in ("material='Si'", "mdh='0.55'", "donors=[('Sb', '39', '1E16')]", "statistics='boltzmann'"):
        assert part in text


def test_type_stubs_name_what_the_module_offers():
    """The stubs beside the module list its functions and classes and each class's members."""
    import ast
    import pathlib

    stub = ast.parse(pathlib.Path(quorvane.__file__).with_name("quorvane.pyi").read_text())
    declared = {node.name: node for node in stub.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    offered = {name for name in dir(quorvane) if not name.startswith("_")}
    assert offered == set(declared)
    for name, node in declared.items():
        if isinstance(node, ast.ClassDef) and node.name != "InputError":
            members = {item.name for item in node.body if isinstance(item, ast.FunctionDef)}
            for base in node.bases:
                members |= {item.name for item in declared[base.id].body if isinstance(item, ast.FunctionDef)}
            public = {member for member in vars(getattr(quorvane, name)) if not member.startswith("_")}
            assert public <= members, (name, public - members)
