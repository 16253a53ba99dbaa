"""flumex.map: the flood maps `flumex run --map` and `flumex ensemble --map`
write, from the same study with the same options: the same files, the
JSON's map object as the summary, and the grids read back as arrays."""

import json
import os
import sqlite3
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import flumex
from conftest import assert_same, run_command

try:
    from osgeo import gdal
except ImportError:
    gdal = None

CUT = dict(z_units="m", levels=4, top="10m", pool=310, breach_bottom=300, volume=500,
           breach_width="30m", failure_time=30)
STATIONS = [0, 0.2, 0.4, 0.6, 0.8, 1.0]


@pytest.fixture
def cut_valley(valley, scratch):
    """The valley cut into a data set with its geometry GeoPackage beside it,
    and three houses: two on the valley floor, one high on its side."""
    dem, river = valley
    data_set = os.path.join(scratch, "valley.dat")
    flumex.sections_from_terrain(dem=dem, centerline=river, stations=STATIONS, out=data_set,
                                 **CUT)
    houses = os.path.join(scratch, "houses.geojson")
    with open(houses, "w", encoding="ascii") as f:
        json.dump({"type": "FeatureCollection",
                   "crs": {"type": "name",
                           "properties": {"name": "urn:ogc:def:crs:EPSG::32615"}},
                   "features": [{"type": "Feature", "properties": {"people": people},
                                 "geometry": {"type": "Point", "coordinates": [x, y]}}
                                for x, y, people in ((500400, 4000400, 4),
                                                     (501200, 4000410, 7),
                                                     (501000, 4000790, 100))]}, f)
    return data_set, houses


def folder_files(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _, names in os.walk(folder) for name in names)


def geopackage_rows(path):
    """Every table's rows, the time each layer last changed left out."""
    with sqlite3.connect(path) as db:
        tables = [row[0] for row in db.execute(
            "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")]
        rows = {}
        for table in tables:
            columns = [row[1] for row in db.execute(f"PRAGMA table_info('{table}')")
                       if row[1] != "last_change"]
            if columns:
                rows[table] = sorted(db.execute(
                    f"SELECT {', '.join(columns)} FROM '{table}'").fetchall(), key=repr)
    return rows


def assert_same_files(command_dir, module_dir):
    names = folder_files(command_dir)
    assert names == folder_files(module_dir)
    for name in names:
        a, b = os.path.join(command_dir, name), os.path.join(module_dir, name)
        if name.endswith(".gpkg"):
            assert geopackage_rows(a) == geopackage_rows(b), name
            continue
        with open(a, "rb") as fa, open(b, "rb") as fb:
            assert fa.read() == fb.read(), name


def with_folder(value, folder, replacement):
    """The map object with the folder its files were written in renamed."""
    if isinstance(value, dict):
        return {k: with_folder(v, folder, replacement) for k, v in value.items()}
    if isinstance(value, list):
        return [with_folder(v, folder, replacement) for v in value]
    if isinstance(value, str):
        return value.replace(folder, replacement)
    return value


CASES = [
    pytest.param({}, dict(dynamic=False, units="us"), {}, id="classic"),
    pytest.param({"--dynamic": None, "--units": "si", "--warning-delay": "0.25",
                  "--arrival-depth": "0.5", "--population-field": "people"},
                 dict(dynamic=True, units="si"),
                 dict(warning_delay=0.25, arrival_depth=0.5, population_field="people"),
                 id="dynamic-si-people"),
]


@pytest.mark.parametrize("words, run_options, map_options", CASES)
def test_the_maps_are_the_commands(cut_valley, scratch, words, run_options, map_options):
    data_set, houses = cut_valley
    if "population_field" in map_options:
        words = {**words, "--structures": houses}
        map_options = {**map_options, "structures": houses}
    command_dir = os.path.join(scratch, "command_maps")
    args = ["run", data_set, "--map", command_dir, "--json", os.path.join(scratch, "run.json"),
            "--report", os.path.join(scratch, "run.txt")]
    for option, value in words.items():
        args += [option] if value is None else [option, value]
    status, _, err = run_command(args, scratch)
    assert status == 0, err
    with open(os.path.join(scratch, "run.json"), encoding="utf-8") as f:
        command_map = json.load(f)["map"]

    module_dir = os.path.join(scratch, "module_maps")
    study = flumex.run(flumex.read_data_set(data_set), **run_options)
    summary = flumex.map(study, out=module_dir, grids=True, **map_options)

    assert_same_files(command_dir, module_dir)
    grids = [answer.pop("grids") for answer in summary["answers"]]
    transforms = [answer.pop("geotransform") for answer in summary["answers"]]
    assert_same(with_folder(summary, module_dir, command_dir), command_map, "map")
    area = "flooded_area_ha" if run_options["units"] == "si" else "flooded_area_acres"
    # Each number as json.load reads the command's: the same decimal.
    assert [a[area] for a in summary["answers"]] == [a[area] for a in command_map["answers"]]
    assert [a["answer"] for a in summary["answers"]] == \
        (["classic", "dynamic"] if run_options["dynamic"] else ["classic"])
    if "structures" in map_options:
        # The house high on the valley's side stays dry.
        assert 0 < summary["answers"][0]["people_at_risk"]["total"] <= 11

    for answer, answer_grids, transform in zip(summary["answers"], grids, transforms):
        tifs = sorted(os.path.splitext(os.path.basename(f))[0]
                      for f in answer["files"] if f.endswith(".tif"))
        assert sorted(answer_grids) == tifs
        depth = answer_grids["depth"]
        assert depth.dtype == np.float32 and depth.shape == (80, 200)
        # Every wet cell has a depth; the dry cells hold none.
        assert np.count_nonzero(np.isfinite(depth)) == answer["wet_cells"]
        assert np.nanmin(depth) >= 0
        cell_m2 = transform[1] * -transform[5]
        m2 = 10000.0 if area.endswith("ha") else 4046.8564224
        assert answer[area] == pytest.approx(answer["wet_cells"] * cell_m2 / m2, rel=1e-6)
        if gdal is not None:
            for name, cells in answer_grids.items():
                grid = gdal.Open(os.path.join(command_dir, answer["answer"], name + ".tif"))
                band = grid.GetRasterBand(1)
                values = band.ReadAsArray().astype(np.float32)
                values[values == band.GetNoDataValue()] = np.nan
                np.testing.assert_array_equal(cells, values, err_msg=name)


def test_the_ensemble_maps_are_the_commands(cut_valley, scratch):
    data_set, _ = cut_valley
    command_dir = os.path.join(scratch, "command_maps")
    status, _, err = run_command(["ensemble", data_set, "--members", "24", "--seed", "5",
                                  "--units", "si", "--map", command_dir, "--report",
                                  os.path.join(scratch, "table.txt")], scratch)
    assert status == 0, err
    # The maps take the ensemble's units.
    ensemble = flumex.ensemble(flumex.read_data_set(data_set), members=24, seed=5, threads=2,
                               map_surfaces=True, units="si")
    module_dir = os.path.join(scratch, "module_maps")
    summary = flumex.map(ensemble, out=module_dir, grids=True)
    assert_same_files(command_dir, module_dir)
    answers = {a["answer"]: a for a in summary["answers"]}
    assert sorted(answers) == ["classic", "ensemble"]
    probability = answers["ensemble"]["grids"]["probability"]
    assert np.nanmin(probability) >= 0 and np.nanmax(probability) <= 100
    assert "flooded_area_ha" in answers["ensemble"]


def test_maps_on_many_threads_at_once_are_each_the_maps_made_alone(cut_valley, scratch):
    data_set, _ = cut_valley
    studies = []
    for k in range(4):
        ds = flumex.read_data_set(data_set)
        ds.BW = ds.BW * (0.6 + 0.25 * k)
        studies.append(flumex.run(ds, dynamic=k % 2 == 1))

    def mapped(k, kind):
        folder = os.path.join(scratch, f"{kind}{k}")
        summary = flumex.map(studies[k], out=folder, grids=True)
        return folder, summary

    alone = [mapped(k, "alone") for k in range(len(studies))]
    with ThreadPoolExecutor(max_workers=4) as pool:
        together = list(pool.map(lambda k: mapped(k, "together"), range(len(studies))))
    for (alone_dir, a), (together_dir, t) in zip(alone, together):
        assert_same_files(alone_dir, together_dir)
        for answer_a, answer_t in zip(a["answers"], t["answers"]):
            assert answer_a["wet_cells"] == answer_t["wet_cells"]
            for name, cells in answer_a["grids"].items():
                np.testing.assert_array_equal(cells, answer_t["grids"][name], err_msg=name)
    # The breaches differ, and so do their floods.
    assert len({a["answers"][0]["wet_cells"] for _, a in alone}) > 1


def test_a_bad_argument_is_refused_naming_it(cut_valley, scratch):
    data_set, _ = cut_valley
    ds = flumex.read_data_set(data_set)
    study = flumex.run(ds)
    out = os.path.join(scratch, "maps")
    cases = [
        (dict(study=ds), TypeError,
         "map(): argument 'study' must be a flumex.Study or a flumex.Ensemble, not DataSet"),
        (dict(out=3), TypeError, "map(): argument 'out' must be"),
        (dict(out="-"), ValueError, "map(): argument 'out' must name a folder"),
        (dict(geometry=7), TypeError, "map(): argument 'geometry' must be"),
        (dict(warning_delay="1"), TypeError,
         "map(): argument 'warning_delay' must be a number, not str"),
        (dict(warning_delay=-1), ValueError,
         "map(): argument 'warning_delay' must be from 0 to 1000 hours"),
        (dict(arrival_depth=2000), ValueError, "argument 'arrival_depth' must be from 0 to 1000"),
        (dict(units="metric"), ValueError,
         "map(): argument 'units' must be 'us' or 'si', not 'metric'"),
        (dict(population_field=1), TypeError, "map(): argument 'population_field' must be"),
        (dict(grids=1), TypeError, "map(): argument 'grids' must be a bool, not int"),
        (dict(depth=3), TypeError, "depth=3"),
        (dict(geometry=os.path.join(scratch, "none.gpkg")), OSError,
         "flumex: cannot write the flood maps: "),
        (dict(study=flumex.ensemble(ds, members=4)), ValueError,
         "the ensemble kept no members' water surfaces"),
    ]
    for kwargs, error, words in cases:
        options = {"study": study, "out": out, **kwargs}
        with pytest.raises(error) as raised:
            flumex.map(**options)
        assert words in str(raised.value), kwargs
    # A data set made in Python has no file beside which its geometry lies.
    made = ds.copy()
    made.source = ""
    with pytest.raises(ValueError, match="argument 'geometry' must be given"):
        flumex.map(flumex.run(made), out=out)
