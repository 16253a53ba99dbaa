"""What a notebook shows under a study: the flood report document's header,
breach and results, in a frame of its own."""

import html
import os

import pytest

import flumex
from conftest import source_path


def test_a_study_shows_the_report_documents_summary_in_a_frame():
    study = flumex.run(flumex.read_data_set(source_path("examples/earthdam.dat")), dynamic=True)
    shown = study._repr_html_()
    assert shown.startswith("<iframe ") and shown.endswith("</iframe>")
    document = html.unescape(shown.split('srcdoc="', 1)[1].rsplit('"', 1)[0])
    assert document.startswith("<!DOCTYPE html>")
    for words in ("LONG VALLEY DAM", "515,312", 'id="results"', 'id="dynamic"'):
        assert words in document, words
    # Nothing the frame would fetch or run.
    assert "<script" not in document
    assert 'src="http' not in document and 'href="http' not in document
    assert 'id="screens"' not in document


def test_a_chart_of_a_scripts_figures_is_a_png_file(scratch):
    path = os.path.join(scratch, "sweep.png")
    flumex.write_chart(path, [100, 200, 300], {"Classic": [1.0, 2.0, 2.5], "Dynamic": [1, 2, 3]},
                       title="PEAK", x_title="WIDTH", y_title="FLOW")
    with open(path, "rb") as f:
        assert f.read(8) == b"\x89PNG\r\n\x1a\n"


@pytest.mark.parametrize("kwargs, error, words", [
    (dict(x="wide", series={"a": [1, 2]}), TypeError,
     "write_chart(): argument 'x' must be a sequence of numbers, not str"),
    (dict(x=[1, 2], series=[1, 2]), TypeError,
     "write_chart(): argument 'series' must be a dict of label: values, not list"),
    (dict(x=[1, 2], series={"a": [1, 2, 3]}), ValueError, "'a' must hold as many numbers as x"),
    (dict(x=[1, 2], series={"a": [1, 2]}, title="T" * 71), ValueError, "at most 70 characters"),
])
def test_a_bad_chart_argument_is_refused_naming_it(kwargs, error, words, scratch):
    with pytest.raises(error) as raised:
        flumex.write_chart(os.path.join(scratch, "c.png"), **kwargs)
    assert words in str(raised.value)
