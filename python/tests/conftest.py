"""Shared fixtures of the module's tests: where the sources and the program
are, the data sets bundled with them, the flumex command run on one, and a
synthetic valley on a terrain model written by the test."""

import glob
import json
import os
import subprocess

import numpy as np
import pytest

SOURCE_DIR = os.environ["FLUMEX_SOURCE_DIR"]
PROGRAM = os.environ["FLUMEX_PROGRAM"]

# Every data set of the sources: the examples and the test data sets.
DATA_SETS = sorted(
    os.path.relpath(path, SOURCE_DIR)
    for pattern in ("examples/*.dat", "*/testdata/*.dat")
    for path in glob.glob(os.path.join(SOURCE_DIR, pattern))
)


def source_path(relative):
    return os.path.join(SOURCE_DIR, relative)


def run_command(args, cwd):
    """The flumex command's exit status, standard output and error."""
    done = subprocess.run([PROGRAM, *args], cwd=cwd, capture_output=True, check=False)
    return done.returncode, done.stdout, done.stderr


def command_json(args, cwd):
    """The JSON document the command writes with --json, its text and
    parsed; None when the command wrote none."""
    out = os.path.join(cwd, "command.json")
    if os.path.exists(out):
        os.remove(out)
    status, _, _ = run_command([*args, "--json", out, "--report", os.path.join(cwd, "r.txt")], cwd)
    if not os.path.exists(out):
        return status, None, None
    with open(out, encoding="utf-8") as f:
        text = f.read()
    return status, text, json.loads(text)


def same_number(module_value, json_value):
    """The module gives the computed value; the JSON its shortest decimal,
    which reads back to the same 32-bit float."""
    if json_value is None:
        return module_value is None or bool(np.isnan(module_value))
    return np.float32(module_value) == np.float32(json_value)


def assert_same(module_value, json_value, where):
    if isinstance(json_value, dict):
        assert isinstance(module_value, dict), where
        assert list(module_value) == list(json_value), where
        for key, value in json_value.items():
            assert_same(module_value[key], value, f"{where}.{key}")
    elif isinstance(json_value, list) and json_value and all(
            isinstance(v, (int, float)) and not isinstance(v, bool) or v is None
            for v in json_value):
        assert isinstance(module_value, np.ndarray), where
        assert len(module_value) == len(json_value), where
        for k, value in enumerate(json_value):
            assert same_number(module_value[k], value), f"{where}[{k}]"
    elif isinstance(json_value, list):
        assert len(module_value) == len(json_value), where
        for k, value in enumerate(json_value):
            assert_same(module_value[k], value, f"{where}[{k}]")
    elif isinstance(json_value, float) or (isinstance(json_value, int)
                                           and not isinstance(json_value, bool)
                                           and isinstance(module_value, float)):
        assert same_number(module_value, json_value), where
    else:
        assert module_value == json_value, where


@pytest.fixture
def scratch(tmp_path):
    return str(tmp_path)


@pytest.fixture
def source():
    return source_path


@pytest.fixture
def valley(scratch):
    """A straight valley running east, its bed falling 4 m a kilometre and
    its sides rising 8 m in 100 m, as a GeoTIFF in UTM zone 15 (metres) with
    its river line."""
    nx, ny, cell = 200, 80, 10.0
    x0, y0 = 500000.0, 4000000.0
    yc = y0 + ny * cell / 2
    asc = os.path.join(scratch, "valley.asc")
    with open(asc, "w", encoding="ascii") as f:
        f.write(f"ncols {nx}\nnrows {ny}\nxllcorner {x0}\nyllcorner {y0}\n"
                f"cellsize {cell}\nNODATA_value -9999\n")
        for j in range(ny):
            y = y0 + (ny - 0.5 - j) * cell
            f.write(" ".join("%.2f" % (300 - 0.004 * (i + 0.5) * cell + 0.08 * abs(y - yc))
                             for i in range(nx)) + "\n")
    dem = os.path.join(scratch, "valley.tif")
    subprocess.run(["gdal_translate", "-q", "-a_srs", "EPSG:32615", asc, dem], check=True)
    river = os.path.join(scratch, "river.geojson")
    with open(river, "w", encoding="ascii") as f:
        json.dump({"type": "FeatureCollection",
                   "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32615"}},
                   "features": [{"type": "Feature", "properties": {},
                                 "geometry": {"type": "LineString",
                                              "coordinates": [[x0 + 50, yc], [x0 + 1950, yc]]}}]},
                  f)
    return dem, river
