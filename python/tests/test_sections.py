"""flumex.sections_from_terrain: the data set `flumex sections` cuts from the
same terrain model and river line, returned ready to run."""

import os

import pytest

import flumex
from conftest import run_command


OPTIONS = dict(z_units="m", levels=4, top="10m", pool=310, breach_bottom=300, volume=500,
               breach_width="30m", failure_time=30)


def test_the_cut_is_the_commands_and_runs(valley, scratch):
    dem, river = valley
    stations = [0, 0.2, 0.4, 0.6, 0.8, 1.0]
    command_out = os.path.join(scratch, "command.dat")
    words = ["sections", "--dem", dem, "--centerline", river,
             "--stations", ",".join(map(str, stations)), "--out", command_out]
    for key, value in OPTIONS.items():
        words += ["--" + key.replace("_", "-"), str(value)]
    status, _, err = run_command(words, scratch)
    assert status == 0, err
    module_out = os.path.join(scratch, "module.dat")
    ds = flumex.sections_from_terrain(dem=dem, centerline=river, stations=stations,
                                      out=module_out, **OPTIONS)
    with open(module_out, "rb") as a, open(command_out, "rb") as b:
        assert a.read() == b.read()
    assert os.path.exists(os.path.join(scratch, "module.geo.gpkg"))
    assert (ds.NS, ds.NCS) == (6, 4)
    assert flumex.run(ds).breach["peak_outflow_cfs"] > 0


@pytest.mark.parametrize("kwargs, error, words", [
    (dict(pool=280), OSError, "is not above the ground at the dam"),
    (dict(levels="four"), TypeError,
     "sections_from_terrain(): argument 'levels' must be an int, not str"),
    (dict(depth=3), TypeError, "an unexpected keyword argument 'depth'"),
    (dict(stations=[0, "far"]), TypeError, "argument 'stations' item must be a number"),
])
def test_a_bad_option_is_refused_naming_it(valley, scratch, kwargs, error, words):
    dem, river = valley
    options = dict(OPTIONS, dem=dem, centerline=river, stations=[0, 0.5, 1.0],
                   out=os.path.join(scratch, "cut.dat"))
    options.update(kwargs)
    with pytest.raises(error) as raised:
        flumex.sections_from_terrain(**options)
    assert words in str(raised.value)
