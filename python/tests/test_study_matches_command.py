"""The module's studies equal the flumex command's outputs for every data set
of the sources, in both units: the JSON byte for byte, every field of it as
the module's values, the CSV and the classic report."""

import json
import os

import pytest

import flumex
from conftest import DATA_SETS, assert_same, run_command, same_number, source_path


def assert_sections_same(arrays, json_sections, where):
    """Each section object of the JSON against the arrays' row, its groups
    (jump) flattened under the CSV's names."""
    for k, section in enumerate(json_sections):
        flat = {}
        for name, value in section.items():
            if name in ("jump",):
                for sub in ("river_mile", "river_km", "max_elevation_ft", "max_elevation_m",
                            "max_depth_ft", "max_depth_m"):
                    column = f"{name}_{sub}"
                    if column in arrays:
                        flat[column] = None if value is None else value[sub]
            else:
                flat[name] = value
        for name, value in flat.items():
            cell = arrays[name][k]
            if isinstance(value, str) or (value is None and arrays[name].dtype == object):
                assert cell == value, f"{where}[{k}].{name}"
            else:
                assert same_number(cell, value), f"{where}[{k}].{name}: {cell} != {value}"


def warning_fields(warning):
    """A flumex.Warning as the JSON writes it (an empty classic text as null)."""
    return {"code": warning.code, "level": warning.level, "sentence": warning.sentence,
            "values": warning.values, "classic": warning.classic or None}


def command_outputs(args, scratch):
    paths = {kind: os.path.join(scratch, f"command.{kind}") for kind in ("json", "csv", "txt")}
    status, _, err = run_command([*args, "--json", paths["json"], "--csv", paths["csv"],
                                  "--report", paths["txt"]], scratch)
    outputs = {}
    for kind, path in paths.items():
        if os.path.exists(path):
            with open(path, "rb") as f:
                outputs[kind] = f.read()
    return status, err, outputs


@pytest.mark.parametrize("units", ["us", "si"])
@pytest.mark.parametrize("data_set", DATA_SETS)
def test_a_run_gives_the_commands_results(data_set, units, scratch):
    path = source_path(data_set)
    status, err, outputs = command_outputs(["run", path, "--units", units], scratch)
    if "json" not in outputs:
        with pytest.raises(flumex.DataSetError):
            flumex.run(flumex.read_data_set(path), units=units)
        return
    study = flumex.run(flumex.read_data_set(path), units=units)
    assert study.to_json().encode() == outputs["json"]
    assert study.to_csv().encode() == outputs["csv"]
    assert study.report_text.encode() == outputs["txt"]

    document = json.loads(outputs["json"])
    assert study.units == units
    assert_same(study.dam, document["dam"], "dam")
    assert_same(study.breach, document["breach"], "breach")
    assert_same(study.point_of_interest, document["point_of_interest"], "point_of_interest")
    assert_same(study.breach_check, document["breach_check"], "breach_check")
    assert_same([warning_fields(w) for w in study.warnings], document["warnings"], "warnings")
    assert_sections_same(study.sections, document["sections"], "sections")
    assert study.dynamic is None


@pytest.mark.parametrize("inflow", ["breach", "triangular"])
@pytest.mark.parametrize("data_set", DATA_SETS)
def test_a_dynamic_run_gives_the_commands_results(data_set, inflow, scratch):
    path = source_path(data_set)
    status, err, outputs = command_outputs(["run", path, "--dynamic", "--inflow", inflow], scratch)
    if "json" not in outputs:
        with pytest.raises(flumex.DataSetError):
            flumex.run(flumex.read_data_set(path), dynamic=True, inflow=inflow)
        return
    study = flumex.run(flumex.read_data_set(path), dynamic=True, inflow=inflow)
    assert study.to_json().encode() == outputs["json"]
    assert study.to_csv().encode() == outputs["csv"]
    assert study.report_text.encode() == outputs["txt"]
    dynamic = json.loads(outputs["json"])["dynamic"]
    sections = dynamic.pop("sections")
    assert_same({k: v for k, v in study.dynamic.items() if k != "sections"}, dynamic, "dynamic")
    assert_sections_same(study.dynamic["sections"], sections, "dynamic.sections")


def test_the_written_outputs_are_the_commands(scratch):
    path = source_path("examples/earthdam.dat")
    command_plots = os.path.join(scratch, "command-plots")
    status, err, outputs = command_outputs(["run", path, "--dynamic", "--plots", command_plots],
                                           scratch)
    assert status == 0, err
    study = flumex.run(flumex.read_data_set(path), dynamic=True)
    written = {kind: os.path.join(scratch, f"module.{kind}") for kind in ("json", "csv", "txt")}
    plots = os.path.join(scratch, "module-plots")
    html = os.path.join(scratch, "module.html")
    study.write(report=written["txt"], json=written["json"], csv=written["csv"], html=html,
                plots=plots)
    for kind, file in written.items():
        with open(file, "rb") as f:
            assert f.read() == outputs[kind], kind
    assert sorted(os.listdir(plots)) == sorted(os.listdir(command_plots))
    for name in os.listdir(plots):
        with open(os.path.join(plots, name), "rb") as a, \
                open(os.path.join(command_plots, name), "rb") as b:
            assert a.read() == b.read(), name
    with open(html, encoding="utf-8") as f:
        document = f.read()
    assert document.startswith("<!DOCTYPE html>") and "LONG VALLEY DAM" in document


def test_the_dicts_are_the_commands_json_objects(scratch):
    path = source_path("examples/earthdam.dat")
    _, _, outputs = command_outputs(["run", path, "--units", "si"], scratch)
    document = json.loads(outputs["json"])
    study = flumex.run(flumex.read_data_set(path), units="si")
    assert study.breach == document["breach"]
    assert study.point_of_interest == document["point_of_interest"]


@pytest.mark.parametrize("outputs, error, words", [
    (dict(json="same.out", csv="same.out"), ValueError, "Study.write(): "),
    (dict(report=source_path("examples/earthdam.dat")), ValueError, "Study.write(): "),
    (dict(json="-"), ValueError, "argument 'json' must name a file"),
    (dict(json=os.path.join("no such folder", "r.json")), OSError, "no such folder"),
])
def test_outputs_that_cannot_be_written_raise_with_the_programs_message(
        outputs, error, words, scratch):
    study = flumex.run(flumex.read_data_set(source_path("examples/earthdam.dat")))
    outputs = {k: v if os.path.isabs(v) or v == "-" else os.path.join(scratch, v)
               for k, v in outputs.items()}
    with pytest.raises(error) as raised:
        study.write(**outputs)
    assert words in str(raised.value)
