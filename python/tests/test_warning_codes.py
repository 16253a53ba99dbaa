"""Every warning the module gives for a data set of the sources has a stable
code, the one the command's JSON gives it, and a code the documents list:
the classic run's, the dynamic routing's and the ensemble's."""

import json
import os
import re

import pytest

import flumex
from conftest import DATA_SETS, run_command, source_path

CODE = re.compile(r"^[a-z][a-z0-9_]*$")


def documented_codes():
    """The codes of the tables of docs/warnings.md and docs/dynamic.md."""
    codes = set()
    for name in ("warnings.md", "dynamic.md"):
        with open(source_path(os.path.join("docs", name)), encoding="utf-8") as f:
            codes.update(re.findall(r"^\| `([a-z0-9_]+)` \|", f.read(), re.MULTILINE))
    return codes


DOCUMENTED = documented_codes()


def command_document(args, scratch):
    out = os.path.join(scratch, "command.json")
    if os.path.exists(out):
        os.remove(out)
    run_command([*args, "--json", out, "--report", os.path.join(scratch, "command.txt")], scratch)
    if not os.path.exists(out):
        return None
    with open(out, encoding="utf-8") as f:
        return json.load(f)


def assert_coded(warnings, written, where):
    codes = [w.code for w in warnings]
    for code in codes:
        assert CODE.match(code), f"{where}: code {code!r}"
        assert code in DOCUMENTED, f"{where}: {code} is in neither docs/warnings.md nor dynamic.md"
    assert codes == [w["code"] for w in written], where
    assert [w.sentence for w in warnings] == [w["sentence"] for w in written], where


# Every data set as it is, and the examples with a breach twenty times wider,
# which the limit of section 1 cuts.
CASES = [pytest.param(d, 1, id=d) for d in DATA_SETS] + [
    pytest.param(d, 20, id=f"{d}-wide") for d in DATA_SETS if d.startswith("examples/")]


def case_path(data_set, widened, scratch):
    """The data set's file, or its widened copy written beside the scratch."""
    if widened == 1:
        return source_path(data_set)
    ds = flumex.read_data_set(source_path(data_set))
    ds.BW = ds.BW * widened
    path = os.path.join(scratch, "wide.dat")
    ds.write(path)
    return path


def run_warnings(path, scratch):
    """The module's and the command's warnings of a dynamic run; None when the
    data set is refused."""
    document = command_document(["run", path, "--dynamic"], scratch)
    if document is None:
        with pytest.raises(flumex.DataSetError):
            flumex.run(flumex.read_data_set(path), dynamic=True)
        return None
    study = flumex.run(flumex.read_data_set(path), dynamic=True)
    return study.warnings, document["warnings"] + document["dynamic"]["warnings"]


@pytest.mark.parametrize("data_set, widened", CASES)
def test_every_warning_of_a_run_has_the_code_of_the_commands_json(data_set, widened, scratch):
    given = run_warnings(case_path(data_set, widened, scratch), scratch)
    if given is not None:
        assert_coded(*given, data_set)


@pytest.mark.parametrize("data_set, widened", CASES)
def test_every_warning_of_an_ensemble_has_the_code_of_the_commands_json(data_set, widened,
                                                                        scratch):
    path = case_path(data_set, widened, scratch)
    document = command_document(["ensemble", path, "--members", "40", "--seed", "3"], scratch)
    if document is None:
        with pytest.raises(ValueError):
            flumex.ensemble(flumex.read_data_set(path), members=40, seed=3)
        return
    ensemble = flumex.ensemble(flumex.read_data_set(path), members=40, seed=3, threads=2)
    assert_coded(ensemble.warnings, document["warnings"], data_set)


def test_the_cases_give_several_codes(scratch):
    """The tables above are not empty: between them the cases give the codes
    of the point of interest, the breach's submergence and width limit, and
    the ensemble's width limit."""
    seen = set()
    for case in CASES:
        data_set, widened = case.values
        ds = flumex.read_data_set(case_path(data_set, widened, scratch))
        try:
            seen.update(w.code for w in flumex.run(ds).warnings)
        except flumex.DataSetError:
            continue
        seen.update(w.code for w in flumex.ensemble(ds, members=40, seed=3).warnings)
    assert {"point_of_interest_moved", "breach_peak_submerged", "breach_width_limited",
            "ensemble_width_always_limited"} <= seen, seen
