"""A data set edited in Python studies as the same edit made in its file; a
refused data set raises with every fault; a wrong argument names itself."""

import os

import pytest

import flumex
from conftest import command_json, source_path

EARTHDAM = "examples/earthdam.dat"


def edited_file(scratch, edit):
    """The example's file with the lines edited, written beside the test."""
    with open(source_path(EARTHDAM), encoding="ascii") as f:
        lines = f.read().splitlines()
    lines = edit(lines)
    path = os.path.join(scratch, "edited.dat")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    return path


def card_field(line, first_column, value):
    """The line with the ten columns from first_column (1-based) replaced."""
    line = line.ljust(first_column + 9)
    return line[:first_column - 1] + f"{value:>10}" + line[first_column + 9:]


def wider_breach(lines):
    return [card_field(l, 51, "400.00") if l.startswith("C4") else l for l in lines]


def new_section(lines):
    # A section half a mile below section 3, NCS = 5 levels; NS 12 -> 13.
    out = []
    for line in lines:
        out.append(card_field(line, 11, "13") if line.startswith("C5") else line)
    at = out.index("C6- 4" + out[[l[:5] for l in out].index("C6- 4")][5:])
    added = ["C6- 4           4.00      8.00"] + [
        f"C7-{j + 1}      {h:>10.2f}{b:>10.2f}{s:>10.2f}{n:>10.3f}"
        for j, (h, b, s, n) in enumerate([(1108, 170, 0, 0.04), (1118, 475, 0, 0.045),
                                          (1133, 1010, 170, 0.06), (1158, 1900, 450, 0.07),
                                          (1208, 3100, 1000, 0.08)])]
    return out[:at] + added + out[at:]


@pytest.mark.parametrize("edit_file, edit_data_set", [
    (wider_breach, lambda ds: setattr(ds, "BW", 400.0)),
    (new_section, lambda ds: ds.add_section(
        D=4.0, FLD=8.0, HS=[1108, 1118, 1133, 1158, 1208], BS=[170, 475, 1010, 1900, 3100],
        BSS=[0, 0, 170, 450, 1000], CM=[0.04, 0.045, 0.06, 0.07, 0.08], at=3)),
])
@pytest.mark.parametrize("dynamic", [False, True])
def test_an_edit_in_python_gives_what_the_same_edit_in_the_file_gives(
        edit_file, edit_data_set, dynamic, scratch):
    path = edited_file(scratch, edit_file)
    _, expected, _ = command_json(["run", path] + (["--dynamic"] if dynamic else []), scratch)
    ds = flumex.read_data_set(source_path(EARTHDAM))
    edit_data_set(ds)
    ds.source = path  # the name the JSON gives
    study = flumex.run(ds, dynamic=dynamic)
    assert study.to_json() == expected
    unedited = flumex.run(flumex.read_data_set(source_path(EARTHDAM)))
    assert unedited.to_csv() != study.to_csv()


def refused(scratch, text):
    path = os.path.join(scratch, "refused.dat")
    with open(path, "w", encoding="ascii") as f:
        f.write(text)
    return path


def test_a_refused_data_set_raises_with_every_fault():
    ds = flumex.read_data_set(source_path(EARTHDAM))
    ds.BME = 1300.0       # above HDE: no breach height
    ds.D[3] = ds.D[2]     # river miles not increasing
    ds.BS[5, 2] = 0.0     # a level without width
    ds.BSS[5, 2] = 0.0
    with pytest.raises(flumex.DataSetError) as raised:
        flumex.run(ds)
    faults = raised.value.faults
    assert [reason for reason, _ in faults] == [
        "river_mile_not_increasing", "breach_height_not_positive", "level_without_width"]
    assert "CROSS SECTION  4: RIVER MILE (D)       3.50 IS NOT GREATER THAN" in faults[0][1]
    assert "BREACH HEIGHT (HDE - BME)     -50.00 FT IS NOT POSITIVE" in faults[1][1]
    assert "CROSS SECTION  6, LEVEL 3" in faults[2][1]
    for _, message in faults:
        assert message in str(raised.value)
    assert isinstance(raised.value, ValueError)


def test_a_data_set_made_in_python_without_sections_is_refused_as_its_card_would_be():
    with pytest.raises(flumex.DataSetError) as raised:
        flumex.run(flumex.DataSet())
    assert raised.value.faults == [
        ("card_error", "*** CARD C5: NS = 0 IS LESS THAN THE 1 CROSS SECTION REQUIRED.  "
                       "PROGRAM TERMINATED.")]


@pytest.mark.parametrize("make, reason, words", [
    (lambda scratch: os.path.join(scratch, "missing.dat"), "missing",
     "cannot open the data set (No such file or directory)"),
    (lambda scratch: scratch, "folder", "cannot open the data set (a folder, not a file)"),
    (lambda scratch: refused(scratch, "C1        DAM\nC2        RIVER\n"), "ends_early",
     "refused.dat:3: the data set ends after 2 lines where card C3 was expected"),
    (lambda scratch: refused(scratch, "C1        DAM\nC2        RIVER\nC3        x\n"),
     "card_error", "C3"),
])
def test_a_file_that_cannot_be_read_raises_naming_it(make, reason, words, scratch):
    path = make(scratch)
    with pytest.raises(flumex.DataSetError) as raised:
        flumex.read_data_set(path)
    assert [r for r, _ in raised.value.faults] == [reason]
    assert words in str(raised.value)
    assert path in str(raised.value)


DS = flumex.read_data_set(source_path(EARTHDAM))


@pytest.mark.parametrize("call, error, words", [
    (lambda: flumex.run("earthdam.dat"), TypeError,
     "run(): argument 'data_set' must be a flumex.DataSet, not str"),
    (lambda: flumex.run(DS, dynamic="yes"), TypeError,
     "run(): argument 'dynamic' must be a bool, not str"),
    (lambda: flumex.run(DS, dynamic=1), TypeError,
     "run(): argument 'dynamic' must be a bool, not int"),
    (lambda: flumex.run(DS, units=2), TypeError, "run(): argument 'units' must be a str, not int"),
    (lambda: flumex.run(DS, units="metric"), ValueError,
     "run(): argument 'units' must be 'us' or 'si', not 'metric'"),
    (lambda: flumex.run(DS, inflow="flash"), ValueError,
     "run(): argument 'inflow' must be 'breach' or 'triangular', not 'flash'"),
    (lambda: flumex.read_data_set(7), TypeError,
     "read_data_set(): argument 'path' must be a str or os.PathLike, not int"),
    (lambda: flumex.breach_check(DS, dam_height_ft="tall"), TypeError,
     "breach_check(): argument 'dam_height_ft' must be a number, not str"),
    (lambda: flumex.breach_check(DS, failure_mode="seepage"), ValueError,
     "breach_check(): argument 'failure_mode' must be one of 'overtopping', 'piping', not "
     "'seepage'"),
    (lambda: flumex.breach_check(DS, embankment_width_ft=0.5), ValueError, "breach_check(): "),
    (lambda: flumex.run(DS).write(json=3), TypeError,
     "Study.write(): argument 'json' must be a str or os.PathLike, not int"),
])
def test_a_bad_argument_raises_naming_it(call, error, words):
    with pytest.raises(error) as raised:
        call()
    assert words in str(raised.value)


def test_a_file_the_run_refuses_is_read_to_be_mended(scratch):
    path = edited_file(scratch, lambda lines: [
        card_field(l, 21, "1300.00") if l.startswith("C4") else l for l in lines])
    ds = flumex.read_data_set(path)
    with pytest.raises(flumex.DataSetError) as raised:
        flumex.run(ds)
    assert [reason for reason, _ in raised.value.faults] == ["breach_height_not_positive"]
    ds.BME = 1150.0
    assert flumex.run(ds).breach == flumex.run(flumex.read_data_set(source_path(EARTHDAM))).breach
