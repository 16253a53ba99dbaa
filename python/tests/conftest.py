"""Shared fixtures of the module's tests: where the sources and the program
are, the data sets bundled with them, and the flumex command run on one."""

import glob
import json
import os
import subprocess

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


@pytest.fixture
def scratch(tmp_path):
    return str(tmp_path)


@pytest.fixture
def source():
    return source_path
