"""flumex.ensemble: the command's outputs byte for byte, the same result on
any number of threads, and members that are the ones computed."""

import json
import os

import numpy as np
import pytest

import flumex
from conftest import run_command, source_path

EARTHDAM = source_path("examples/earthdam.dat")


def command_outputs(args, scratch):
    paths = {k: os.path.join(scratch, f"command.{k}") for k in ("json", "csv", "txt")}
    status, _, err = run_command(["ensemble", EARTHDAM, *args, "--json", paths["json"],
                                  "--csv", paths["csv"], "--report", paths["txt"]], scratch)
    assert status == 0, err
    out = {}
    for kind, path in paths.items():
        with open(path, encoding="utf-8") as f:
            out[kind] = f.read()
    return out


@pytest.mark.parametrize("args, kwargs", [
    (["--members", "3000"], dict(members=3000)),
    (["--members", "2000", "--seed", "7", "--bw-sigma", "0.3", "--vol-sigma", "0.05",
      "--percentiles", "10,50,90,99"],
     dict(members=2000, seed=7, bw_sigma=0.3, vol_sigma=0.05, percentiles=[10, 50, 90, 99])),
    (["--members", "60", "--dynamic"], dict(members=60, dynamic=True)),
    (["--members", "500", "--units", "si"], dict(members=500, units="si")),
])
def test_an_ensemble_gives_the_commands_outputs(args, kwargs, scratch):
    expected = command_outputs(args, scratch)
    e = flumex.ensemble(flumex.read_data_set(EARTHDAM), threads=3, **kwargs)
    assert e.to_json() == expected["json"]
    assert e.to_csv() == expected["csv"]
    assert e.table_text == expected["txt"]
    assert e.members_computed + sum(e.refused.values()) == kwargs["members"]
    assert list(e.percentiles) == sorted(kwargs.get("percentiles", [5, 50, 95]))
    assert e.sections["max_flow_cfs"].shape == (12, len(e.percentiles))
    document = json.loads(expected["json"])
    for k, section in enumerate(document["sections"]):
        for name in ("members_flooded", "probability_flooded"):
            value = e.sections[name][k]
            assert (np.isnan(value) if section[name] is None else value == section[name]), name


def test_the_same_seed_gives_the_same_ensemble_on_any_number_of_threads():
    ds = flumex.read_data_set(EARTHDAM)
    one = flumex.ensemble(ds, members=1500, threads=1)
    many = flumex.ensemble(ds, members=1500, threads=6)
    assert one.to_json() == many.to_json()


def test_the_members_given_back_are_the_members_computed(scratch):
    ds = flumex.read_data_set(EARTHDAM)
    drawn = flumex.ensemble(ds, members=500, vol_sigma=0.1, seed=3)
    members = drawn.members
    design = os.path.join(scratch, "design.csv")
    names = ["bw_ft", "tfm_min", "n_factor", "vol_acre_ft"]
    with open(design, "w", encoding="ascii") as f:
        f.write(",".join(names) + "\n")
        for k in range(500):
            f.write(",".join(str(members[n][k]) for n in names) + "\n")
    from_file = flumex.ensemble(ds, members_file=design)
    for name in names:
        assert np.array_equal(from_file.members[name], members[name])
    assert np.array_equal(from_file.qdm_cfs, drawn.qdm_cfs)
    for name in ("max_flow_cfs", "max_depth_ft", "probability_flooded"):
        assert np.array_equal(from_file.sections[name], drawn.sections[name], equal_nan=True)


DS = flumex.read_data_set(EARTHDAM)


@pytest.mark.parametrize("kwargs, error, words", [
    (dict(), ValueError, "give either members"),
    (dict(members=10, members_file="x.csv"), ValueError, "give either members"),
    (dict(members="many"), TypeError, "ensemble(): argument 'members' must be an int, not str"),
    (dict(members=0), ValueError, "ensemble(): argument 'members' must be from 1 to 10000000"),
    (dict(members=10, bw_sigma=3), ValueError, "argument 'bw_sigma' must be from 0 to 2"),
    (dict(members=10, percentiles=[50, 101]), ValueError, "argument 'percentiles'"),
    (dict(members=10, percentiles="5,95"), TypeError,
     "argument 'percentiles' must be a sequence of numbers, not str"),
    (dict(members=10, threads=-1), ValueError, "argument 'threads'"),
    (dict(members=10, units="metric"), ValueError,
     "ensemble(): argument 'units' must be 'us' or 'si', not 'metric'"),
    (dict(members=10, map_surfaces="yes"), TypeError,
     "ensemble(): argument 'map_surfaces' must be a bool, not str"),
    (dict(members_file="/nonexistent/design.csv"), OSError, "/nonexistent/design.csv"),
])
def test_a_bad_ensemble_argument_is_refused_naming_it(kwargs, error, words):
    with pytest.raises(error) as raised:
        flumex.ensemble(DS, **kwargs)
    assert words in str(raised.value)


def test_an_ensemble_whose_every_width_is_cut_says_so_as_its_json_does(scratch):
    """A breach far wider than section 1 allows: the limit cuts every member's
    width, and the notice names the centre the widths were drawn around."""
    wide = flumex.read_data_set(EARTHDAM)
    wide.BW = 5000.0
    e = flumex.ensemble(wide, members=200, threads=2)
    assert e.breach_width_limited == 200
    [notice] = e.warnings
    assert (notice.code, notice.level, notice.classic) == ("ensemble_width_always_limited",
                                                            "notice", "")
    assert notice.values["members"] == 200
    assert np.float32(notice.values["centre_width_ft"]) == np.float32(5000.0)
    assert "the centre of the widths drawn, is 5000.0 ft" in notice.sentence
    [written] = json.loads(e.to_json())["warnings"]
    assert (written["code"], written["sentence"]) == (notice.code, notice.sentence)
    # Without the cut, no notice.
    assert flumex.ensemble(flumex.read_data_set(EARTHDAM), members=50).warnings == []


def test_the_ensembles_notice_speaks_the_units_chosen():
    wide = flumex.read_data_set(EARTHDAM)
    wide.BW = 5000.0
    [us] = flumex.ensemble(wide, members=20).warnings
    [si] = flumex.ensemble(wide, members=20, units="si").warnings
    assert us.values == si.values
    assert "is 5000.0 ft" in us.sentence and "is 1524.0 m" in si.sentence
