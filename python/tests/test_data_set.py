"""flumex.DataSet: the cards' fields as attributes, the sections as arrays
that write through, sections added and removed, and the file written."""

import os

import numpy as np
import pytest

import flumex
from conftest import command_json


def small_valley():
    """Four sections of three levels, the valley of run/testdata/small_valley.dat."""
    ds = flumex.DataSet()
    ds.dam_name = "SMALL TEST DAM"
    ds.river_name = "TEST CREEK"
    ds.JNK = 3
    ds.HDE, ds.BME, ds.VOL, ds.QO = 560.0, 500.0, 2000.0, 150.0
    ds.NCS = 3
    widths = [[120, 486, 1020], [122, 495, 1040], [125, 505, 1061], [127, 515, 1081]]
    for i in range(4):
        invert = 500.0 - 10.0 * i
        ds.add_section(D=float(i), FLD=0.0 if i == 0 else 6.0,
                       HS=[invert, invert + 30, invert + 60], BS=widths[i],
                       BSS=[0, 0, widths[i][0]], CM=[0.040, 0.044, 0.048])
    return ds


def test_a_data_set_built_in_python_runs_as_the_file_it_copies(scratch, source):
    path = os.path.join(scratch, "small.dat")
    small_valley().write(path)
    _, _, written = command_json(["run", path], scratch)
    _, _, original = command_json(["run", source("run/testdata/small_valley.dat")], scratch)
    assert written is not None
    written.pop("data_set")
    original.pop("data_set")
    assert written == original


def test_the_file_is_the_cards_text(scratch):
    path = os.path.join(scratch, "small.dat")
    ds = small_valley()
    ds.write(path)
    with open(path, "rb") as f:
        assert f.read() == ds.cards().encode()


def test_arrays_are_views_of_the_data_set():
    ds = small_valley()
    assert ds.HS.shape == (4, 3) and ds.HS.dtype == np.float32
    assert ds.D.shape == (4,)
    ds.BS[1, 2] = 999.0
    ds.D[3] = 3.5
    assert ds.BS[1, 2] == 999.0 and ds.D[3] == np.float32(3.5)
    ds.CM = np.full((4, 3), 0.05)
    assert np.all(ds.CM == np.float32(0.05))
    ds.NCS = 2
    assert ds.HS.shape == (4, 2)


def test_sections_are_added_and_removed_in_their_place():
    ds = small_valley()
    ds.add_section(D=0.5, FLD=6.0, HS=[495, 525, 555], BS=[121, 490, 1030], at=1)
    assert list(ds.D) == [0.0, 0.5, 1.0, 2.0, 3.0]
    assert list(ds.HS[1]) == [495, 525, 555]
    assert list(ds.BSS[1]) == [0, 0, 0] and list(ds.CM[1]) == [0, 0, 0]
    assert list(ds.HS[2]) == [490, 520, 550]
    ds.remove_section(at=1)
    assert list(ds.D) == [0.0, 1.0, 2.0, 3.0]
    assert list(ds.BS[1]) == [122, 495, 1040]
    ds.remove_section()
    assert ds.NS == 3


def test_a_copy_is_independent():
    ds = small_valley()
    other = ds.copy()
    other.BW = 300.0
    other.HS[0, 0] = 1.0
    assert ds.BW == 0.0 and ds.HS[0, 0] == 500.0


@pytest.mark.parametrize("name, value, error, words", [
    ("BW", "wide", TypeError, "DataSet.BW must be a number, not str"),
    ("BW", True, TypeError, "DataSet.BW must be a number, not bool"),
    ("BW", float("nan"), ValueError, "DataSet.BW must be a finite number"),
    ("IDAM", 1.5, TypeError, "DataSet.IDAM must be an int, not float"),
    ("NS", 51, ValueError, "DataSet.NS must be from 0 to 50, not 51"),
    ("NCS", 9, ValueError, "DataSet.NCS must be from 0 to 8, not 9"),
    ("dam_name", 7, TypeError, "DataSet.dam_name must be a str, not int"),
    ("poi_name", "X" * 26, ValueError, "DataSet.poi_name holds at most 25 characters, not 26"),
    ("HS", [[1, 2, 3]], ValueError, "DataSet.HS must have the shape (4, 3)"),
    ("D", [0, 1, 2, float("inf")], ValueError, "DataSet.D must hold finite numbers"),
    ("FLD", "deep", TypeError, "DataSet.FLD must be an array of numbers, not str"),
])
def test_a_value_the_field_cannot_hold_is_refused_naming_the_field(name, value, error, words):
    ds = small_valley()
    with pytest.raises(error) as raised:
        setattr(ds, name, value)
    assert words in str(raised.value)


@pytest.mark.parametrize("call, error, words", [
    (lambda ds: ds.add_section(D="far", FLD=0, HS=[1, 2, 3], BS=[1, 2, 3]), TypeError,
     "DataSet.add_section(): argument 'D' must be a number, not str"),
    (lambda ds: ds.add_section(D=4, FLD=0, HS=[1, 2], BS=[1, 2, 3]), ValueError,
     "DataSet.add_section(): argument 'HS' must have the shape (3,)"),
    (lambda ds: ds.add_section(D=4, FLD=0, HS=[1, 2, 3], BS=[1, 2, 3], at=9), IndexError,
     "no section 9 among 5"),
    (lambda ds: ds.remove_section(at="first"), TypeError,
     "DataSet.remove_section(): argument 'at' must be an int, not str"),
    (lambda ds: ds.write(3), TypeError,
     "DataSet.write(): argument 'path' must be a str or os.PathLike, not int"),
])
def test_a_bad_argument_is_refused_naming_it(call, error, words):
    ds = small_valley()
    with pytest.raises(error) as raised:
        call(ds)
    assert words in str(raised.value)


def test_a_file_that_cannot_be_written_raises_with_the_programs_message(scratch):
    path = os.path.join(scratch, "no such folder", "small.dat")
    with pytest.raises(OSError) as raised:
        small_valley().write(path)
    assert path in str(raised.value)
    assert not os.path.exists(os.path.dirname(path))


@pytest.mark.parametrize("edit, words", [
    (lambda ds: setattr(ds, "VOL", 1e12), "card C4, field VOL (columns 31-40): found '*"),
    (lambda ds: ds.D.__setitem__(3, 1e9), "card C6 of section 4, field D (columns 11-20)"),
    (lambda ds: ds.CM.__setitem__((0, 0), 3e38),
     "card C7 of section 1, level 1, field CM (columns 41-50)"),
    (lambda ds: [ds.remove_section() for _ in range(4)], "CARD C5: NS = 0 IS LESS THAN"),
])
def test_a_data_set_whose_file_could_not_be_read_back_is_not_written(scratch, edit, words):
    """A value too large for its field would be saved as asterisks: the file
    is not written, the old one stays, and the fault names the card."""
    path = os.path.join(scratch, "small.dat")
    small_valley().write(path)
    with open(path, "rb") as f:
        before = f.read()
    ds = small_valley()
    edit(ds)
    with pytest.raises(flumex.DataSetError) as raised:
        ds.write(path)
    assert words in str(raised.value)
    assert [reason for reason, _ in raised.value.faults] == ["card_error"]
    with open(path, "rb") as f:
        assert f.read() == before
